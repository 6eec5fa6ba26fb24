/*
 * Turns the pass's requests into game packets and the server's replies into model data. Going out,
 * enviar finds the game's packet and socket objects by name at run time. Coming in, ler takes the
 * kind byte and hands the rest to the reader for that kind. Reads consume the packet in sequence,
 * so the order of the calls is the wire format. Readers fill local values first and copy them to
 * the model at the end, so a throw halfway leaves it unchanged; the model's event follows the
 * copy.
 */
#include "ProtocoloPasse.h"
#include "LeitorPacote.h"
#include "ModeloPasse.h"
#include "runtime/ClassSpace.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// Smallest wire size of one item of each list, to refuse counts the body cannot hold.
constexpr int PROGRESSO_BYTES = 4 + 4 + 1 + 1;
constexpr int LOJA_BYTES = 7 * 4;
constexpr int PREMIO_BYTES = 3 * 4;
// The level number and the two reward counts, both of which may be zero.
constexpr int NIVEL_BYTES = 3 * 4;
// Five ints plus the 2 bytes that even an empty text takes.
constexpr int MISSAO_BYTES = 5 * 4 + 2;

void lerEstado(LeitorPacote& in, ModeloPasse& m)
{
    ModeloPasse t;  // filled whole before anything reaches the model
    t.temporada = in.inteiro("temporada");
    t.estado = in.inteiro("estado");
    t.nivel = in.inteiro("nivel");
    t.pontosNoNivel = in.inteiro("pontosNoNivel");
    t.pontosPorNivel = in.inteiro("pontosPorNivel");
    t.nivelMax = in.inteiro("nivelMax");
    t.pontosTotais = in.inteiro("pontosTotais");
    t.pontosLoja = in.inteiro("pontosLoja");
    t.premium = in.inteiro("premium");
    t.resgatadoGratis = in.inteiro("resgatadoGratis");
    t.resgatadoPremium = in.inteiro("resgatadoPremium");
    t.semanaAtual = in.inteiro("semanaAtual");
    t.semanas = in.inteiro("semanas");
    t.inicio = in.data("inicio");
    t.fim = in.data("fim");
    t.fimResgate = in.data("fimResgate");
    t.precoHeroi = in.inteiro("precoHeroi");
    t.precoLenda = in.inteiro("precoLenda");
    t.bonusHeroi = in.inteiro("bonusHeroi");
    t.bonusLenda = in.inteiro("bonusLenda");
    t.brindeLenda = in.inteiro("brindeLenda");
    t.cartaoHeroi = in.inteiro("cartaoHeroi");
    t.cartaoLenda = in.inteiro("cartaoLenda");
    t.compraNivelLigada = in.booleano("compraNivelLigada");
    t.precoNivel = in.inteiro("precoNivel");

    // Copied field by field because the model also holds the levels, missions and shop, which this
    // reply does not carry; assigning `t` whole would wipe them.
    m.temporada = t.temporada;
    m.estado = t.estado;
    m.nivel = t.nivel;
    m.pontosNoNivel = t.pontosNoNivel;
    // A 0 or negative value from the server is stored as 1, which keeps this and nivelMax usable
    // as divisors.
    m.pontosPorNivel = std::max(1, t.pontosPorNivel);
    m.nivelMax = std::max(1, t.nivelMax);
    m.pontosTotais = t.pontosTotais;
    m.pontosLoja = t.pontosLoja;
    m.premium = t.premium;
    m.resgatadoGratis = t.resgatadoGratis;
    m.resgatadoPremium = t.resgatadoPremium;
    m.semanaAtual = t.semanaAtual;
    // Held between 1 and 7: 0 becomes 1 and 9 becomes 7.
    m.semanas = std::clamp(t.semanas, 1, 7);
    m.inicio = t.inicio;
    m.fim = t.fim;
    m.fimResgate = t.fimResgate;
    m.precoHeroi = t.precoHeroi;
    m.precoLenda = t.precoLenda;
    m.bonusHeroi = t.bonusHeroi;
    m.bonusLenda = t.bonusLenda;
    m.brindeLenda = t.brindeLenda;
    m.cartaoHeroi = t.cartaoHeroi;
    m.cartaoLenda = t.cartaoLenda;
    m.compraNivelLigada = t.compraNivelLigada;
    m.precoNivel = t.precoNivel;
    m.temEstado = true;
}

// Replaces the whole progress map, so a mission absent from the reply loses its old entry. If an
// id repeats, the later record stays.
void lerMissoes(LeitorPacote& in, ModeloPasse& m)
{
    const int n = in.tamanho("a contagem de missoes", PROGRESSO_BYTES);
    QMap<int, ProgressoMissao> novo;
    for (int i = 0; i < n; ++i) {
        const int id = in.inteiro("id");
        ProgressoMissao p;
        p.progresso = in.inteiro("progresso");
        p.concluida = in.booleano("concluida");
        p.resgatada = in.booleano("resgatada");
        novo.insert(id, p);
    }
    m.progresso = novo;
    m.temMissoes = true;
}

void lerLoja(LeitorPacote& in, ModeloPasse& m)
{
    // Held aside until the list has been read, so points and items change together or not at all.
    const int pontos = in.inteiro("pontosLoja");
    const int n = in.tamanho("a contagem da loja", LOJA_BYTES);
    QList<ItemLojaPasse> novo;
    for (int i = 0; i < n; ++i) {
        ItemLojaPasse it;
        it.lojaId = in.inteiro("lojaId");
        it.templateId = in.inteiro("templateId");
        it.qtd = in.inteiro("qtd");
        it.dias = in.inteiro("dias");
        it.preco = in.inteiro("preco");
        it.limite = in.inteiro("limite");
        it.comprados = in.inteiro("comprados");
        novo.append(it);
    }
    m.pontosLoja = pontos;
    m.loja = novo;
    m.temLoja = true;
}

QList<PremioPasse> lerPremios(LeitorPacote& in)
{
    const int n = in.tamanho("a contagem de premios", PREMIO_BYTES);
    QList<PremioPasse> l;
    for (int i = 0; i < n; ++i) {
        PremioPasse p;
        p.id = in.inteiro("id do premio");
        p.qtd = in.inteiro("qtd do premio");
        p.dias = in.inteiro("dias do premio");
        l.append(p);
    }
    return l;
}

// The optional binding flags after the missions: one per reward, level by
// level, free list before the VIP list. Whatever goes wrong only stops the
// flags; the rest of the reply stands.
void lerVinculos(LeitorPacote& in, QList<NivelPasse>& lista, const ProtocoloPasse::Log& log)
{
    try {
        // Fewer than 4 bytes left, or another number in place of the marker, means no flags were
        // sent. `vinc` then stays empty and vinculado() answers true.
        if (in.restam() < 4 || in.inteiro("a marca de vinculo") != ProtocoloPasse::MARCA_VINCULO)
            return;
        for (NivelPasse& n : lista) {
            for (QList<PremioPasse>* l : {&n.gratis, &n.premium}) {
                for (PremioPasse& p : *l) {
                    // A body that ends early keeps the flags already read: with three rewards and
                    // two flag bytes, the third reward stays without a flag.
                    if (in.restam() <= 0)
                        return;
                    p.vinc = in.booleano("o vinculo");
                }
            }
        }
    } catch (const ErroPasse& e) {
        if (log)
            log(QStringLiteral("passe: vinculo do 765/20 ignorado: ") + e.mensagem());
    }
}

void lerConfiguracao(LeitorPacote& in, ModeloPasse& m, const ProtocoloPasse::Log& log)
{
    const int versao = in.inteiro("versaoConfig");
    const int nNiveis = in.tamanho("a contagem de niveis", NIVEL_BYTES);
    QList<NivelPasse> lista;
    for (int i = 0; i < nNiveis; ++i) {
        NivelPasse n;
        n.nivel = in.inteiro("nivel");
        n.gratis = lerPremios(in);
        n.premium = lerPremios(in);
        lista.append(n);
    }
    const int nMissoes = in.tamanho("a contagem de missoes", MISSAO_BYTES);
    QList<MissaoPasse> missoes;
    for (int i = 0; i < nMissoes; ++i) {
        MissaoPasse x;
        x.id = in.inteiro("id da missao");
        x.semana = in.inteiro("semana");
        x.tipo = in.inteiro("tipo");
        x.alvo = in.inteiro("alvo");
        x.pontos = in.inteiro("pontos");
        x.texto = in.texto("texto");
        missoes.append(x);
    }
    // Must run on the list, before the map is built. The flags follow the order of the packet,
    // while the map sorts by level and drops repeats, which would shift flags onto the wrong
    // rewards.
    lerVinculos(in, lista, log);
    QMap<int, NivelPasse> niveis;
    for (const NivelPasse& n : lista)
        niveis.insert(n.nivel, n);  // a repeated level: the later record stays
    // The model is touched only from here on, after every read that can throw.
    m.versaoConfig = versao;
    m.niveis = niveis;
    m.missoes = missoes;
    m.temConfig = true;
}

QString juntar(const QList<qint32>& v)
{
    QStringList s;
    for (qint32 i : v)
        s.append(QString::number(i));
    return s.join(QLatin1Char(','));
}
}  // namespace

qint32 ProtocoloPasse::paraInt(double v)
{
    if (!std::isfinite(v))
        return 0;
    const double cortado = std::trunc(v);
    const double resto = std::fmod(cortado, 4294967296.0);
    // fmod keeps the sign of its first argument, so a negative remainder is moved into the
    // unsigned range first; converting a negative double straight to an unsigned type is
    // undefined.
    const quint32 u = quint32(qint64(resto < 0 ? resto + 4294967296.0 : resto));
    return qint32(u);
}

void ProtocoloPasse::enviar(const ClassSpace* espaco, const Log& log, int sub, const QList<double>& valores)
{
    if (!espaco)
        throw ErroPasse(QStringLiteral("sem o espaco do jogo"));
    QString porque;
    // Owned here and destroyed on return or on any throw. The direct call below means sendPackage
    // has finished with it by then.
    std::unique_ptr<QObject> pacote(espaco->create(QString::fromLatin1(GameName::PackageOut), &porque));
    if (!pacote)
        throw ErroPasse(QStringLiteral("sem o PackageOut do jogo (%1)").arg(porque));
    if (!GameSpace::invoke(pacote.get(), "init", CODIGO))
        throw ErroPasse(QStringLiteral("o PackageOut do jogo nao tem init"));
    QList<qint32> ints;
    GameSpace::invoke(pacote.get(), "writeByte", sub);
    for (double v : valores) {
        // Keeps the converted values so that the log shows what was written, not what was passed
        // in.
        ints.append(paraInt(v));
        GameSpace::invoke(pacote.get(), "writeInt", int(ints.last()));
    }
    QObject* gerente = GameSpace::instance(espaco, GameName::SocketManager);
    QObject* saida = gerente ? gerente->property("out").value<QObject*>() : nullptr;
    if (!saida)
        throw ErroPasse(QStringLiteral("sem o SocketManager do jogo"));
    bool foi = false;
    // A false return means the method could not be called; `foi` is the socket's own answer and is
    // checked separately below.
    if (!QMetaObject::invokeMethod(saida, "sendPackage", Qt::DirectConnection, Q_RETURN_ARG(bool, foi),
                                   Q_ARG(QObject*, pacote.get())))
        throw ErroPasse(QStringLiteral("o socket do jogo nao tem sendPackage"));
    // Logged before `foi` is checked, so a send that the socket refused still leaves its values in
    // the log.
    if (log)
        log(QStringLiteral("passe: enviado 765/%1").arg(sub) + (ints.isEmpty() ? QString() : QLatin1Char(' ') + juntar(ints)));
    if (!foi)
        throw ErroPasse(QStringLiteral("o socket do jogo nao enviou o 765/%1").arg(sub));
}

int ProtocoloPasse::ler(QObject* pkg, ModeloPasse& m, ResultadoPasse& resultado, const Log& log)
{
    LeitorPacote in(pkg);
    const int tipo = in.byteSemSinal("o tipo");
    switch (tipo) {
    case ABERTO: {
        // Both values are read before either is stored, so a short body changes nothing.
        const int estado = in.inteiro("estado");
        const int versao = in.inteiro("versaoServidor");
        m.estado = estado;
        m.versaoServidor = versao;
        m.avisar(QLatin1String(ModeloPasse::ESTADO));
        break;
    }
    case ESTADO:
        lerEstado(in, m);
        m.avisar(QLatin1String(ModeloPasse::ESTADO));
        break;
    case MISSOES:
        lerMissoes(in, m);
        m.avisar(QLatin1String(ModeloPasse::MISSOES));
        break;
    case LOJA:
        lerLoja(in, m);
        m.avisar(QLatin1String(ModeloPasse::LOJA));
        break;
    case CONFIGURACAO:
        lerConfiguracao(in, m, log);
        m.avisar(QLatin1String(ModeloPasse::CONFIG));
        break;
    case RESULTADO: {
        // Read into a local first, so a short body leaves the caller's `resultado` as it was. No
        // model event is sent; the caller acts on the returned kind.
        ResultadoPasse r;
        r.acao = in.inteiro("acao");
        r.codigo = in.inteiro("codigo");
        r.mensagem = in.texto("mensagem");
        resultado = r;
        break;
    }
    default:
        // An unknown kind is not an error: the model stays as it is and the kind is still
        // returned.
        if (log)
            log(QStringLiteral("passe: 765/%1 desconhecido (ignorado)").arg(tipo));
        break;
    }
    return tipo;
}
