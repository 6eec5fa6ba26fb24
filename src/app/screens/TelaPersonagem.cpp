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

// Lengths in dp for the two height classes: short below 400 dp.
struct Metricas {
    double margem, pad, vao, titulo;
    double lookEmPe, lookDeitado;  // look cards' height: above the form, and its floor beside it
    double lookDeitadoMax;
};
constexpr Metricas REGULAR{24, 24, 14, 25, 210, 170, 250};
constexpr Metricas BAIXA{16, 18, 10, 21, 150, 150, 250};
constexpr double LOOK_MINIMO = 110;   // a look card narrower than this is a strip: stack instead
constexpr double ESPACO_ERRO = 20;    // room under the field for a one-line error
}  // namespace

TelaPersonagem::TelaPersonagem(Aplicativo* app, std::optional<Servidor> servidor)
    : Tela(app), servidor_(std::move(servidor)), cadeia_(new CadeiaCampos(this))
{
    setName(QStringLiteral("telaPersonagem"));
    setEstiloFundo(Fundo::Estilo::Login);
}

// The chain is cleared here, while the members its callback uses still exist and before the base
// destructor runs.
TelaPersonagem::~TelaPersonagem() { cadeia_->limpar(); }

// The fallback name serves this sentence only; without a server validar still refuses to send.
QString TelaPersonagem::linhaServidor() const
{
    const QString nome = servidor_ ? servidor_->serverName : QStringLiteral("Vornak");
    return QStringLiteral("Escolha o visual e o apelido que todos vão ver no ") + nome + QStringLiteral(".");
}

void TelaPersonagem::montar(int w, int h)
{
    if (apelido_)
        apelidoDigitado_ = apelido_->valor();
    const bool focado = cadeia_->focoAtual() >= 0;
    cadeia_->limpar();
    Tela::montar(w, h);
    const bool baixa = h / M::u() < 400;
    const Metricas& m = baixa ? BAIXA : REGULAR;
    const double margem = p(m.margem);
    const double pad = p(m.pad);
    // A short screen puts the looks beside the form as soon as both fit across: stacked, the
    // form would fall below the fold. Where two looks side by side would be strips, they
    // stand one over the other beside the form.
    larga_ = w / M::u() >= 560 || (baixa && w / M::u() >= 400);
    const double cw = std::min<double>(p(larga_ ? 660 : 420), w - 2 * margem);
    const double iw = cw - 2 * pad;
    const double alturaMax = h - 2 * p(8);
    const double vao = p(m.vao);

    auto* conteudo = new Node;
    double y = montarTitulo(conteudo, iw, m.titulo) + vao;

    // The form, measured first so the looks can take the room left. Side by side on a narrow
    // screen, the form keeps a little more than half, for its field.
    auto* form = new Node(conteudo);
    const double fw = larga_ ? std::floor(iw * (w / M::u() < 560 ? 0.56 : 0.5)) : iw;
    const double fy = montarForm(form, fw, vao);

    const double entre = p(12);
    const double looksW = larga_ ? iw - fw - p(20) : iw;
    empilhados_ = larga_ && (looksW - entre) / 2 < p(LOOK_MINIMO);
    const double cartaoW = empilhados_ ? looksW : std::floor((looksW - entre) / 2);
    const double sobra = alturaMax - 2 * pad - y;
    double cartaoH;
    double looksH;
    if (empilhados_) {
        // Two over each other share the card's height, at least as tall as the form.
        cartaoH = std::floor((std::max(fy, sobra) - entre) / 2);
        cartaoH = std::clamp(cartaoH, double(p(LOOK_MINIMO) * 0.8), double(p(m.lookDeitado)));
        looksH = 2 * cartaoH + entre;
    } else if (larga_) {
        cartaoH = std::clamp(sobra, double(p(m.lookDeitado)), double(p(m.lookDeitadoMax)));
        // Narrow looks stay about as tall as the form beside them.
        cartaoH = std::min(cartaoH, std::max(fy, cartaoW * 1.5));
        looksH = cartaoH;
    } else {
        cartaoH = std::min<double>(p(m.lookEmPe), cartaoW * 1.25);
        looksH = cartaoH;
    }
    cartaoMenino_ = new CartaoVisual(true, cartaoW, cartaoH, conteudo);
    cartaoMenina_ = new CartaoVisual(false, cartaoW, cartaoH, conteudo);
    cartaoMenino_->setPos(0, y);
    if (empilhados_)
        cartaoMenina_->setPos(0, y + cartaoH + entre);
    else
        cartaoMenina_->setPos(cartaoW + entre, y);
    cartaoMenino_->aoTocar = [this] { escolher(true); };
    cartaoMenina_->aoTocar = [this] { escolher(false); };
    if (larga_) {
        form->setPos(iw - fw, y + std::max(0.0, (looksH - fy) / 2));
        y += std::max(looksH, fy);
    } else {
        y += cartaoH + vao;
        form->setPos(0, y);
        y += fy;
    }

    const CartaoTela::Resultado r = CartaoTela::montar(this, conteudo, cw, y, alturaMax, pad, pad);
    cartao_ = r.cartao;
    cartao_->setPos(std::round((w - cw) / 2), std::round((h - cartao_->alturaPx()) / 2));
    // A rebuild that only shows an answer keeps the card where the player is looking.
    if (!semEntrada_)
        cartao_->entrar(0.05);
    semEntrada_ = false;
    marcarEscolha(false);
    cadeia_->definir({apelido_}, [this] { enviar(); });
    if (focado)
        cadeia_->focar(0);
    direitos(w, h);
}

double TelaPersonagem::montarTitulo(Node* conteudo, double iw, double tamanho)
{
    auto* volta = new Botao(Botao::Tipo::Icone, QString(), 0, 38, QStringLiteral("voltar"));
    conteudo->addChild(volta);
    volta->aoTocar = [this] { voltarInicio(); };
    Rotulo* titulo = Texto::criar(QStringLiteral("Crie seu personagem"), tamanho, M::cor(M::TEXTO),
                                  QString::fromLatin1(M::CINZEL));
    conteudo->addChild(titulo);
    const double linha = std::max<double>(volta->altura(), titulo->textHeight());
    volta->mover(-p(6), std::round((linha - volta->altura()) / 2));
    Texto::em(titulo, volta->larguraPx() + p(4), (linha - titulo->textHeight()) / 2);
    const double y = linha + p(2);
    Rotulo* sub = Texto::criar(linhaServidor(), 13, M::cor(M::APAGADO), QString(), Text::Left, iw / M::u());
    conteudo->addChild(sub);
    Texto::em(sub, 0, y);
    return y + sub->textHeight();
}

double TelaPersonagem::montarForm(Node* form, double fw, double vao)
{
    // Label, field, hint, button.
    double fy = 0;
    Rotulo* rotulo = Texto::criar(QStringLiteral("APELIDO"), 11, M::cor(M::APAGADO), QString::fromLatin1(M::INTER_700),
                                  Text::Left, 0, 1.4);
    form->addChild(rotulo);
    Texto::em(rotulo, 0, fy);
    fy += rotulo->textHeight() + p(6);
    apelido_ = new Campo(fw / M::u(), QStringLiteral("Digite um apelido"), QStringLiteral("usuario"), false, MAXIMO);
    form->addChild(apelido_);
    apelido_->setPos(0, fy);
    apelido_->setValor(apelidoDigitado_);
    const QString erro = !erroLocal_.isEmpty() ? erroLocal_ : erroApelido_;
    erroLocal_.clear();
    if (!erro.isEmpty())
        apelido_->erro(erro);
    // A one-line error has its room, so a refusal does not push the button; a longer one
    // pushes the hint down rather than run over it.
    fy += std::max<double>(apelido_->altura() + p(ESPACO_ERRO), apelido_->alturaTotal() + p(6));
    Rotulo* dica = Texto::criar(QStringLiteral("De 1 a 14 letras. Escolha bem: é o nome que aparece no jogo, no ranking e na guilda."),
                                12, M::cor(M::APAGADO_2), QString(), Text::Left, fw / M::u());
    form->addChild(dica);
    Texto::em(dica, 0, fy);
    fy += dica->textHeight() + vao;
    botaoCriar_ = new Botao(Botao::Tipo::Ouro, QStringLiteral("Criar e jogar"), fw / M::u(), 46, QStringLiteral("seta"));
    form->addChild(botaoCriar_);
    botaoCriar_->mover(0, fy);
    botaoCriar_->aoTocar = [this] { enviar(); };
    botaoCriar_->brilharSozinho();
    botaoCriar_->setOcupado(enviando_);
    fy += botaoCriar_->altura();

    return fy;
}

void TelaPersonagem::recusado(const QString& mensagem)
{
    erroApelido_ = mensagem;
    // Rebuilt, so a message of two lines gets its room; the field keeps the keys.
    mostrarErro(QString());
}

void TelaPersonagem::mostrarErro(const QString& local)
{
    erroLocal_ = local;
    semEntrada_ = true;
    montar(larguraPx(), alturaPx());
}

// Both looks are painted from the one flag, with opposite values, so exactly one of them is shown
// as chosen.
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

// Returns true even when voltarInicio does nothing because a request is running, so the back
// action counts as handled either way.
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

// Going home is refused during a request, so its answer still finds this screen and can show a
// failure.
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
    cadeia_->guardarFoco();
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
    auto recusar = [this](const QString& msg) { mostrarErro(msg); };
    if (limpo.isEmpty())
        return recusar(QStringLiteral("Digite um apelido."));
    if (limpo.size() > MAXIMO)
        return recusar(QStringLiteral("O apelido pode ter no máximo 14 letras."));
    if (const auto falha = NameCheck().nameFault(limpo); falha != NameCheck::Fault::None)
        return recusar(NameCheck::message(falha, NameCheck::Subject::Nickname));
    // Nowhere to create it: say so instead of sending a request without a server.
    if (!servidor_)
        return recusar(QStringLiteral("Não foi possível criar o personagem. Tente de novo."));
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
        if (eu->apelido_)
            eu->apelido_->setValor(limpo);
        eu->recusado(msg.isEmpty() ? QStringLiteral("Não foi possível criar o personagem. Tente de novo.") : msg);
    });
}
