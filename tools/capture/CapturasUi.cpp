/*
 * Draws one page of sample widgets in titled sections, from buttons and fields to backgrounds and
 * a scrolling list. montarGaleria opens each section with bloco(), a helper fills it through a
 * Fluxo that places items in wrapping rows, and the finished sections are then packed into columns
 * and the page shrunk to fit the stage. Input that depends on final positions is not sent while
 * building: sections queue presses in one shared Acoes list, run after the page is scaled, and the
 * list's drag is timed on the capture's clock.
 */
#include "CapturasUi.h"
#include "base/Capturas.h"
#include "base/Medidas.h"
#include "runtime/ManualClock.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "ui/Botao.h"
#include "ui/Campo.h"
#include "ui/Controle.h"
#include "ui/Controles.h"
#include "ui/Desenho.h"
#include "ui/Fundo.h"
#include "ui/Painel.h"
#include "ui/Rolagem.h"
#include "ui/Rotulo.h"
#include "ui/Texto.h"
#include <QPointer>
#include <vector>
#include <cmath>

namespace {
using M = Medidas;

// Places items left to right and wraps into rows, all in pixels.
// Input the gallery sends once the page is laid out.
using Acoes = std::vector<std::function<void()>>;

// The place of the next item is x and y; alturaLinha is the tallest item of the open row, and 0
// means that the row is still empty. raiz and depois are borrowed, so both must outlive the flow.
struct Fluxo {
    Node* raiz;
    Acoes* depois;
    double largura, x0, x, y, alturaLinha = 0, vao;
    void linha()
    {
        // An empty row adds no height, so calling linha() twice, or just before a title, leaves no
        // extra gap.
        if (alturaLinha > 0)
            y += alturaLinha + vao;
        x = x0;
        alturaLinha = 0;
    }
    QPointF lugar(double w, double h)
    {
        // Testing x > x0 keeps an item wider than the section at the start of its row instead of
        // leaving a blank one above it. With a width of 200 and a gap of 6, a first item of 120
        // leaves x at 126: one of 74 still fits, one of 80 wraps.
        if (x > x0 && x + w > largura)
            linha();
        // Only the returned point is rounded, for sharp edges; x keeps its fraction, so rounding
        // errors do not add up along a row.
        const QPointF p(std::round(x), std::round(y));
        x += w + vao;
        alturaLinha = std::max(alturaLinha, h);
        return p;
    }
    // The caller gives the size because it can differ from what the node would report, such as a
    // field that needs room for its error text.
    void por(Node* n, double w, double h)
    {
        raiz->addChild(n);
        n->setPos(lugar(w, h));
    }
};

// Closes the row in progress, then moves y directly instead of going through lugar(), so the row
// stays empty and the next item starts at the left edge under the title.
void titulo(Fluxo& f, const QString& t)
{
    f.linha();
    Rotulo* r = Texto::criar(t.toUpper(), 10, M::cor(M::OURO), QString::fromLatin1(M::INTER_700), Text::Left, 0, 1);
    f.raiz->addChild(r);
    Texto::em(r, f.x0, f.y);
    f.y += r->textHeight() + M::px(4);
}

void botoes(Fluxo& f, CapturaContexto& ctx)
{
    struct Tipo {
        Botao::Tipo tipo;
        const char* rotulo;
        const char* icone;
    };
    const Tipo tipos[] = {{Botao::Tipo::Ouro, "Jogar", "seta"},
                          {Botao::Tipo::Normal, "Entrar", ""},
                          {Botao::Tipo::Perigo, "Sair", ""},
                          {Botao::Tipo::Icone, "", "engrenagem"},
                          {Botao::Tipo::Link, "Ajuda", ""}};
    // The pressed buttons are all held at the same time, so each needs a pointer id of its own: 1
    // to 5, one for each type. The field's eye uses 90 and the list's drag 91, clear of these.
    int dedo = 1;
    for (const Tipo& t : tipos) {
        // One row for each type, its four states in the order of the section's title: 0 at rest, 1
        // held, 2 busy, 3 off.
        for (int estado = 0; estado < 4; ++estado) {
            auto* b = new Botao(t.tipo, QString::fromUtf8(t.rotulo), 0, 34,
                                QString::fromLatin1(t.icone), Botao::Lado::Direita, 13);
            const QPointF p = f.lugar(b->larguraPx(), b->altura());
            f.raiz->addChild(b);
            b->mover(p.x(), p.y());
            if (estado == 1) {
                // Held down by its own finger until the capture.
                QPointer<Botao> pb(b);
                Stage* palco = &ctx.palco;
                const int id = dedo++;
                // The centre is worked out when the action runs, since toStage() must see the
                // page's final offset and scale. No Up follows, which is what keeps the button
                // pressed. The stage pointer is copied and the button guarded, as the action runs
                // after this function has returned.
                f.depois->push_back([pb, palco, id] {
                    if (pb)
                        palco->pointer(PointerType::Down, pb->toStage(QPointF(pb->larguraPx() / 2.0, pb->altura() / 2.0)), id, true);
                });
            } else if (estado == 2) {
                b->setOcupado(true);
            } else if (estado == 3) {
                b->setLigado(false);
            }
        }
        f.linha();
    }
}

void campos(Fluxo& f, CapturaContexto& ctx)
{
    // The same unscaled number as this section's width in montarGaleria; change the two together.
    const double w = 200;
    auto* vazio = new Campo(w, QStringLiteral("Usuário"), QStringLiteral("usuario"));
    f.por(vazio, vazio->larguraCampo(), vazio->altura());
    auto* cheio = new Campo(w, QStringLiteral("Apelido"), QStringLiteral("estrela"), false, 14);
    cheio->setValor(QStringLiteral("Comandante"));
    f.por(cheio, cheio->larguraCampo(), cheio->altura());
    auto* oculta = new Campo(w, QStringLiteral("Senha"), QStringLiteral("cadeado"), true);
    oculta->setValor(QStringLiteral("tanque7"));
    f.por(oculta, oculta->larguraCampo(), oculta->altura());
    // A twin of the field before it, to show the same password hidden and revealed; the queued tap
    // below makes the difference.
    auto* aberta = new Campo(w, QStringLiteral("Senha"), QStringLiteral("cadeado"), true);
    aberta->setValor(QStringLiteral("tanque7"));
    f.por(aberta, aberta->larguraCampo(), aberta->altura());
    QPointer<Campo> pa(aberta);
    Stage* palco = &ctx.palco;
    f.depois->push_back([pa, palco] {
        if (!pa)
            return;
        // The point is in the eye's own coordinates: 20 units in and half way down the field. Down
        // and Up at one spot with one id make a tap.
        const QPointF olho = pa->olho()->toStage(QPointF(M::px(20), pa->altura() / 2.0));
        palco->pointer(PointerType::Down, olho, 90);
        palco->pointer(PointerType::Up, olho, 90);
    });
    auto* comErro = new Campo(w, QStringLiteral("E-mail"), QStringLiteral("email"));
    comErro->setValor(QStringLiteral("piloto@"));
    comErro->erro(QStringLiteral("Digite um e-mail válido, como nome@exemplo.com."));
    // Takes alturaTotal() where the other fields take altura(), so that the row leaves room for
    // the error message under the field.
    f.por(comErro, comErro->larguraCampo(), comErro->alturaTotal());
}

void icones(Fluxo& f)
{
    for (int tam : {16, 24}) {
        for (const QString& nome : Desenho::icones()) {
            const double px = M::px(tam);
            auto* caixa = new Shape;
            // The box is 10 units larger than the icon, which starts 5 in and so sits centred: a
            // 16 icon gets a box of 26.
            Desenho::caixa(*caixa, 0, 0, px + M::px(10), px + M::px(10), M::px(6), Qt::white, 0.04);
            // The size also picks the colour: 24 is above 20 and takes OURO, 16 takes TEXTO_2.
            Desenho::desenharIcone(*caixa, nome, M::px(5), M::px(5), px, M::cor(tam > 20 ? M::OURO : M::TEXTO_2));
            f.por(caixa, px + M::px(10), px + M::px(10));
        }
        f.linha();
    }
    // A rating of three out of five, drawn in one shape. The centres fall at 9, 29, 49, 69 and 89
    // before scaling, inside the 100 reserved for the row.
    auto* estrelas = new Shape;
    for (int i = 0; i < 5; ++i)
        Desenho::estrelaCheia(*estrelas, M::px(9) + i * M::px(20), M::px(10), M::px(8), M::cor(i < 3 ? M::OURO : M::APAGADO_2));
    f.por(estrelas, M::px(100), M::px(20));
}

void controles(Fluxo& f)
{
    Controle* c1 = Controles::caixinha(QStringLiteral("Lembrar a senha"), true);
    f.por(c1, c1->width(), c1->height());
    Controle* c2 = Controles::caixinha(QStringLiteral("Entrar sozinho"), false);
    f.por(c2, c2->width(), c2->height());
    Controle* k1 = Controles::chave(true);
    f.por(k1, M::px(48), M::px(44));
    Controle* k2 = Controles::chave(false);
    f.por(k2, M::px(48), M::px(44));
    const QStringList q = {QStringLiteral("Baixa"), QStringLiteral("Média"), QStringLiteral("Alta")};
    // The two samples choose the first and the last option, so the marker is seen at both ends.
    Controle* s1 = Controles::segmentos(q, 0, 190);
    f.por(s1, M::px(190), M::px(40));
    Controle* s2 = Controles::segmentos(q, 2, 190);
    f.por(s2, M::px(190), M::px(40));
}

// The width is fixed and the height is read from each finished box, because it depends on how the
// text wraps.
void mensagens(Fluxo& f)
{
    const double w = M::px(220);
    Node* ok = Controles::caixaMensagem(QStringLiteral("Conta criada! Entre com o seu usuário e a senha."), w, Controles::Mensagem::Ok);
    f.por(ok, w, ok->height());
    Node* aviso = Controles::caixaMensagem(QStringLiteral("A sua sessão expirou. Entre de novo."), w, Controles::Mensagem::Aviso);
    f.por(aviso, w, aviso->height());
    Node* erro = Controles::caixaMensagem(
        QStringLiteral("Não foi possível falar com o servidor. Verifique a sua conexão e tente de novo em instantes."), w);
    f.por(erro, w, erro->height());
}

void painelEFundos(Fluxo& f, CapturaContexto& ctx)
{
    auto* p = new Painel;
    const int pw = M::px(200), ph = M::px(112);
    // The 16 is the side padding, which is why the text and the button below are 168 wide: 200 - 2
    // * 16. A change to one needs the other.
    p->desenhar(pw, ph, M::px(16), M::px(14));
    Rotulo* t = Texto::criar(QStringLiteral("VORNAK"), 20, M::cor(M::OURO), QString::fromLatin1(M::CINZEL_900));
    p->miolo()->addChild(t);
    Texto::em(t, 0, 0);
    Rotulo* s = Texto::criar(QStringLiteral("Tanques por turnos"), 12, M::cor(M::TEXTO_2), QString(), Text::Left, 168);
    p->miolo()->addChild(s);
    Texto::em(s, 0, M::px(30));
    auto* b = new Botao(Botao::Tipo::Ouro, QStringLiteral("Jogar agora"), 168, 34, QString(), Botao::Lado::Direita, 13);
    p->miolo()->addChild(b);
    b->mover(0, M::px(56));
    b->brilharSozinho();
    f.por(p, pw, ph);

    const int fw = M::px(130), fh = M::px(90);
    const std::pair<Fundo::Estilo, const char*> estilos[] = {
        {Fundo::Estilo::Login, "login"}, {Fundo::Estilo::Inicio, "inicio"}, {Fundo::Estilo::Abertura, "abertura"}};
    for (const auto& [tipo, estilo] : estilos) {
        // The background is built first, then the rim and the label, so that both lie over it. The
        // mask on the frame cuts the background to the same rounded corners the rim follows.
        auto* moldura = new Node;
        auto* fundo = new Fundo(moldura);
        fundo->montar(fw, fh, tipo);
        fundo->ligar();
        QPainterPath recorte;
        recorte.addRoundedRect(0, 0, fw, fh, M::px(10), M::px(10));
        moldura->setMask(recorte);
        auto* aro = new Shape(moldura);
        Desenho::borda(*aro, 0, 0, fw, fh, M::px(10), M::linha(), M::cor(M::CARTAO_BORDA), 0.3);
        Rotulo* r = Texto::criar(QString::fromLatin1(estilo), 11, M::cor(M::TEXTO), QString::fromLatin1(M::INTER_600));
        moldura->addChild(r);
        Texto::em(r, M::px(8), M::px(6));
        f.por(moldura, fw, fh);
    }

    // Fourteen rows, 26 apart and 22 high, come to 13 * 26 + 22 = 360 units against a window of
    // 90, so there is plenty to scroll.
    auto* lista = new Node;
    for (int i = 0; i < 14; ++i) {
        auto* linha = new Shape(lista);
        Desenho::caixa(*linha, 0, 0, M::px(110), M::px(22), M::px(6), M::cor(M::LINHA), M::LINHA_ALFA);
        linha->setY(i * M::px(26));
        Rotulo* r = Texto::criar(QStringLiteral("Servidor %1").arg(i + 1), 12, M::cor(M::TEXTO_2), QString::fromLatin1(M::INTER_500));
        linha->addChild(r);
        Texto::em(r, M::px(10), (M::px(22) - r->textHeight()) / 2);
    }
    auto* rolagem = new Rolagem(lista, M::px(126), fh);
    f.por(rolagem, M::px(126), fh);
    // A drag late in the capture, so the content sits part-way and the bar shows.
    QPointer<Rolagem> alvo(rolagem);
    Stage* palco = &ctx.palco;
    const qint64 t0 = std::max<qint64>(0, 1700);
    // Seven events 30 ms apart, from 1700 to 1880: Down, five Moves, Up. The finger starts at 80%
    // of the window's height, 72 of 90, and climbs 22 units a step, 132 in all, ending above the
    // window's top edge.
    for (int i = 0; i <= 6; ++i) {
        // The place is worked out when each event fires, because the page is moved and scaled
        // after these are set. Everything is captured by value, since the locals are gone by then.
        ctx.relogio.after(t0 + i * 30, [alvo, palco, fh, i] {
            if (!alvo)
                return;
            const QPointF p = alvo->toStage(QPointF(M::px(60), fh * 0.8 - i * M::pxf(22)));
            palco->pointer(i == 0 ? PointerType::Down : i == 6 ? PointerType::Up : PointerType::Move, p, 91);
        });
    }
}

// One section: a title and its items flowed within `larguraDp`.
struct Bloco {
    // The same node as f.raiz, kept here so that the section can be placed once it is filled.
    Node* no;
    Fluxo f;
};

Bloco bloco(const QString& nome, double larguraDp, Acoes& depois)
{
    auto* no = new Node;
    // The values follow the order of Fluxo's members: node, actions, width in pixels, x0, x, y,
    // row height, gap. Reordering the members would silently change their meaning here.
    Bloco b{no, Fluxo{no, &depois, double(M::px(larguraDp)), 0, 0, 0, 0, double(M::px(6))}};
    titulo(b.f, nome);
    return b;
}

void montarGaleria(CapturaContexto& ctx)
{
    Node* raiz = ctx.palco.root();
    auto* pagina = new Node(raiz);
    QVector<Node*> blocos;
    // The flows keep this list's address, so it has to outlive the sections; it is emptied of work
    // at the end of this function.
    Acoes depois;
    {
        Bloco b = bloco(QStringLiteral("Botões: repouso, apertado, ocupado, desligado"), 450, depois);
        botoes(b.f, ctx);
        blocos << b.no;
    }
    {
        Bloco b = bloco(QStringLiteral("Campos"), 200, depois);
        campos(b.f, ctx);
        blocos << b.no;
    }
    {
        Bloco b = bloco(QStringLiteral("Ícones"), 330, depois);
        icones(b.f);
        blocos << b.no;
    }
    {
        Bloco b = bloco(QStringLiteral("Controles"), 200, depois);
        controles(b.f);
        blocos << b.no;
    }
    {
        Bloco b = bloco(QStringLiteral("Mensagens"), 220, depois);
        mensagens(b.f);
        blocos << b.no;
    }
    {
        Bloco b = bloco(QStringLiteral("Cartão, fundos e rolagem"), 560, depois);
        painelEFundos(b.f, ctx);
        blocos << b.no;
    }
    for (Node* b : blocos)
        pagina->addChild(b);
    // Blocks fill columns top to bottom; the page takes the largest scale
    // (at most 1) at which some column height lets everything fit.
    const double margem = M::px(10), vao = M::px(14);
    const double W = ctx.palco.width() - 2 * margem, H = ctx.palco.height() - 2 * margem;
    // `limite` is a column's height in the page's own pixels, before scaling. The function moves
    // the blocks each time it is called, so the last call decides the layout.
    auto arrumar = [&](double limite) {
        double x = 0, y = 0, coluna = 0, direita = 0, baixo = 0;
        for (Node* b : blocos) {
            // Bounds with the block's position taken out, so a block measures the same wherever
            // the previous try left it. They may not start at 0, which is why setPos subtracts
            // r.x() and r.y().
            const QRectF r = b->boundsInParent().translated(-b->pos());
            // A block taller than the limit stays in a column of its own; without y > 0 it would
            // leave an empty column before it.
            if (y > 0 && y + r.height() > limite) {
                x += coluna + vao;
                y = 0;
                coluna = 0;
            }
            b->setPos(std::round(x - r.x()), std::round(y - r.y()));
            y += r.height() + vao;
            coluna = std::max(coluna, r.width());
            direita = std::max(direita, x + r.width());
            // y already includes the gap after the block, which does not count towards the page's
            // height.
            baixo = std::max(baixo, y - vao);
        }
        return QSizeF(direita, baixo);
    };
    bool inteira = false;
    for (const QString& arg : ctx.argumentos)
        inteira = inteira || arg == QLatin1String("escala=1");
    double k = 1;
    // Goes down from 1 in steps of 0.01, so the first fit is the largest. A smaller scale allows
    // taller columns: with H at 700, k = 0.5 gives 1400. The height is tested too, as a single
    // block may exceed the limit. If nothing fits by about 0.2, the last layout tried stays;
    // escala=1 stops at the first pass.
    for (; k > 0.2; k -= 0.01) {
        const QSizeF t = arrumar(H / k);
        if (inteira || (t.width() * k <= W && t.height() * k <= H))
            break;
    }
    if (inteira)
        k = 1;
    pagina->setPos(margem, margem);
    pagina->setScaleXY(k, k);
    // Presses and drags go in once everything sits where it is shown.
    for (auto& fn : depois)
        fn();
}
}  // namespace

void registrarCapturasUi(Capturas& c)
{
    c.adicionar(QStringLiteral("galeria"), QStringLiteral("UI toolkit gallery"), montarGaleria);
}
