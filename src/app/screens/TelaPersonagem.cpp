#include "app/screens/TelaPersonagem.h"
#include "base/Medidas.h"
#include "app/Aplicativo.h"
#include "app/screens/CadeiaCampos.h"
#include "app/screens/CartaoTela.h"
#include "names/NameCheck.h"
#include "ui/Rotulo.h"
#include "ui/Texto.h"
#include <cmath>

namespace {
using M = Medidas;
}

TelaPersonagem::TelaPersonagem(Aplicativo* app, std::optional<Servidor> servidor)
    : Tela(app), servidor_(std::move(servidor)), cadeia_(new CadeiaCampos(this))
{
    setName(QStringLiteral("telaPersonagem"));
    setEstiloFundo(QStringLiteral("login"));
}

TelaPersonagem::~TelaPersonagem() { cadeia_->limpar(); }

QString TelaPersonagem::linhaServidor() const
{
    const QString nome = servidor_ ? servidor_->serverName : QStringLiteral("Vornak");
    return QStringLiteral("Escolha o visual e o apelido que todos vão ver no ") + nome + QStringLiteral(".");
}

void TelaPersonagem::montar(int w, int h)
{
    if (apelido_)
        apelidoDigitado_ = apelido_->valor();
    const bool focado = cadeia_->focado() >= 0;
    cadeia_->limpar();
    Tela::montar(w, h);
    const bool baixa = h / M::u() < 400;
    // A short screen puts the looks beside the form as soon as both fit across: stacked, the
    // form would fall below the fold.
    larga_ = w / M::u() >= 560 || (baixa && w / M::u() >= 400);
    const double margem = p(baixa ? 16 : 24);
    const double cw = std::min<double>(p(larga_ ? 660 : 420), w - 2 * margem);
    const double pad = p(baixa ? 18 : 24);
    const double iw = cw - 2 * pad;
    const double alturaMax = h - 2 * p(8);
    const double vao = p(baixa ? 10 : 14);

    auto* conteudo = new Node;
    double y = 0;
    auto* volta = new Botao(QStringLiteral("icone"), QString(), 0, 38, QStringLiteral("voltar"));
    conteudo->addChild(volta);
    volta->aoTocar = [this] { voltarInicio(); };
    Rotulo* titulo = Texto::criar(QStringLiteral("Crie seu personagem"), baixa ? 21 : 25, M::cor(M::TEXTO),
                                  QString::fromLatin1(M::CINZEL));
    conteudo->addChild(titulo);
    const double linha = std::max<double>(volta->altura(), titulo->textHeight());
    volta->mover(-p(6), std::round((linha - volta->altura()) / 2));
    Texto::em(titulo, volta->larguraPx() + p(4), (linha - titulo->textHeight()) / 2);
    y += linha + p(2);
    Rotulo* sub = Texto::criar(linhaServidor(), 13, M::cor(M::APAGADO), QString(), QStringLiteral("left"), iw / M::u());
    conteudo->addChild(sub);
    Texto::em(sub, 0, y);
    y += sub->textHeight() + vao;

    // The form: label, field, hint, button; measured first so the looks can take the room left.
    auto* form = new Node(conteudo);
    // Side by side on a narrow screen, the form keeps a little more than half, for its field.
    const double fw = larga_ ? std::floor(iw * (w / M::u() < 560 ? 0.56 : 0.5)) : iw;
    double fy = 0;
    Rotulo* rotulo = Texto::criar(QStringLiteral("APELIDO"), 11, M::cor(M::APAGADO), QString::fromLatin1(M::INTER_700),
                                  QStringLiteral("left"), 0, 1.4);
    form->addChild(rotulo);
    Texto::em(rotulo, 0, fy);
    fy += rotulo->textHeight() + p(6);
    apelido_ = new Campo(fw / M::u(), QStringLiteral("Digite um apelido"), QStringLiteral("usuario"), false, MAXIMO);
    form->addChild(apelido_);
    apelido_->setPos(0, fy);
    apelido_->setValor(apelidoDigitado_);
    if (!erroApelido_.isEmpty())
        apelido_->erro(erroApelido_);
    // The error line under the field always has its room, so a refusal does not push the button.
    fy += apelido_->altura() + p(20);
    Rotulo* dica = Texto::criar(QStringLiteral("De 1 a 14 letras. Escolha bem: é o nome que aparece no jogo, no ranking e na guilda."),
                                12, M::cor(M::APAGADO_2), QString(), QStringLiteral("left"), fw / M::u());
    form->addChild(dica);
    Texto::em(dica, 0, fy);
    fy += dica->textHeight() + vao;
    botaoCriar_ = new Botao(QStringLiteral("ouro"), QStringLiteral("Criar e jogar"), fw / M::u(), 46, QStringLiteral("seta"));
    form->addChild(botaoCriar_);
    botaoCriar_->mover(0, fy);
    botaoCriar_->aoTocar = [this] { enviar(); };
    botaoCriar_->brilharSozinho();
    botaoCriar_->setOcupado(enviando_);
    fy += botaoCriar_->altura();

    const double entre = p(12);
    const double looksW = larga_ ? iw - fw - p(20) : iw;
    const double cartaoW = std::floor((looksW - entre) / 2);
    double cartaoH;
    if (larga_) {
        const double sobra = alturaMax - 2 * pad - y;
        cartaoH = std::clamp(sobra, double(p(170)), double(p(250)));
        // Narrow looks stay about as tall as the form beside them.
        cartaoH = std::min(cartaoH, std::max(fy, cartaoW * 1.5));
    } else {
        cartaoH = std::min<double>(p(baixa ? 170 : 210), cartaoW * 1.25);
    }
    cartaoMenino_ = new CartaoVisual(true, cartaoW, cartaoH, conteudo);
    cartaoMenina_ = new CartaoVisual(false, cartaoW, cartaoH, conteudo);
    cartaoMenino_->setPos(0, y);
    cartaoMenina_->setPos(cartaoW + entre, y);
    cartaoMenino_->aoTocar = [this] { escolher(true); };
    cartaoMenina_->aoTocar = [this] { escolher(false); };
    if (larga_) {
        form->setPos(iw - fw, y + std::max(0.0, (cartaoH - fy) / 2));
        y += std::max(cartaoH, fy);
    } else {
        y += cartaoH + vao;
        form->setPos(0, y);
        y += fy;
    }

    const CartaoTela::Resultado r = CartaoTela::montar(this, conteudo, cw, y, alturaMax, pad, pad);
    cartao_ = r.cartao;
    cartao_->setPos(std::round((w - cw) / 2), std::round((h - cartao_->alturaPx()) / 2));
    cartao_->entrar(0.05);
    marcarEscolha(false);
    cadeia_->definir({apelido_}, [this] { enviar(); });
    if (focado)
        cadeia_->focar(0);
    direitos(w, h);
}

void TelaPersonagem::marcarEscolha(bool pular)
{
    if (cartaoMenino_)
        cartaoMenino_->pintar(menino_, pular);
    if (cartaoMenina_)
        cartaoMenina_->pintar(!menino_, pular);
}

void TelaPersonagem::escolher(bool menino)
{
    menino_ = menino;
    marcarEscolha(true);
}

bool TelaPersonagem::voltar()
{
    voltarInicio();
    return true;
}

void TelaPersonagem::entrar() { cadeia_->focarPrimeiroVazio(); }

void TelaPersonagem::fechar()
{
    cadeia_->limpar();
    Tela::fechar();
}

void TelaPersonagem::voltarInicio()
{
    if (!enviando_ && !fechada())
        app()->mostrarInicio();
}

void TelaPersonagem::enviar()
{
    if (enviando_ || aguardando_ || !apelido_)
        return;
    aguardando_ = true;
    QPointer<TelaPersonagem> eu(this);
    apelido_->valorFinal([eu](const QString& texto) {
        if (!eu)
            return;
        eu->aguardando_ = false;
        eu->validar(texto);
    });
}

void TelaPersonagem::validar(const QString& texto)
{
    if (enviando_ || fechada() || !apelido_)
        return;
    const QString limpo = texto.trimmed();
    if (limpo.isEmpty()) {
        apelido_->erro(QStringLiteral("Digite um apelido."));
        return;
    }
    if (limpo.size() > MAXIMO) {
        apelido_->erro(QStringLiteral("O apelido pode ter no máximo 14 letras."));
        return;
    }
    if (const auto falha = NameCheck().nameFault(limpo); falha != NameCheck::Fault::None) {
        apelido_->erro(NameCheck::message(falha, NameCheck::Subject::Nickname));
        return;
    }
    if (!servidor_) {
        // Nowhere to create it: say so instead of sending a request without a server.
        apelido_->erro(QStringLiteral("Não foi possível criar o personagem. Tente de novo."));
        return;
    }
    enviando_ = true;
    if (botaoCriar_)
        botaoCriar_->setOcupado(true);
    QPointer<TelaPersonagem> eu(this);
    app()->criarPersonagem(*servidor_, limpo, menino_, [eu, limpo](bool ok, const QString& msg) {
        if (!eu)
            return;
        eu->enviando_ = false;
        if (ok || eu->fechada())
            return;
        if (eu->botaoCriar_)
            eu->botaoCriar_->setOcupado(false);
        eu->apelidoDigitado_ = limpo;
        eu->erroApelido_ = msg.isEmpty() ? QStringLiteral("Não foi possível criar o personagem. Tente de novo.") : msg;
        if (eu->apelido_) {
            eu->apelido_->setValor(limpo);
            eu->apelido_->erro(eu->erroApelido_);
        }
    });
}
