/*
 * Builds the login form and signs the user in, with the saved accounts offered as chips. Wide
 * screens put the chips in a column beside the card, narrow ones inside it. Every rebuild goes
 * through montar, which first saves the typed values and then creates all controls again from the
 * members. Tapping a chip fetches the stored password and continues into enviar, which collects
 * the final field texts and passes them to validarEEntrar for the application's login call.
 * aguardando_ covers the waits for fields and password store, ocupada_ the login request itself.
 */
#include "app/screens/TelaEntrar.h"
#include "base/Medidas.h"
#include "app/Aplicativo.h"
#include "app/EstadoConta.h"
#include "app/screens/CadeiaCampos.h"
#include "app/screens/CartaoTela.h"
#include "app/screens/FichaConta.h"
#include "app/screens/JanelaContas.h"
#include "data/Dados.h"
#include "runtime/Picture.h"
#include "runtime/Shape.h"
#include "ui/Botao.h"
#include "ui/Campo.h"
#include "ui/Controle.h"
#include "ui/Controles.h"
#include "ui/Imagens.h"
#include "ui/Painel.h"
#include "ui/Rotulo.h"
#include "ui/Texto.h"
#include <cmath>

namespace {
using M = Medidas;

// Lengths in dp for the two height classes: compact below 400 dp.
struct Metricas {
    double margem, pad, margemAlto;  // around the card, inside it, above and below it
    double vao, vaoComFichas;        // between rows; a card that also carries chips packs closer
    double campo;                    // fields and the button
    double marca;                    // the brand in a single column
    double titulo, botaoConfig;
    double ficha, passoFicha, mais;  // stacked chips, chip plus gap, the "more accounts" row
    double fichaCartao;              // chips in the card's row
    double vaoColuna, marcaColuna;   // the left column's gaps; its brand at most
    double caixaMensagem, aposLembrar, sobLink;
};
// Values are matched to the members by position, so a new member needs its value at the same place
// in both rows.
constexpr Metricas REGULAR{24, 24, 16, 14, 14, 46, 52, 26, 38, 50, 58, 40, 50, 16, 96, 11, 14, 8};
constexpr Metricas COMPACTA{16, 18, 8, 9, 7, 42, 32, 22, 34, 42, 48, 34, 42, 10, 72, 8, -6, 4};
constexpr double FICHA_MINIMA = 130;  // a chip in the card's row, narrower is unreadable
constexpr double MAIS_LARGURA = 52;   // the "+N contas" entry in that row
// Upper limit for both arrangements; further accounts are reached through the "more accounts"
// entry.
constexpr int FICHAS_MAX = 3;

QString textoOnline(bool noAr, int jogadores)
{
    // The player count is ignored while the server is down. Zero takes the plural form, "0
    // jogadores online agora".
    if (!noAr)
        return QStringLiteral("Servidor em manutenção");
    return jogadores == 1 ? QStringLiteral("1 jogador online agora")
                          : QString::number(jogadores) + QStringLiteral(" jogadores online agora");
}
}  // namespace

TelaEntrar::TelaEntrar(Aplicativo* app, const QString& mensagem, Controles::Mensagem tipo,
                       const QString& usuario)
    : Tela(app), usuario_(usuario), mensagem_(mensagem), tipo_(tipo),
      cadeia_(new CadeiaCampos(this))
{
    setName(QStringLiteral("telaEntrar"));
    setEstiloFundo(Fundo::Estilo::Login);
}

TelaEntrar::~TelaEntrar() { cadeia_->limpar(); }

void TelaEntrar::guardarValores()
{
    // Controls that don't exist yet leave the members as they are, which lets the user name given
    // to the constructor survive the first montar.
    if (campoUsuario_)
        usuario_ = campoUsuario_->valor();
    if (campoSenha_)
        senha_ = campoSenha_->valor();
    if (caixaLembrar_)
        lembrar_ = Controles::marcada(caixaLembrar_);
}

// Works out how many chips fit side by side in a width given in pixels. The caller must have at
// least one account, as montarFichas divides by the result.
TelaEntrar::Fichas TelaEntrar::fichasNaLinha(int contas, double largura)
{
    const double entre = M::px(8);
    auto cabem = [&](int k, bool mais) {
        // k chips share the width left after the k - 1 gaps between them and, when present, the
        // "+N contas" entry with its own gap.
        const double resto = largura - (mais ? M::px(MAIS_LARGURA) + entre : 0);
        return (resto - (k - 1) * entre) / k >= M::px(FICHA_MINIMA);
    };
    Fichas f;
    f.contas = std::min(FICHAS_MAX, contas);
    f.mais = contas > f.contas;
    // Example with three accounts in 352 dp: three chips would get (352 - 16) / 3 = 112 dp, below
    // 130. Dropping one brings in the entry, so two chips get (352 - 60 - 8) / 2 = 142 dp and
    // stay. A single chip is kept however narrow it is.
    while (f.contas > 1 && !cabem(f.contas, f.mais)) {
        --f.contas;
        f.mais = true;
    }
    return f;
}

// Works out how many chips fit on top of each other. passo is a chip plus its gap, and altura and
// mais must include the gap below the last row as well.
TelaEntrar::Fichas TelaEntrar::fichasNaColuna(int contas, double altura, double passo, double mais)
{
    Fichas f;
    // The tiny addition keeps a quotient that should be whole, but comes out just under it in
    // floating point, from losing a row.
    const int cabem = int(std::floor(altura / passo + 1e-9));
    if (contas <= FICHAS_MAX && cabem >= contas) {
        f.contas = contas;
        return f;
    }
    // The last place goes to the entry that opens every account; one chip stays in any case.
    f.mais = true;
    // With passo 58 and mais 48, three accounts in 160 don't fit, and (160 - 48) / 58 leaves one
    // chip plus the entry. Five accounts in 300 would have room for four chips, but the limit
    // makes it three, with two behind the entry.
    f.contas = std::clamp(int(std::floor((altura - mais) / passo + 1e-9)), 1, std::min(FICHAS_MAX, contas - 1));
    return f;
}

void TelaEntrar::montar(int w, int h)
{
    // Typed values and focus are taken from the old controls before montarCartao puts new ones in
    // their place; the focus is given back once the new chain is defined.
    guardarValores();
    const int foco = cadeia_->focoAtual();
    cadeia_->limpar();
    Tela::montar(w, h);
    // These members describe the current build only. An arrangement that isn't used this time must
    // not keep entries from the last one.
    fichasCartao_.clear();
    fichasColuna_.clear();
    maisContas_ = nullptr;

    duasColunas_ = w / M::u() >= 600;
    compacta_ = h / M::u() < 400;
    const Metricas& m = compacta_ ? COMPACTA : REGULAR;
    const double margem = p(m.margem);
    // Beside the column, the card takes 46% of the width up to 370 dp: 368 dp on an 800 dp screen.
    // In a single column it is limited to 400 dp and by the margins.
    const double cw = duasColunas_ ? std::floor(std::min<double>(p(370), 0.46 * w)) : std::min<double>(p(400), w - 2 * margem);
    const double cx = duasColunas_ ? w - margem - cw : std::round((w - cw) / 2);
    const double pad = p(m.pad);

    auto* conteudo = new Node;
    const double alto = montarCartao(conteudo, cw - 2 * pad);
    const double maximo = h - 2 * p(m.margemAlto);
    const CartaoTela::Resultado r = CartaoTela::montar(this, conteudo, cw, alto, maximo, pad, pad);
    cartao_ = r.cartao;
    cartao_->setPos(cx, std::round((h - cartao_->alturaPx()) / 2));

    // Built after the card because its width depends on cx. On a tall 800 dp wide screen the card
    // starts at 408, so the column runs from 24 to 384 and a 24 dp margin separates them.
    if (duasColunas_)
        montarColuna(margem, cx - 2 * margem, h - 2 * margem);

    cadeia_->definir({campoUsuario_, campoSenha_}, [this] { enviar(); });
    cadeia_->focar(foco);
    direitos(w, h);
}

// Stacks title, chips, fields, checkbox, message and footer, and returns the total height in
// pixels. Each helper takes the current y or starts at zero, and returns the next one.
double TelaEntrar::montarCartao(Node* miolo, double cw)
{
    const Metricas& m = compacta_ ? COMPACTA : REGULAR;
    // With two columns the accounts belong to montarColuna, so they never appear twice.
    const bool fichasNoCartao = !duasColunas_ && !Dados::contas().isEmpty();
    const double vao = p(fichasNoCartao ? m.vaoComFichas : m.vao);
    double y = montarTitulo(miolo, cw, vao);
    if (fichasNoCartao)
        y = montarFichas(miolo, cw, y) + vao;

    campoUsuario_ = new Campo(cw / M::u(), QStringLiteral("Usuário ou e-mail"), QStringLiteral("usuario"), false, 0,
                              QString(), m.campo);
    miolo->addChild(campoUsuario_);
    campoUsuario_->setValor(usuario_);
    campoUsuario_->setPos(0, y);
    if (!erroUsuario_.isEmpty())
        campoUsuario_->erro(erroUsuario_);
    // A field error lasts for one build: validarEEntrar sets it just before calling montar, and
    // the next rebuild shows the field without it.
    erroUsuario_.clear();
    y += campoUsuario_->alturaTotal() + vao;

    campoSenha_ = new Campo(cw / M::u(), QStringLiteral("Senha"), QStringLiteral("cadeado"), true, 0, QString(), m.campo);
    miolo->addChild(campoSenha_);
    campoSenha_->setValor(senha_);
    campoSenha_->setPos(0, y);
    if (!erroSenha_.isEmpty())
        campoSenha_->erro(erroSenha_);
    erroSenha_.clear();
    y += campoSenha_->alturaTotal() + p(2);

    caixaLembrar_ = Controles::caixinha(QStringLiteral("Lembrar minha senha"), lembrar_, [this](bool v) { lembrar_ = v; });
    miolo->addChild(caixaLembrar_);
    caixaLembrar_->setPos(0, y);
    // Short: the checkbox's touch area (taller than its box) reaches into the gap below it.
    y += caixaLembrar_->height() + (compacta_ ? p(m.aposLembrar) : vao);

    // Unlike the field errors, this message is not cleared here, so it is still shown after a
    // resize.
    if (!mensagem_.isEmpty()) {
        Node* caixa = Controles::caixaMensagem(mensagem_, cw, tipo_, m.caixaMensagem);
        miolo->addChild(caixa);
        caixa->setPos(0, y);
        y += caixa->height() + vao;
    }
    return montarRodape(miolo, cw, y);
}

// Returns the y for the next row, with the gap already added.
double TelaEntrar::montarTitulo(Node* miolo, double cw, double vao)
{
    const Metricas& m = compacta_ ? COMPACTA : REGULAR;
    double y = 0;
    // A short single column keeps the brand on the title's line, so the form fits the height.
    Picture* marca = nullptr;
    if (!duasColunas_) {
        marca = Imagens::altura(QStringLiteral("marca"), p(m.marca));
        miolo->addChild(marca);
        marca->setPos(std::round((cw - marca->width()) / 2), y);
        // On a low screen y stays at zero, because the brand is moved onto the title's line
        // further down; otherwise it gets a row of its own.
        if (!compacta_)
            y += marca->height() + vao;
    }

    auto* config = new Botao(Botao::Tipo::Icone, QString(), 0, m.botaoConfig, QStringLiteral("engrenagem"));
    miolo->addChild(config);
    config->aoTocar = [this] { app()->abrirConfig(); };
    Rotulo* titulo = Texto::criar(QStringLiteral("Entrar"), m.titulo, M::cor(M::TEXTO), QString::fromLatin1(M::CINZEL));
    miolo->addChild(titulo);
    double linhaTitulo = std::max<double>(config->altura(), titulo->textHeight());
    double xTitulo = 0;
    // The line grows to the tallest of brand, title and settings button, and the title moves right
    // to make room for the brand.
    if (marca && compacta_) {
        linhaTitulo = std::max<double>(linhaTitulo, marca->height());
        marca->setPos(0, y + std::round((linhaTitulo - marca->height()) / 2));
        xTitulo = marca->width() + p(10);
    }
    Texto::em(titulo, xTitulo, y + (linhaTitulo - titulo->textHeight()) / 2);
    config->mover(cw - config->larguraPx() + p(6), y + (linhaTitulo - config->altura()) / 2);
    y += linhaTitulo + p(2);

    Rotulo* sub = Texto::criar(QStringLiteral("Use o seu usuário ou e-mail do site."), 13, M::cor(M::APAGADO), QString(),
                               Text::Left, cw / M::u());
    miolo->addChild(sub);
    Texto::em(sub, 0, y);
    return y + sub->textHeight() + vao;
}

double TelaEntrar::montarFichas(Node* miolo, double cw, double y)
{
    // As many chips as keep a readable width; the rest behind "+N contas".
    const Metricas& m = compacta_ ? COMPACTA : REGULAR;
    const QList<Conta>& contas = Dados::contas();
    const Fichas f = fichasNaLinha(int(contas.size()), cw);
    const double entre = p(8);
    const double fh = p(m.fichaCartao);
    const double resto = cw - (f.mais ? p(MAIS_LARGURA) + entre : 0);
    // Must follow the same arithmetic as fichasNaLinha, or chips could end up narrower than the
    // width tested there. In the 352 dp example this gives two chips of 142 dp.
    const double fw = std::floor((resto - (f.contas - 1) * entre) / f.contas);
    for (int i = 0; i < f.contas; ++i) {
        FichaConta* fc = ficha(contas[i], fw, fh);
        miolo->addChild(fc);
        fc->setPos(i * (fw + entre), y);
        fichasCartao_.append(fc);
    }
    if (f.mais) {
        // The entry takes what is left of the row, 352 - 2 * 150 = 52 dp in that example,
        // including any pixels lost when the chip width was rounded down.
        auto* mais = maisContas(int(contas.size()) - f.contas, false, cw - f.contas * (fw + entre), fh);
        miolo->addChild(mais);
        mais->setPos(f.contas * (fw + entre), y);
    }
    // The gap below is left to montarCartao, unlike in montarTitulo.
    return y + fh;
}

double TelaEntrar::montarRodape(Node* miolo, double cw, double y)
{
    const Metricas& m = compacta_ ? COMPACTA : REGULAR;
    Rotulo* pergunta = Texto::criar(QStringLiteral("Não tem conta?"), 13, M::cor(M::TEXTO_2));
    auto* criar = new Botao(Botao::Tipo::Link, QStringLiteral("Criar conta"), 0, 32, QString(), Botao::Lado::Direita, 13);
    criar->aoTocar = [this] { app()->mostrarCadastro(); };
    const double larguraLink = pergunta->textWidth() + p(2) + criar->larguraPx();
    // Short screens put the link beside the button, on the same line, when the button keeps a fair width.
    const double larguraBotao = cw - larguraLink - p(12);
    // Example: with a 352 dp line and a link 150 dp wide, 352 - 150 - 12 = 190 dp remain, enough
    // for one line. Taller screens stack the two regardless of width.
    const bool aoLado = compacta_ && larguraBotao >= p(140);

    botaoEntrar_ = new Botao(Botao::Tipo::Ouro, QStringLiteral("Entrar"), (aoLado ? larguraBotao : cw) / M::u(),
                             m.campo, QStringLiteral("seta"));
    miolo->addChild(botaoEntrar_);
    botaoEntrar_->mover(aoLado ? cw - botaoEntrar_->larguraPx() : 0, y);
    botaoEntrar_->aoTocar = [this] { enviar(); };
    botaoEntrar_->brilharSozinho();
    // The button is new on each build, so a resize during a login has to restore its busy look.
    botaoEntrar_->setOcupado(ocupada_);

    miolo->addChild(pergunta);
    miolo->addChild(criar);
    double x0 = 0, yLink = y + (botaoEntrar_->altura() - criar->altura()) / 2;
    if (aoLado) {
        y += botaoEntrar_->altura();
    } else {
        y += botaoEntrar_->altura() + p(m.sobLink);
        x0 = std::round((cw - larguraLink) / 2);
        yLink = y;
        y += criar->altura();
    }
    Texto::em(pergunta, x0, yLink + (criar->altura() - pergunta->textHeight()) / 2);
    criar->mover(x0 + pergunta->textWidth() + p(2), yLink);
    return y;
}

// Creates the entry for either arrangement and remembers it in maisContas_; the caller adds it to
// a parent and places it.
FichaMaisContas* TelaEntrar::maisContas(int quantas, bool emLinha, double w, double h)
{
    auto* f = new FichaMaisContas(quantas, emLinha, w, h);
    f->aoTocar = [this] { abrirContas(); };
    maisContas_ = f;
    return f;
}

void TelaEntrar::abrirContas()
{
    // Choosing another account is refused while a password or a login answer is awaited, since it
    // would change the fields under that request.
    if (ocupada_ || aguardando_ || fechada())
        return;
    // The window may report its choice after this screen has closed or been destroyed, so both are
    // checked before the account is used.
    QPointer<TelaEntrar> eu(this);
    app()->abrirJanela(new JanelaContas([eu](const Conta& c) {
        if (eu && !eu->fechada())
            eu->escolherConta(c);
    }));
}

FichaConta* TelaEntrar::ficha(const Conta& c, double w, double h)
{
    // The remember flag stands for the password: reading it from the secure store is a job.
    auto* f = new FichaConta(c, c.lembrar, w, h);
    // The callback keeps its own copy of the account and doesn't depend on the list entry that c
    // refers to.
    const Conta conta = c;
    f->aoEscolher = [this, conta] { escolherConta(conta); };
    return f;
}

// Builds the left column: brand, slogan, server state and, if there are any, the saved accounts.
// Heights are added up in y first and the whole column is positioned at the end.
void TelaEntrar::montarColuna(double x0, double largura, double alturaMax)
{
    const Metricas& m = compacta_ ? COMPACTA : REGULAR;
    auto* coluna = new Node(this);
    const double vao = p(m.vaoColuna);
    double y = 0;
    // The 30% limit matters only on very low screens: in the compact class it goes below the 72 dp
    // brand when alturaMax is under 240 dp.
    Picture* marca = Imagens::altura(QStringLiteral("marca"), std::min<double>(p(m.marcaColuna), 0.3 * alturaMax));
    coluna->addChild(marca);
    y += marca->height() + vao;

    Rotulo* frase = Texto::criar(QStringLiteral("Batalhas de tanque por turnos. Mire, calcule a força e acerte!"), 15,
                                 M::cor(M::TEXTO_2), QString::fromLatin1(M::INTER_500), Text::Left,
                                 std::min<double>(largura, p(420)) / M::u());
    coluna->addChild(frase);
    Texto::em(frase, 0, y);
    y += frase->textHeight() + vao;

    auto* estado = new Node(coluna);
    const double raio = p(4);
    auto* ponto = new Shape(estado);
    ponto->beginFill(M::cor(app()->conta().servidorNoAr() ? M::OK : M::APAGADO_2));
    ponto->drawCircle(raio, raio, raio);
    ponto->endFill();
    Rotulo* online = Texto::criar(textoOnline(app()->conta().servidorNoAr(), app()->conta().jogadoresOnline()), 13, M::cor(M::TEXTO_2),
                                  QString::fromLatin1(M::INTER_500));
    estado->addChild(online);
    Texto::em(online, raio * 2 + p(8), 0);
    // Centres the dot on the text beside it, whose height is known only after it has been created.
    ponto->setY(std::round((online->textHeight() - 2 * raio) / 2));
    estado->setY(y);
    y += online->textHeight();
    // The order of this list is the order in which the items appear at the end of the method, so
    // later rows are appended as they are placed.
    QList<Node*> itens = {marca, frase, estado};

    const QList<Conta>& contas = Dados::contas();
    if (!contas.isEmpty()) {
        y += vao + p(6);
        Rotulo* legenda = Texto::criar(QStringLiteral("CONTINUAR COMO"), 11, M::cor(M::APAGADO), QString::fromLatin1(M::INTER_700),
                                       Text::Left, 0, 1.5);
        coluna->addChild(legenda);
        Texto::em(legenda, 0, y);
        y += legenda->textHeight() + p(8);
        // The gap is the step minus the chip, 58 - 50 = 8 dp or 48 - 42 = 6 dp. It is added to the
        // available height below because the last row needs no gap under it.
        const double passo = M::pxf(m.passoFicha), vaoFicha = M::pxf(m.passoFicha - m.ficha);
        // Room for the rows, each counted with the gap under it.
        const Fichas f = fichasNaColuna(int(contas.size()), alturaMax - y + vaoFicha, passo, M::pxf(m.mais) + vaoFicha);
        const double fw = std::min<double>(largura, p(340));
        itens.append(legenda);
        for (int i = 0; i < f.contas; ++i) {
            FichaConta* fc = ficha(contas[i], fw, p(m.ficha));
            coluna->addChild(fc);
            fc->setPos(0, y);
            fichasColuna_.append(fc);
            itens.append(fc);
            y += passo;
        }
        if (f.mais) {
            auto* mais = maisContas(int(contas.size()) - f.contas, true, fw, p(m.mais));
            coluna->addChild(mais);
            mais->setPos(0, y);
            itens.append(mais);
            y += M::pxf(m.mais) + vaoFicha;
        }
        // Takes off the gap after the last row, so that it doesn't shift the centring: three
        // regular chips count 3 * 58 - 8 = 166 dp.
        y -= vaoFicha;
    }
    // Centres the column in the area between the margins. With a height of 600, margins of 24 and
    // content of 400, it starts at 76 + 24 = 100. Content taller than the area starts at the top
    // margin.
    coluna->setPos(x0, std::round(std::max(0.0, alturaMax - y) / 2 + (alturaPx() - alturaMax) / 2));
    if (app()->conta().servidorNoAr())
        app()->pulsar(ponto);
    // The value passed grows with the position, 0.1, 0.18, 0.26 and so on, which staggers the
    // items from top to bottom.
    for (int i = 0; i < itens.size(); ++i)
        subir(itens[i], 0.1 + 0.08 * i);
}

void TelaEntrar::entrar()
{
    if (cartao_)
        cartao_->entrar(0.1);
    cadeia_->focarPrimeiroVazio();
}

void TelaEntrar::fechar()
{
    cadeia_->limpar();
    Tela::fechar();
}

void TelaEntrar::escolherConta(const Conta& conta)
{
    if (ocupada_ || aguardando_ || !campoUsuario_ || !campoSenha_)
        return;
    campoUsuario_->setValor(conta.usuario);
    // Busy until the store answers, so that a second tap or "Entrar" waits for it.
    aguardando_ = true;
    // The store may answer after the screen is gone, and the password field may have been replaced
    // meanwhile, so the callback checks the screen and then its current field.
    QPointer<TelaEntrar> eu(this);
    Dados::senhaDe(conta, [eu](const std::optional<QString>& senha) {
        if (!eu)
            return;
        // Has to be released before enviar is called, which would otherwise return at once.
        eu->aguardando_ = false;
        if (!eu->campoSenha_)
            return;
        if (senha) {
            eu->campoSenha_->setValor(*senha);
            eu->enviar();
            return;
        }
        // Without a stored password the field is emptied, so that text typed for another account
        // isn't sent with this user name, and the focus goes there for typing.
        eu->campoSenha_->setValor(QString());
        eu->campoSenha_->focar();
    });
}

// Collects the final text of the user field, then of the password field, and only then validates.
// Each step continues in the callback of the one before.
void TelaEntrar::enviar()
{
    // Waiting for the fields' final texts counts as busy: a second tap must not send twice.
    if (ocupada_ || aguardando_ || !campoUsuario_ || !campoSenha_)
        return;
    aguardando_ = true;
    cadeia_->guardarFoco();
    QPointer<TelaEntrar> eu(this);
    // Remembers the password field of this build. If it is destroyed before the user text arrives,
    // the attempt is dropped and aguardando_ released, so the user can try again.
    QPointer<Campo> senha(campoSenha_);
    campoUsuario_->valorFinal([eu, senha](const QString& usuario) {
        if (!eu || !senha) {
            if (eu)
                eu->aguardando_ = false;
            return;
        }
        senha->valorFinal([eu, usuario](const QString& s) {
            if (!eu)
                return;
            eu->aguardando_ = false;
            // Only the user name is trimmed; spaces in a password are kept.
            eu->validarEEntrar(usuario.trimmed(), s);
        });
    });
}

void TelaEntrar::validarEEntrar(const QString& usuario, const QString& senha)
{
    // The screen may have closed while the field texts were on their way.
    if (ocupada_ || fechada())
        return;
    // One fault is shown at a time, the user name first. The rebuild keeps what was typed, because
    // montar reads the fields before replacing them.
    if (usuario.isEmpty()) {
        erroUsuario_ = QStringLiteral("Digite o seu usuário ou e-mail.");
        montar(larguraPx(), alturaPx());
        return;
    }
    if (senha.isEmpty()) {
        erroSenha_ = QStringLiteral("Digite a sua senha.");
        montar(larguraPx(), alturaPx());
        return;
    }
    // Set before the request starts, so that an immediate answer finds the flag set and clears it.
    ocupada_ = true;
    if (botaoEntrar_)
        botaoEntrar_->setOcupado(true);
    QPointer<TelaEntrar> eu(this);
    app()->entrarConta(usuario, senha, lembrar_, [eu](bool ok, const QString& msg) {
        if (!eu)
            return;
        eu->ocupada_ = false;
        // After a success there is nothing to redraw here, and a closed screen must not be built
        // again.
        if (ok || eu->fechada())
            return;
        if (eu->botaoEntrar_)
            eu->botaoEntrar_->setOcupado(false);
        // The refused password is removed from the field before montar runs; otherwise
        // guardarValores would read it into senha_ and the new field would show it again.
        if (eu->campoSenha_)
            eu->campoSenha_->setValor(QString());
        eu->mensagem_ = msg;
        eu->tipo_ = Controles::Mensagem::Erro;
        eu->montar(eu->larguraPx(), eu->alturaPx());
        // A keyboard user types the password again at once.
        eu->cadeia_->focarPrimeiroVazio();
    });
}
