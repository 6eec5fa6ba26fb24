/*
 * Builds the registration form and checks it before an account is requested. Any change in size or
 * in the errors goes through montar, which saves the typed texts into valores_, and montarConteudo
 * then creates new fields from valores_, erros_ and mensagemGeral_. Sending runs from enviar to
 * validar and, when no error is found, on to the application's criarConta, whose answer returns
 * through responder. The flags aguardando_ and enviando_ keep a second submission out while the
 * first is under way.
 */
#include "app/screens/TelaCadastro.h"
#include "base/Medidas.h"
#include "app/Aplicativo.h"
#include "app/screens/CadeiaCampos.h"
#include "app/screens/CartaoTela.h"
#include "names/NameCheck.h"
#include "runtime/Picture.h"
#include "ui/Controles.h"
#include "ui/Imagens.h"
#include "ui/Rotulo.h"
#include "ui/Texto.h"
#include <QRegularExpression>
#include <cmath>

namespace {
using M = Medidas;

// Lengths in dp for the size classes: "baixa" below 400 dp high; "apertada" is a short single
// column, with lower fields, closer rows and the link beside the button.
struct Metricas {
    // Outer margin, padding inside the card, gap between rows, height of fields and button, title
    // size. All are in dp and must be scaled before they are used as pixel positions.
    double margem, pad, vao, campo, titulo;
};
constexpr Metricas REGULAR{24, 24, 14, 46, 26};
constexpr Metricas BAIXA{16, 18, 10, 46, 22};
constexpr Metricas APERTADA{16, 18, 8, 42, 22};
// Height decides first: a screen of 400 dp or more gets REGULAR even in a single column. Width
// only chooses between the two low variants, so 700 x 360 dp gives BAIXA and 500 x 360 dp gives
// APERTADA.
const Metricas& metricas(bool baixa, bool larga) { return !baixa ? REGULAR : larga ? BAIXA : APERTADA; }
// The order is shared: entry i names the field described by CAMPOS[i], and montar hands the fields
// to the focus chain in this same order.
const char* const CHAVES[] = {"nome", "email", "senha", "confirma"};

// The constructor arguments that differ from one field to the next; montarConteudo supplies the
// width and height.
struct Molde {
    const char* guia;
    const char* icone;
    bool senha;
    int maximo;
    const char* recusa;
};
// Keep these rows parallel to CHAVES. In the two-column layout rows 0 and 1 share the first line
// and rows 2 and 3 the second, which puts the two passwords side by side.
const Molde CAMPOS[] = {
    {"Nome de usuário", "usuario", false, 30, "<>"},
    {"E-mail", "email", false, 0, "<> "},
    {"Senha (8 ou mais)", "cadeado", true, 0, ""},
    {"Confirme a senha", "cadeado", true, 0, ""},
};
}  // namespace

TelaCadastro::TelaCadastro(Aplicativo* app) : Tela(app), cadeia_(new CadeiaCampos(this))
{
    setName(QStringLiteral("telaCadastro"));
    setEstiloFundo(Fundo::Estilo::Login);
}

TelaCadastro::~TelaCadastro() { cadeia_->limpar(); }

bool TelaCadastro::emailValido(const QString& email)
{
    static const QRegularExpression forma(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]{2,}$"));
    return forma.match(email).hasMatch();
}

QString TelaCadastro::traduzirErro(const QString& m)
{
    const QString b = m.toLower();
    // Only the "already taken" refusals are reworded; other messages return unchanged, in their
    // original case. Matching runs on the lowercase copy, and "mail" covers both "email" and
    // "e-mail".
    if (!b.contains(QStringLiteral("já está sendo utilizado")) && !b.contains(QLatin1String("already been taken")))
        return m;
    return b.contains(QLatin1String("mail")) ? QStringLiteral("Este e-mail já tem conta. Use \"Entrar\" ou outro e-mail.")
                                             : QStringLiteral("Este nome de usuário já existe. Escolha outro.");
}

void TelaCadastro::guardarValores()
{
    // A field that doesn't exist leaves its stored value alone, so the first montar, with campos_
    // still empty, changes nothing.
    for (const char* c : CHAVES) {
        const QString chave = QString::fromLatin1(c);
        if (Campo* f = campos_.value(chave))
            valores_[chave] = f->valor();
    }
}

void TelaCadastro::montar(int w, int h)
{
    // Texts and focus must be read while the old fields are still in campos_; montarConteudo
    // replaces them with new ones filled from valores_.
    guardarValores();
    const int foco = cadeia_->focoAtual();
    cadeia_->limpar();
    Tela::montar(w, h);
    larga_ = w / M::u() >= 560;
    const Metricas& m = metricas(h / M::u() < 400, larga_);
    const double margem = p(m.margem);
    // The card is 640 or 400 dp wide at most, less when the margins need the room: a 360 dp wide,
    // tall screen leaves 360 - 48 = 312 dp.
    const double cw = std::min<double>(p(larga_ ? 640 : 400), w - 2 * margem);
    const double pad = p(m.pad);
    auto* conteudo = new Node;
    const double alto = montarConteudo(conteudo, cw - 2 * pad);
    const CartaoTela::Resultado r = CartaoTela::montar(this, conteudo, cw, alto, h - 2 * p(8), pad, pad);
    cartao_ = r.cartao;
    // Centring uses the height of the finished card, not the content height passed in, because
    // CartaoTela also received a maximum of the screen height less 16 dp.
    cartao_->setPos(std::round((w - cw) / 2), std::round((h - cartao_->alturaPx()) / 2));
    QList<Campo*> ordem;
    for (const char* c : CHAVES)
        ordem.append(campos_.value(QString::fromLatin1(c)));
    cadeia_->definir(ordem, [this] { enviar(); });
    cadeia_->focar(foco);
    direitos(w, h);
}

// Lays the form out from top to bottom in pixels and returns the height used. It reads larga_ and
// the screen height, so montar must set both beforehand.
double TelaCadastro::montarConteudo(Node* miolo, double cw)
{
    const bool baixa = alturaPx() / M::u() < 400;
    const bool apertada = baixa && !larga_;
    const Metricas& m = metricas(baixa, larga_);
    const double vao = p(m.vao);
    // Stays in dp, since Campo and Botao take their sizes in dp; that is also why pixel widths are
    // divided by M::u() on the way in.
    const double alturaCampo = m.campo;
    double y = 0;

    auto* volta = new Botao(Botao::Tipo::Icone, QString(), 0, 38, QStringLiteral("voltar"));
    miolo->addChild(volta);
    volta->aoTocar = [this] { irParaEntrar(); };
    Rotulo* titulo = Texto::criar(QStringLiteral("Criar conta"), m.titulo, M::cor(M::TEXTO), QString::fromLatin1(M::CINZEL));
    miolo->addChild(titulo);
    double linha = std::max<double>(volta->altura(), titulo->textHeight());
    if (larga_) {
        Picture* marca = Imagens::altura(QStringLiteral("marca"), p(40));
        miolo->addChild(marca);
        linha = std::max(linha, marca->height());
        marca->setPos(cw - marca->width(), std::round((linha - marca->height()) / 2));
    }
    volta->mover(-p(6), std::round((linha - volta->altura()) / 2));
    Texto::em(titulo, volta->larguraPx() + p(4), (linha - titulo->textHeight()) / 2);
    y += linha + p(2);

    Rotulo* sub = Texto::criar(QStringLiteral("A mesma conta vale no jogo, no site e no launcher do PC."), 13,
                               M::cor(M::APAGADO), QString(), Text::Left, cw / M::u());
    miolo->addChild(sub);
    Texto::em(sub, 0, y);
    y += sub->textHeight() + vao;

    campos_.clear();
    const double entre = p(12);
    // With a 640 dp card and 24 dp padding, cw is 592 dp and each column gets (592 - 12) / 2 = 290
    // dp.
    const double fw = larga_ ? std::floor((cw - entre) / 2) : cw;
    double alturaLinha = 0;
    for (int i = 0; i < 4; ++i) {
        const Molde& e = CAMPOS[i];
        const QString chave = QString::fromLatin1(CHAVES[i]);
        auto* c = new Campo(fw / M::u(), QString::fromUtf8(e.guia), QString::fromLatin1(e.icone), e.senha, e.maximo,
                            QString::fromLatin1(e.recusa), alturaCampo);
        miolo->addChild(c);
        c->contarAparado(true);
        c->legendaFixa();
        c->setValor(valores_.value(chave));
        if (!erros_.value(chave).isEmpty())
            c->erro(erros_.value(chave));
        campos_[chave] = c;
        const bool direita = larga_ && i % 2 == 1;
        // The right column is aligned to the right edge, so a pixel lost to rounding down widens
        // the middle gap instead of leaving the edge ragged.
        c->setPos(direita ? cw - fw : 0, y);
        alturaLinha = std::max(alturaLinha, c->alturaTotal());
        // y moves on only when a line is complete, by the taller of its fields. With two columns
        // this relies on an even number of fields; an odd last one would not be counted in the
        // height.
        if (!larga_ || direita) {
            y += alturaLinha + vao;
            alturaLinha = 0;
        }
    }

    caixaGeral_ = nullptr;
    if (!mensagemGeral_.isEmpty()) {
        caixaGeral_ = Controles::caixaMensagem(mensagemGeral_, cw, Controles::Mensagem::Erro);
        miolo->addChild(caixaGeral_);
        caixaGeral_->setPos(0, y);
        y += caixaGeral_->height() + vao;
    }

    Rotulo* pergunta = Texto::criar(QStringLiteral("Já tem conta?"), 13, M::cor(M::TEXTO_2));
    auto* link = new Botao(Botao::Tipo::Link, QStringLiteral("Entrar"), 0, 32, QString(), Botao::Lado::Direita, 13);
    const double largura = pergunta->textWidth() + p(2) + link->larguraPx();
    // The link shares the button's line in the wide layout, or in the tight one if at least 140 dp
    // remain for the button. Otherwise it goes centred below a full-width button.
    const bool aoLado = larga_ || (apertada && cw - largura - p(12) >= p(140));
    const double bw = larga_ ? std::min<double>(p(300), cw) : aoLado ? cw - largura - p(12) : cw;
    botaoCriar_ = new Botao(Botao::Tipo::Ouro, QStringLiteral("Criar conta"), bw / M::u(), alturaCampo,
                            QStringLiteral("seta"));
    miolo->addChild(botaoCriar_);
    botaoCriar_->mover(cw - bw, y);
    botaoCriar_->aoTocar = [this] { enviar(); };
    botaoCriar_->brilharSozinho();
    // A rebuild during a request, such as a resize, creates a new button that has to show the busy
    // state again.
    botaoCriar_->setOcupado(enviando_);

    link->aoTocar = [this] { irParaEntrar(); };
    miolo->addChild(pergunta);
    miolo->addChild(link);
    double yLink = y + (botaoCriar_->altura() - link->altura()) / 2;
    double x0 = 0;
    if (!aoLado) {
        y += botaoCriar_->altura() + p(6);
        yLink = y;
        x0 = std::round((cw - largura) / 2);
        y += link->altura();
    } else {
        y += botaoCriar_->altura();
    }
    Texto::em(pergunta, x0, yLink + (link->altura() - pergunta->textHeight()) / 2);
    link->mover(x0 + pergunta->textWidth() + p(2), yLink);
    return y;
}

void TelaCadastro::entrar()
{
    if (cartao_)
        cartao_->entrar(0.05);
    cadeia_->focarPrimeiroVazio();
}

bool TelaCadastro::voltar()
{
    // The request to go back counts as handled even while an account is being created, when
    // irParaEntrar stays on this screen.
    irParaEntrar();
    return true;
}

void TelaCadastro::fechar()
{
    cadeia_->limpar();
    Tela::fechar();
}

void TelaCadastro::irParaEntrar()
{
    if (!enviando_ && !fechada())
        app()->mostrarEntrar();
}

void TelaCadastro::enviar()
{
    Campo* confirma = campo(QStringLiteral("confirma"));
    if (enviando_ || aguardando_ || !confirma)
        return;
    // Set before the field is asked for its text, so another tap during the wait returns at the
    // check above. The callback clears it before validating.
    aguardando_ = true;
    cadeia_->guardarFoco();
    QPointer<TelaCadastro> eu(this);
    confirma->valorFinal([eu](const QString&) {
        if (!eu)
            return;
        eu->aguardando_ = false;
        eu->validar();
    });
}

void TelaCadastro::validar()
{
    // Checked again because the screen may have closed while the field was delivering its text.
    if (enviando_ || fechada())
        return;
    guardarValores();
    // Name and e-mail lose their outer spaces; the passwords are taken exactly as typed, so spaces
    // count there.
    const QString nome = valores_.value(QStringLiteral("nome")).trimmed();
    const QString email = valores_.value(QStringLiteral("email")).trimmed();
    const QString senha = valores_.value(QStringLiteral("senha"));
    const QString confirma = valores_.value(QStringLiteral("confirma"));
    erros_.clear();
    // The site refuses these too; saying so here spares a request and names the fault.
    const NameCheck nomes;
    // The first failing test decides the message: "ab" with spaces around it is trimmed to two
    // characters and reports the length.
    if (nome.size() < 3)
        erros_[QStringLiteral("nome")] = nome.isEmpty() ? QStringLiteral("Escolha um nome de usuário.")
                                                        : QStringLiteral("O nome de usuário precisa ter pelo menos 3 letras.");
    else if (nome.contains(QLatin1Char('<')) || nome.contains(QLatin1Char('>')))
        erros_[QStringLiteral("nome")] = QStringLiteral("O nome não pode ter os sinais < e >.");
    else if (const auto falha = nomes.nameFault(nome); falha != NameCheck::Fault::None)
        erros_[QStringLiteral("nome")] = NameCheck::message(falha, NameCheck::Subject::Name);
    if (email.isEmpty())
        erros_[QStringLiteral("email")] = QStringLiteral("Digite o seu e-mail.");
    else if (const auto falha = nomes.emailFault(email); falha != NameCheck::Fault::None)
        erros_[QStringLiteral("email")] = NameCheck::message(falha, NameCheck::Subject::Email);
    else if (!emailValido(email))
        erros_[QStringLiteral("email")] = QStringLiteral("E-mail inválido. Exemplo: nome@exemplo.com");
    // The confirmation is looked at only once the password is long enough, so "abc" with an empty
    // confirmation reports just the password.
    if (senha.size() < 8)
        erros_[QStringLiteral("senha")] = senha.isEmpty() ? QStringLiteral("Crie uma senha.")
                                                          : QStringLiteral("A senha precisa ter pelo menos 8 caracteres.");
    else if (confirma.isEmpty())
        erros_[QStringLiteral("confirma")] = QStringLiteral("Digite a senha de novo.");
    else if (confirma != senha)
        erros_[QStringLiteral("confirma")] = QStringLiteral("As senhas não são iguais.");
    mensagemGeral_.clear();
    if (!erros_.isEmpty()) {
        montar(larguraPx(), alturaPx());
        return;
    }
    valores_[QStringLiteral("nome")] = nome;
    valores_[QStringLiteral("email")] = email;
    // The trimmed texts go back into the fields too; otherwise the next guardarValores would read
    // the untrimmed ones into valores_ again.
    campo(QStringLiteral("nome"))->setValor(nome);
    campo(QStringLiteral("email"))->setValor(email);
    // Set before the call, so that an answer arriving at once is the one to clear it.
    enviando_ = true;
    if (botaoCriar_)
        botaoCriar_->setOcupado(true);
    QPointer<TelaCadastro> eu(this);
    app()->criarConta(nome, email, senha, [eu](bool ok, const QString& msg) {
        if (eu)
            eu->responder(ok, msg);
    });
}

void TelaCadastro::responder(bool ok, const QString& mensagem)
{
    enviando_ = false;
    if (ok || fechada())
        return;
    // The refusal is assigned to a field by the words in it, with the name tested first: "The
    // username has already been taken" goes to "nome", while the same sentence about "email" goes
    // to "email". Text matching no field becomes the general message.
    const QString b = mensagem.toLower();
    if (b.contains(QLatin1String("nome")) || b.contains(QLatin1String("name")))
        erros_[QStringLiteral("nome")] = traduzirErro(mensagem);
    else if (b.contains(QLatin1String("mail")))
        erros_[QStringLiteral("email")] = traduzirErro(mensagem);
    else if (b.contains(QLatin1String("senha")) || b.contains(QLatin1String("password")))
        erros_[QStringLiteral("senha")] = traduzirErro(mensagem);
    else if (!mensagem.isEmpty())
        mensagemGeral_ = mensagem;
    else  // a refusal without words must still show
        mensagemGeral_ = QStringLiteral("Não foi possível criar a conta agora. Tente de novo.");
    // Shows the refusal and, as enviando_ is already false, a button that can be pressed again.
    montar(larguraPx(), alturaPx());
}
