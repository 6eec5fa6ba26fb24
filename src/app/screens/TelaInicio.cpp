/*
 * Lays out the home screen and keeps its server rows and online figure current. montar builds the
 * bar, the card and, on wide screens, the column, then fills the live parts through
 * atualizarNumeros. entrar and a repeating clock call renovar, which queries the servers and ends
 * in that same method, so the account state is the one source for both paths. A tap on a row goes
 * through jogar, which locks the rows, starts the entry and leaves vigiarJogar to unlock them.
 * Widgets are watched through QPointer because callbacks may run after a rebuild has replaced
 * them.
 */
#include "app/screens/TelaInicio.h"
#include "base/Medidas.h"
#include "app/Aplicativo.h"
#include "app/EstadoConta.h"
#include "app/screens/AlvoToque.h"
#include "app/screens/CartaoTela.h"
#include "runtime/Picture.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "ui/Animacao.h"
#include "ui/Controles.h"
#include "ui/Desenho.h"
#include "ui/Imagens.h"
#include "ui/Numero.h"
#include "ui/Rotulo.h"
#include "ui/Texto.h"
#include <cmath>

namespace {
using M = Medidas;

// Lengths in dp for the two height classes: phones held sideways, below 400 dp, are "baixa".
struct Metricas {
    // The first three add up to the card's top and sobCartao is kept free under it. On a screen
    // 360 dp high, BAIXA leaves 360 - (8 + 44 + 6) - 8 = 294 dp for the card, where REGULAR would
    // leave 280.
    double topoY, topoAlto, sobTopo, sobCartao;  // the top bar and the room around the card
    double pad, avatar, sobCabecalho, vaoLinhas, linha;
};
// Positional values: they must stay in the order of the fields above, in both sets.
constexpr Metricas REGULAR{12, 48, 8, 12, 18, 46, 16, 8, 64};
constexpr Metricas BAIXA{8, 44, 6, 8, 14, 40, 8, 6, 52};
const Metricas& metricas(bool baixa) { return baixa ? BAIXA : REGULAR; }

Rotulo* legenda(const QString& t, double dp = 11)
{
    return Texto::criar(t, dp, M::cor(M::APAGADO), QString::fromLatin1(M::INTER_700), Text::Left, 0, 1.4);
}

// The player's picture in a gold-ringed disc, `d` pixels across: the portrait, or for a
// character made as the girl her figure's head and shoulders on the portrait's night blue.
Node* avatar(double d, bool menina)
{
    // The node is returned without a parent, so the caller has to add it to the tree.
    auto* n = new Node;
    n->setName(menina ? QStringLiteral("avatarMenina") : QStringLiteral("avatar"));
    auto* anel = new Shape(n);
    anel->beginFill(M::cor(M::OURO));
    anel->drawCircle(d / 2, d / 2, d / 2);
    anel->endFill();
    // The ring is what remains visible of the full gold disc around the smaller masked one. With d
    // = 46 and a border of 2, the inner disc is 42 across and starts at (2, 2). The floor of one
    // pixel keeps the ring from vanishing on low densities.
    const double borda = std::max(1.0, M::pxf(2));
    const double dentro = d - 2 * borda;
    QPainterPath disco;
    disco.addEllipse(QRectF(0, 0, dentro, dentro));
    auto* recorte = new Node(n);
    recorte->setMask(disco);
    recorte->setPos(borda, borda);
    if (!menina) {
        recorte->addChild(Imagens::tamanho(QStringLiteral("avatar"), dentro, dentro));
        return n;
    }
    auto* fundo = new Shape(recorte);
    fundo->beginFill(M::cor(M::LINHA));
    fundo->drawCircle(dentro / 2, dentro / 2, dentro / 2);
    fundo->endFill();
    // The head is about three quarters of the figure's width, at its top.
    Picture* figura = Imagens::largura(QStringLiteral("menina"), std::round(dentro * 1.3));
    recorte->addChild(figura);
    // The figure is wider than the disc, so x comes out negative and the mask trims both sides.
    // For an inner disc of 42 the figure is asked for at 55 wide, which gives x = -7 and y = 4.
    figura->setPos(std::round((dentro - figura->width()) / 2), std::round(dentro * 0.1));
    return n;
}
}  // namespace

TelaInicio::TelaInicio(Aplicativo* app) : Tela(app), numero_(new Numero(0, this)), deslize_(new Numero(0, this))
{
    setName(QStringLiteral("telaInicio"));
    setEstiloFundo(Fundo::Estilo::Inicio);
}

// Repeats the cancelling done in fechar so that a screen destroyed without being closed leaves no
// clock callback or animation running on it.
TelaInicio::~TelaInicio()
{
    temporizador_.cancel();
    vigia_.cancel();
    Animacao::parar(numero_);
    Animacao::parar(deslize_);
}

// Rows already destroyed and rows without a button are skipped, so the result can be shorter than
// linhas_ and its indexes need not match.
QList<Botao*> TelaInicio::botoesJogar() const
{
    QList<Botao*> out;
    for (const QPointer<LinhaServidor>& l : linhas_) {
        if (l && l->botao())
            out.append(l->botao());
    }
    return out;
}

void TelaInicio::montar(int w, int h)
{
    Tela::montar(w, h);
    // A new generation makes a headline glide begun by an earlier layout stop at its next step,
    // since deslizarTitulo compares the number it was given with this one.
    ++geracao_;
    linhas_.clear();
    Animacao::parar(numero_);
    Animacao::parar(deslize_);
    // These are filled again only by the wide layout. Left null on a narrow one, they tell
    // atualizarNumeros that there is no figure to write.
    textoOnline_ = nullptr;
    pontoOnline_ = nullptr;
    pulsouOnline_ = false;
    // The threshold is in dp: 1280 px at 2 px per dp is 640 dp and counts as wide, 1200 px is 600
    // dp and does not.
    larga_ = w / M::u() >= 620;

    const double margem = p(16);
    montarTopo(w);
    const Metricas& m = metricas(baixa());
    const double topo = p(m.topoY) + p(m.topoAlto) + p(m.sobTopo);
    const double alturaMax = h - topo - p(m.sobCartao);
    // Wide: the card takes what the headline column can spare (it needs about 280 dp), so a
    // squarer screen such as a tablet does not cut the server names.
    const double cw = larga_ ? std::floor(std::min<double>(p(440), std::max<double>(w / 2.0, w - p(280))))
                             : std::min<double>(p(440), w - 2 * margem);
    // At 1 px per dp and 640 wide, the card gets max(320, 360) = 360 and starts at 264. At 800
    // wide it stops at the 440 limit and starts at 344.
    const double cx = larga_ ? w - margem - cw : std::round((w - cw) / 2);
    const double pad = p(m.pad);
    auto* conteudo = new Node;
    // The content is built before its card because the card needs the finished height, along with
    // the height limit, to decide its own size.
    const double alto = montarCartao(conteudo, cw - 2 * pad, alturaMax);
    const CartaoTela::Resultado r = CartaoTela::montar(this, conteudo, cw, alto, alturaMax, pad, pad);
    cartao_ = r.cartao;
    cartao_->setPos(cx, std::round(topo + (alturaMax - cartao_->alturaPx()) / 2));
    cartao_->entrar(0.3);
    // The column keeps a clear gap before the card: the online figure grows as players come.
    if (larga_)
        montarColuna(margem + p(8), topo, cx - 2 * margem - p(8) - p(16), alturaMax);

    // Runs after the column is built, as it writes into the label created there. Without
    // animation, a rebuild shows the current figure at once instead of counting again.
    atualizarNumeros(false);
    // montar can run again on the same screen. The clock already running is kept, so queries do
    // not multiply with each layout.
    if (!temporizador_.active()) {
        QPointer<TelaInicio> eu(this);
        temporizador_ = Runtime::clock().every(INTERVALO_MS, [eu] {
            if (eu && !eu->fechada())
                eu->renovar();
        });
    }
    // Like the bar: not over the screen before while it fades.
    subir(direitos(w, h), 0.18, 0, 0.4);
}

// Works from both ends: the brand fixes the left limit, the chip is measured and set against the
// right edge, and the gear goes beside it. The gear is created early because its width enters the
// chip's budget.
void TelaInicio::montarTopo(double w)
{
    const Metricas& m = metricas(baixa());
    const double y = p(m.topoY), alto = p(m.topoAlto);
    Picture* marca = Imagens::altura(QStringLiteral("marca"), p(40));
    addChild(marca);
    marca->setPos(p(16), y + std::round((alto - marca->height()) / 2));

    auto* config = new Botao(Botao::Tipo::Icone, QString(), 0, 44, QStringLiteral("engrenagem"));
    // What the chip may take between the gear and the right edge, the gear keeping clear of the brand;
    // its fixed parts are the photo, the arrow and the padding.
    const double livre = w - p(16) - (marca->x() + marca->width() + p(8)) - config->larguraPx() - p(8);
    // With 1 px per dp, a bar 360 wide, a brand of 100 and a gear of 44, livre is 168 and the
    // fixed parts take 83, leaving 85 for the name. A level label 30 wide would cut that to 48,
    // under NOME_MIN, so it is dropped.
    const double fixos = p(7) + p(34) + p(9) + p(7) + p(14) + p(12);
    const double NOME_MIN = p(56);

    auto* chip = new Node(this);
    chip->setName(QStringLiteral("chipConta"));
    auto* fundo = new Shape(chip);
    Node* foto = avatar(p(34), !app()->conta().personagemApelido().isEmpty() && !app()->conta().personagemMenino());
    chip->addChild(foto);
    foto->setPos(p(7), std::round((alto - p(34)) / 2));
    double x = p(7) + p(34) + p(9);
    double limiteNome = livre - fixos;
    if (app()->conta().personagemNivel() > 0) {
        Rotulo* nv = Texto::criar(QStringLiteral("Nv. %1").arg(app()->conta().personagemNivel()), 12, M::cor(M::OURO),
                                  QString::fromLatin1(M::INTER_700));
        // The card shows the level too: on a narrow bar the name keeps the room.
        if (limiteNome - nv->textWidth() - p(7) >= NOME_MIN) {
            chip->addChild(nv);
            Texto::em(nv, x, (alto - nv->textHeight()) / 2);
            x += nv->textWidth() + p(7);
            limiteNome -= nv->textWidth() + p(7);
        } else {
            // The label was never given to the chip, so it has to be deleted here.
            delete nv;
        }
    }
    // The minimum wins even when there is less room: a limit of 40 becomes 56. The chip then grows
    // leftwards and pushes the gear, which is why the brand may have to be hidden below.
    limiteNome = std::max(NOME_MIN, std::min<double>(p(150), limiteNome));
    Rotulo* nome = Texto::criar(app()->conta().nomeExibido(), 14, M::cor(M::TEXTO), QString::fromLatin1(M::INTER_600));
    chip->addChild(nome);
    QString t = app()->conta().nomeExibido();
    // Shortens a separate copy of the name, so the ellipsis is not itself chopped or repeated.
    // Trimming avoids a space before it, and the empty check ends the loop with a lone ellipsis if
    // nothing fits.
    while (!t.isEmpty() && nome->textWidth() > limiteNome) {
        t.chop(1);
        nome->setText(t.trimmed() + QStringLiteral("…"));
    }
    Texto::em(nome, x, (alto - nome->textHeight()) / 2);
    x += nome->textWidth() + p(7);
    Shape* baixo = Desenho::icone(QStringLiteral("baixo"), p(14), M::cor(M::APAGADO));
    chip->addChild(baixo);
    baixo->setPos(x, std::round((alto - p(14)) / 2));
    const double cw = x + p(14) + p(12);
    // The background waits for the final width, known only after the name is cut. It still lies
    // under the photo and texts because its shape was the first child added.
    Desenho::caixa(*fundo, 0, 0, cw, alto, alto / 2, M::cor(M::LINHA), M::LINHA_ALFA);
    Desenho::borda(*fundo, 0, 0, cw, alto, alto / 2, M::linha(), M::cor(M::LINHA_BORDA), 0.18);
    chip->setPos(w - p(16) - cw, y);
    chip_ = chip;
    QPointer<Node> ancora(chip);
    AlvoToque::ligar(chip, [this, ancora] { app()->menuConta(ancora); });

    addChild(config);
    config->mover(chip->x() - p(8) - config->larguraPx(), y + (alto - config->altura()) / 2);
    config->aoTocar = [this] { app()->abrirConfig(); };
    // Narrower than any phone we know: the brand gives way rather than sit under the gear.
    if (config->x() < marca->x() + marca->width() + p(8))
        marca->setVisible(false);
    // The screen before fades out for 0.18 s: the bar rises in once it has gone, not over it.
    for (Node* n : {static_cast<Node*>(marca), static_cast<Node*>(config), chip})
        subir(n, 0.18, 8, 0.4);
}

// Stacks the parts from y = 0 downwards and returns the height used, without padding. Only the
// "other worlds" box looks at alturaMax; a long server list may exceed it.
double TelaInicio::montarCartao(Node* miolo, double cw, double alturaMax)
{
    Aplicativo& a = *app();
    const Metricas& m = metricas(baixa());
    double y = montarCabecalho(miolo, cw) + p(m.sobCabecalho);

    // Nothing to continue with no server at all.
    const qsizetype servidores = a.conta().servidores().size();
    tituloLista_ = servidores > 1 ? QStringLiteral("ESCOLHA O SERVIDOR")
                   : servidores == 1 ? QStringLiteral("CONTINUAR ONDE PAROU")
                                     : QStringLiteral("SERVIDORES");
    Rotulo* titulo = legenda(tituloLista_);
    miolo->addChild(titulo);
    Texto::em(titulo, 0, y);
    const double vao = p(m.vaoLinhas);
    y += titulo->textHeight() + vao;

    for (const Servidor& s : a.conta().servidores()) {
        auto* linha = new LinhaServidor(s, cw, m.linha);
        miolo->addChild(linha);
        linha->setPos(0, y);
        y += linha->height() + vao;
        linhas_.append(linha);
        // The row owns this callback, so it holds the row weakly and does nothing if the row has
        // gone.
        QPointer<LinhaServidor> pl(linha);
        linha->aoJogar = [this, pl] {
            if (pl)
                jogar(pl);
        };
        if (linha->pulsando())
            a.pulsar(linha->ponto());
    }
    if (a.conta().servidores().isEmpty()) {
        Node* caixa = Controles::caixaMensagem(QStringLiteral("Nenhum servidor aberto agora. Tente de novo em instantes."), cw,
                                               Controles::Mensagem::Aviso);
        miolo->addChild(caixa);
        caixa->setPos(0, y);
        y += caixa->height() + vao;
    }
    // Both the rows and the empty notice leave a gap after themselves; the last one is taken back
    // so y is the true bottom.
    y -= vao;

    outros_ = nullptr;
    // The box is optional and needs more than 128 dp under the list. With 600 available and y at
    // 440, 128 remains after the 32, so it is added at 458; with y at 480 only 88 remains and it
    // is left out.
    if (alturaMax - y - p(32) > p(96))
        y = montarOutrosMundos(miolo, cw, y + p(18));
    return y;
}

double TelaInicio::montarCabecalho(Node* miolo, double cw)
{
    Aplicativo& a = *app();
    const bool temApelido = !a.conta().personagemApelido().isEmpty();
    const double lado = p(metricas(baixa()).avatar);
    Node* foto = avatar(lado, temApelido && !a.conta().personagemMenino());
    miolo->addChild(foto);
    Rotulo* saudacao = legenda(temApelido ? QStringLiteral("BEM-VINDO DE VOLTA") : QStringLiteral("BEM-VINDO"), 10.5);
    Rotulo* quem = Texto::criar(temApelido ? a.conta().personagemApelido() : a.conta().nomeExibido(), 17, M::cor(M::TEXTO),
                                QString::fromLatin1(M::INTER_700));
    miolo->addChild(saudacao);
    miolo->addChild(quem);
    // A character with level 0 is shown as level 1 here, while the top bar leaves its level out.
    const QString textoTag = temApelido ? QStringLiteral("Nv. %1").arg(std::max(1, a.conta().personagemNivel())) : QStringLiteral("Sem personagem");
    const double xTexto = lado + p(12);
    const double bloco = saudacao->textHeight() + p(2) + quem->textHeight();
    Texto::em(saudacao, xTexto, (lado - bloco) / 2);
    Texto::em(quem, xTexto, (lado - bloco) / 2 + saudacao->textHeight() + p(2));
    // The tag stands beside the name; when the name needs that room, a smaller tag moves up
    // to the heading's line and the name takes the whole width.
    Rotulo* tag = Texto::criar(textoTag, 12, M::cor(temApelido ? M::OURO_TEXTO : M::TEXTO_2), QString::fromLatin1(M::INTER_700));
    double tw = tag->textWidth() + p(20), th = p(26);
    double yTag = std::round((lado - th) / 2);
    // With 1 px per dp, cw = 324 and an avatar of 46, the name starts at 58. A tag 60 wide ends
    // the name's room at 256, so a name 220 wide, reaching 278, moves the tag up and gets the
    // limit 324 instead.
    double fimNome = cw - tw - p(8);
    if (xTexto + quem->textWidth() > fimNome) {
        // Deleting is enough: the tag joins the tree further down, after its size is settled.
        delete tag;
        tag = Texto::criar(textoTag, 10.5, M::cor(temApelido ? M::OURO_TEXTO : M::TEXTO_2), QString::fromLatin1(M::INTER_700));
        tw = tag->textWidth() + p(14);
        th = p(20);
        yTag = std::round(saudacao->y() + Rotulo::MARGEM + (saudacao->textHeight() - th) / 2);
        fimNome = cw;
    }
    auto* pilula = new Shape(miolo);
    if (temApelido)
        Desenho::caixaDegrade(*pilula, 0, 0, tw, th, th / 2, {M::cor(M::OURO_TOPO), M::cor(M::OURO_2)}, {1, 1}, {0, 255});
    else
        Desenho::caixa(*pilula, 0, 0, tw, th, th / 2, M::cor(M::LINHA), 1);
    pilula->setPos(cw - tw, yTag);
    miolo->addChild(tag);
    Texto::centrar(tag, pilula->x(), pilula->y(), tw, th);
    QString nome = quem->text();
    // Cuts only names too long for the whole width, since a name that fitted beside the large tag
    // already meets this limit.
    while (!nome.isEmpty() && xTexto + quem->textWidth() > fimNome) {
        nome.chop(1);
        quem->setText(nome.trimmed() + QStringLiteral("…"));
    }
    return lado;
}

double TelaInicio::montarOutrosMundos(Node* miolo, double cw, double y)
{
    Rotulo* t = legenda(QStringLiteral("OUTROS MUNDOS"));
    miolo->addChild(t);
    Texto::em(t, 0, y);
    y += t->textHeight() + p(8);
    auto* caixa = new Node(miolo);
    auto* tracejado = new Shape(caixa);
    const double ch = p(58);
    tracejado->lineStyle(M::linha(), M::cor(M::APAGADO), 0.35);
    // Dashes of 5 dp every 10, with the corners left open. The clamp shortens the last one: at cw
    // = 324 it runs from 310 to 314 rather than 315.
    for (double x = p(10); x < cw - p(10); x += p(10)) {
        tracejado->moveTo(x, 0);
        tracejado->lineTo(std::min(x + p(5), cw - p(10)), 0);
        tracejado->moveTo(x, ch);
        tracejado->lineTo(std::min(x + p(5), cw - p(10)), ch);
    }
    for (double yy = p(10); yy < ch - p(10); yy += p(10)) {
        tracejado->moveTo(0, yy);
        tracejado->lineTo(0, std::min(yy + p(5), ch - p(10)));
        tracejado->moveTo(cw, yy);
        tracejado->lineTo(cw, std::min(yy + p(5), ch - p(10)));
    }
    Shape* globo = Desenho::icone(QStringLiteral("globo"), p(20), M::cor(M::APAGADO));
    caixa->addChild(globo);
    globo->setPos(p(14), std::round((ch - p(20)) / 2));
    Rotulo* texto = Texto::criar(QStringLiteral("Novos mundos em breve. Fique de olho nas novidades do site."), 12.5,
                                 M::cor(M::APAGADO), QString(), Text::Left, (cw - p(62)) / M::u());
    caixa->addChild(texto);
    Texto::em(texto, p(46), (ch - texto->textHeight()) / 2);
    caixa->setPos(0, y);
    y += ch;
    outros_ = caixa;
    return y;
}

// Asks at once, as the clock's first call comes a full interval after it was started.
void TelaInicio::entrar() { renovar(); }

void TelaInicio::fechar()
{
    temporizador_.cancel();
    vigia_.cancel();
    Tela::fechar();
}

void TelaInicio::renovar()
{
    if (fechada())
        return;
    QPointer<TelaInicio> eu(this);
    // The screen is checked again inside the callback because it may be closed or destroyed before
    // the answer comes.
    app()->consultarServidores([eu] {
        if (eu && !eu->fechada())
            eu->atualizarNumeros(true);
    });
}

void TelaInicio::atualizarNumeros(bool animar)
{
    Aplicativo& a = *app();
    for (const QPointer<LinhaServidor>& l : linhas_) {
        if (!l)
            continue;
        // Rows are matched by URL and repainted in place; adding or removing rows is left to
        // montar.
        for (const Servidor& s : a.conta().servidores()) {
            if (s.requestUrl == l->requestUrl()) {
                if (l->pintarEstado(s))
                    a.pulsar(l->ponto());
                break;
            }
        }
    }
    if (pontoOnline_) {
        pontoOnline_->clear();
        pontoOnline_->beginFill(M::cor(a.conta().servidorNoAr() ? M::OK : M::APAGADO_2));
        const double r = p(4);
        pontoOnline_->drawCircle(r, r, r);
        pontoOnline_->endFill();
        // One pulse is started per dot. The flag is cleared in montar, where the dot is replaced.
        if (a.conta().servidorNoAr() && !pulsouOnline_) {
            pulsouOnline_ = true;
            a.pulsar(pontoOnline_);
        }
    }
    if (!textoOnline_)
        return;
    const qint64 alvo = a.conta().jogadoresOnline();
    QPointer<TelaInicio> eu(this);
    // Records each figure as it is shown, so an interrupted count resumes from what is on screen:
    // stopped at 37 on the way to 50, a new target of 60 counts from 37.
    auto mostrar = [eu](qint64 v) {
        if (!eu || !eu->textoOnline_)
            return;
        eu->mostrado_ = v;
        Texto::mudar(eu->textoOnline_, QString::number(v));
    };
    Animacao::parar(numero_);
    // A negative mostrado_ means no figure has been shown yet, so there is nothing to count from.
    if (!animar || mostrado_ < 0) {
        numero_->setV(double(alvo));
        mostrar(alvo);
        return;
    }
    numero_->setV(double(mostrado_));
    Animacao::contar(numero_, double(alvo), 1.2, mostrar);
}

void TelaInicio::travarJogar(bool travar)
{
    for (const QPointer<LinhaServidor>& l : linhas_) {
        if (l)
            l->travar(travar);
    }
}

void TelaInicio::jogar(LinhaServidor* linha)
{
    if (linha->emManutencao())
        return;
    const QString url = linha->requestUrl();
    // The row supplies just its URL and the server is taken from the account's current list. If it
    // is no longer there, nothing starts and no row is locked.
    for (const Servidor& s : app()->conta().servidores()) {
        if (s.requestUrl != url)
            continue;
        QPointer<Botao> b(linha->botao());
        // One entry at a time: the other servers wait until this one answers.
        travarJogar(true);
        app()->jogar(s, b);
        // Must follow the call above: the watch reads the button's busy state, and before the
        // entry starts it would find it idle and unlock the rows.
        vigiarJogar(b);
        return;
    }
}

// Polls the button instead of waiting for a result, so success, failure and a destroyed button all
// end the lock the same way. An earlier watch is cancelled first, leaving one at a time.
void TelaInicio::vigiarJogar(QPointer<Botao> b)
{
    vigia_.cancel();
    if (!b || !b->ocupado()) {
        travarJogar(false);
        return;
    }
    QPointer<TelaInicio> eu(this);
    vigia_ = Runtime::clock().onFrame([eu, b] {
        if (!eu || (b && b->ocupado()))
            return;
        eu->vigia_.cancel();
        eu->travarJogar(false);
    });
}
