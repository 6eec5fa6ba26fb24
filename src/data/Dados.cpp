#include "data/Dados.h"
#include "base/Log.h"
#include "data/CifraLocal.h"
#include "data/DadosArquivo.h"
#include "data/UserdataAntigo.h"
#include "runtime/Device.h"
#include "runtime/Runtime.h"
#include "runtime/SecureStore.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <memory>

const char* const Dados::ARQUIVO = "vornak-app.json";

namespace {
struct Estado {
    Configuracoes config;
    SecureStore* cofre = nullptr;
    std::unique_ptr<KeychainSecureStore> chaveiro;
    std::unique_ptr<CifraLocal> cifra;
};

Estado& estado()
{
    static Estado e;
    return e;
}

QString pasta() { return Runtime::device().storageFolder(); }

SecureStore& cofre()
{
    Estado& e = estado();
    if (e.cofre)
        return *e.cofre;
    if (!e.chaveiro)
        e.chaveiro = std::make_unique<KeychainSecureStore>();
    return *e.chaveiro;
}

CifraLocal& cifra()
{
    Estado& e = estado();
    if (!e.cifra)
        e.cifra = std::make_unique<CifraLocal>(pasta());
    return *e.cifra;
}

QString item(const Conta& c) { return QStringLiteral("senha:") + c.usuario.toLower(); }

int indice(const QString& usuario)
{
    const QList<Conta>& contas = estado().config.contas;
    for (int i = 0; i < contas.size(); ++i) {
        if (contas.at(i).mesmoUsuario(usuario))
            return i;
    }
    return -1;
}
}  // namespace

void Dados::carregar()
{
    Estado& e = estado();
    e.config = Configuracoes();
    e.config.qualidade = qualidadeAutomatica();
    const QStringList cortadas = DadosArquivo::ler(QDir(pasta()).filePath(QString::fromLatin1(ARQUIVO)), e.config);
    // Accounts cut off an overlong list must not leave their passwords behind.
    for (const QString& usuario : cortadas) {
        if (indice(usuario) < 0 && cofre().available())
            cofre().remove(QStringLiteral("senha:") + usuario.toLower());
    }
    importarAntigo();
}

bool Dados::salvar()
{
    return DadosArquivo::gravar(QDir(pasta()).filePath(QString::fromLatin1(ARQUIVO)), estado().config);
}

QString Dados::qualidadeAutomatica()
{
    try {
        const QString cpu = Runtime::device().info().cpu.toLower();
        if (cpu.startsWith(QLatin1String("arm")) && !cpu.contains(QLatin1String("64")))
            return QStringLiteral("low");
    } catch (...) {
    }
    return QStringLiteral("medium");
}

bool Dados::som() { return estado().config.som; }
QString Dados::qualidade() { return estado().config.qualidade; }
int Dados::fps() { return estado().config.fps; }
QString Dados::telaJogo() { return estado().config.telaJogo; }

void Dados::mudarSom(bool ligado)
{
    estado().config.som = ligado;
    salvar();
}

bool Dados::mudarQualidade(const QString& qualidade)
{
    if (!Configuracoes::qualidadeAceita(qualidade))
        return false;
    estado().config.qualidade = qualidade;
    salvar();
    return true;
}

void Dados::mudarFps(int fps)
{
    estado().config.fps = qBound(FPS_MIN, fps, FPS_MAX);
    salvar();
}

bool Dados::mudarTelaJogo(const QString& modo)
{
    if (!Configuracoes::telaAceita(modo))
        return false;
    estado().config.telaJogo = modo;
    salvar();
    return true;
}

const QList<Conta>& Dados::contas() { return estado().config.contas; }

std::optional<Conta> Dados::conta(const QString& usuario)
{
    const int i = indice(usuario);
    if (i < 0)
        return std::nullopt;
    return estado().config.contas.at(i);
}

Conta Dados::lembrarConta(const QString& usuario, const QString& nome, const std::optional<QString>& senha,
                          bool lembrar)
{
    QList<Conta>& contas = estado().config.contas;
    Conta c;
    if (usuario.trimmed().isEmpty()) {
        Log::info(QStringLiteral("dados: conta sem usuario ignorada"));
        return c;
    }
    const int i = indice(usuario);
    if (i >= 0)
        c = contas.takeAt(i);
    else
        c.usuario = usuario;
    if (!nome.isEmpty())
        c.nome = nome;
    else if (c.nome.isEmpty())
        c.nome = usuario;
    c.ultimo = QDateTime::currentMSecsSinceEpoch();
    c.lembrar = lembrar;
    contas.prepend(c);

    while (contas.size() > MAX_CONTAS) {
        Conta velha = contas.takeLast();
        guardarSenha(velha, std::nullopt);
    }
    guardarSenha(contas.first(), lembrar ? senha : std::nullopt);
    salvar();
    return contas.first();
}

void Dados::esquecerConta(const QString& usuario)
{
    QList<Conta>& contas = estado().config.contas;
    const int i = indice(usuario);
    Conta c = i >= 0 ? contas.takeAt(i) : Conta();
    if (i < 0)
        c.usuario = usuario;
    guardarSenha(c, std::nullopt);
    salvar();
}

void Dados::atualizarPersonagem(const QString& usuario, const std::optional<QString>& apelido, int nivel)
{
    const int i = indice(usuario);
    if (i < 0)
        return;
    Conta& c = estado().config.contas[i];
    c.apelido = apelido;
    c.nivel = nivel;
    salvar();
}

void Dados::guardarSenha(Conta& conta, const std::optional<QString>& senha)
{
    conta.s.reset();
    SecureStore& store = cofre();
    bool feito = false;
    if (store.available()) {
        feito = senha ? store.write(item(conta), senha->toUtf8()) : store.remove(item(conta));
        if (!feito && senha) {
            // An older item would otherwise shadow the password kept in "s".
            store.remove(item(conta));
            Log::info(QStringLiteral("dados: cofre do aparelho falhou; senha guardada com a chave local"));
        } else if (!feito) {
            Log::info(QStringLiteral("dados: cofre do aparelho nao apagou a senha"));
        }
    }
    if (!feito && senha)
        conta.s = cifra().cifrar(*senha);
}

std::optional<QString> Dados::senhaDe(const std::optional<Conta>& conta)
{
    if (!conta || !conta->lembrar)
        return std::nullopt;
    SecureStore& store = cofre();
    if (store.available()) {
        QByteArray bytes;
        if (store.read(item(*conta), &bytes) == SecureStore::Read::Found)
            return QString::fromUtf8(bytes);
    }
    if (!conta->s)
        return std::nullopt;
    std::optional<QString> senha = cifra().decifrar(*conta->s);
    if (!senha)
        Log::info(QStringLiteral("dados: senha guardada ilegivel"));
    return senha;
}

void Dados::importarAntigo()
{
    const QString caminho = QDir(pasta()).filePath(QString::fromLatin1(UserdataAntigo::ARQUIVO));
    QFile f(caminho);
    if (!f.exists())
        return;
    QString erro;
    std::optional<UserdataAntigo> antigo;
    if (!f.open(QIODevice::ReadOnly))
        erro = f.errorString();
    else
        antigo = UserdataAntigo::ler(f.read(2 + 0xFFFF), &erro);
    f.close();
    if (!antigo) {
        Log::info(QStringLiteral("dados: userdata do app antigo ilegivel (") + erro + QStringLiteral(")"));
        return;
    }
    if (antigo->completo && indice(antigo->usuario) < 0) {
        lembrarConta(antigo->usuario, antigo->usuario, antigo->senha, true);
        Log::info(QStringLiteral("dados: conta do app antigo importada"));
    }
    if (!QFile::remove(caminho))
        Log::info(QStringLiteral("dados: nao consegui apagar o userdata do app antigo"));
}

void Dados::usarCofre(SecureStore* cofre) { estado().cofre = cofre; }

void Dados::reiniciar()
{
    Estado& e = estado();
    e.config = Configuracoes();
    e.cofre = nullptr;
    e.chaveiro.reset();
    e.cifra.reset();
}
