/*
 * Turns simple descriptions into drawing commands on a Shape: rounded boxes, rings, gradients,
 * arcs, stars and line icons. An icon is a name in a table mapped to a function that draws on a
 * 24-unit grid through Grade, so desenharIcone only has to choose the origin, scale and stroke
 * before running it. Fill and line settings persist on the Shape, which is why the filling helpers
 * switch the line off first and close their fill at the end. The helpers append to what is already
 * drawn; clearing the shape is up to the caller.
 */
#include "ui/Desenho.h"
#include "base/Medidas.h"
#include "runtime/Shape.h"
#include <QPainterPath>
#include <cmath>
#include <functional>
#include <map>

namespace {
double rad(double graus) { return graus * M_PI / 180.0; }

// Draws on the 24-unit grid: every coordinate goes through `p`.
struct Grade {
    Shape& g;
    // x0, y0 is the pixel position of grid point (0, 0) and k the pixels per grid unit: for a
    // 48-pixel icon k is 2, so (12, 5) lands 24 right of and 10 below the origin.
    double x0, y0, k;
    QPointF p(double x, double y) const { return {x0 + x * k, y0 + y * k}; }
    void mover(double x, double y) { const QPointF q = p(x, y); g.moveTo(q.x(), q.y()); }
    void reta(double x, double y) { const QPointF q = p(x, y); g.lineTo(q.x(), q.y()); }
    void curva(double cx, double cy, double x, double y)
    {
        const QPointF c = p(cx, cy), q = p(x, y);
        g.curveTo(c.x(), c.y(), q.x(), q.y());
    }
    // The first point moves the pen and the rest draw, so each call starts a separate stroke; a
    // closed outline has to repeat its first point at the end.
    void linha(std::initializer_list<QPointF> pts)
    {
        bool primeiro = true;
        for (const QPointF& q : pts) {
            if (primeiro)
                mover(q.x(), q.y());
            else
                reta(q.x(), q.y());
            primeiro = false;
        }
    }
    void circulo(double cx, double cy, double r) { const QPointF c = p(cx, cy); g.drawCircle(c.x(), c.y(), r * k); }
    void retangulo(double x, double y, double w, double h, double r)
    {
        const QPointF a = p(x, y);
        g.drawRoundRect(a.x(), a.y(), w * k, h * k, r * k);
    }
    void elipse(double cx, double cy, double rx, double ry)
    {
        // drawEllipse wants a corner and a size, so centre and radii are converted: centre (12,
        // 12) with radii 4.5 and 10 becomes a 9 by 20 box at (7.5, 2).
        const QPointF a = p(cx - rx, cy - ry);
        g.drawEllipse(a.x(), a.y(), 2 * rx * k, 2 * ry * k);
    }
    void arco(double cx, double cy, double r, double a, double b, bool continua)
    {
        // Only centre and radius are scaled; angles are the same on the grid and in pixels.
        const QPointF c = p(cx, cy);
        Desenho::arco(g, c.x(), c.y(), r * k, a, b, continua);
    }
};

void alto_falante(Grade& d)
{
    d.linha({{11, 5}, {6, 9}, {2.5, 9}, {2.5, 15}, {6, 15}, {11, 19}, {11, 5}});
}

void olho(Grade& d)
{
    // Four curves run clockwise from the left corner over the top to the right corner and back
    // underneath, ending where they began.
    d.mover(1.5, 12);
    d.curva(6, 4.5, 12, 4.5);
    d.curva(18, 4.5, 22.5, 12);
    d.curva(18, 19.5, 12, 19.5);
    d.curva(6, 19.5, 1.5, 12);
    d.circulo(12, 12, 3);
}

using Traco = std::function<void(Grade&)>;

const std::map<QString, Traco>& tabela()
{
    // Built on the first call and kept for the program's lifetime, so references and iterators
    // into it stay valid. The map orders the names, which also fixes the order icones() returns.
    static const std::map<QString, Traco> t = {
        {"usuario", [](Grade& d) {
             d.circulo(12, 8, 4);
             d.mover(4, 21);
             d.reta(4, 19.5);
             d.curva(4, 15, 8.5, 15);
             d.reta(15.5, 15);
             d.curva(20, 15, 20, 19.5);
             d.reta(20, 21);
         }},
        {"cadeado", [](Grade& d) {
             d.retangulo(4, 11, 16, 10, 2);
             d.mover(8, 11);
             d.reta(8, 7.5);
             // y grows downwards, so 180 to 360 degrees passes over the top. The arc continues the
             // line from (8, 7.5) and ends at (16, 7.5), where the next line goes down to the
             // body.
             d.arco(12, 7.5, 4, 180, 360, true);
             d.reta(16, 11);
         }},
        {"email", [](Grade& d) {
             d.retangulo(2.5, 5, 19, 14, 2);
             d.linha({{3.5, 7}, {12, 13}, {20.5, 7}});
         }},
        {"olho", olho},
        {"olhoFechado", [](Grade& d) {
             olho(d);
             d.linha({{3, 3}, {21, 21}});
         }},
        {"engrenagem", [](Grade& d) {
             d.circulo(12, 12, 3.2);
             // Eight teeth, 45 degrees apart, from the 7.2 circle drawn below out to 9.6; the
             // first runs from (19.2, 12) to (21.6, 12).
             for (int i = 0; i < 8; ++i) {
                 const double a = rad(45.0 * i);
                 d.linha({{12 + 7.2 * std::cos(a), 12 + 7.2 * std::sin(a)}, {12 + 9.6 * std::cos(a), 12 + 9.6 * std::sin(a)}});
             }
             d.circulo(12, 12, 7.2);
         }},
        {"seta", [](Grade& d) {
             d.linha({{5, 12}, {19, 12}});
             d.linha({{13, 6}, {19, 12}, {13, 18}});
         }},
        {"voltar", [](Grade& d) {
             d.linha({{19, 12}, {5, 12}});
             d.linha({{11, 6}, {5, 12}, {11, 18}});
         }},
        {"check", [](Grade& d) { d.linha({{20, 6}, {9, 17}, {4, 12}}); }},
        {"globo", [](Grade& d) {
             d.circulo(12, 12, 10);
             d.linha({{2, 12}, {22, 12}});
             d.elipse(12, 12, 4.5, 10);
         }},
        {"sair", [](Grade& d) {
             d.mover(9, 21);
             d.reta(5, 21);
             d.curva(3, 21, 3, 19);
             d.reta(3, 5);
             d.curva(3, 3, 5, 3);
             d.reta(9, 3);
             d.linha({{16, 17}, {21, 12}, {16, 7}});
             d.linha({{21, 12}, {9, 12}});
         }},
        {"som", [](Grade& d) {
             alto_falante(d);
             d.arco(12, 12, 7, -45, 45, false);
             d.arco(12, 12, 3.8, -50, 50, false);
         }},
        {"mudo", [](Grade& d) {
             alto_falante(d);
             d.linha({{16, 9}, {22, 15}});
             d.linha({{22, 9}, {16, 15}});
         }},
        {"mais", [](Grade& d) {
             d.linha({{12, 5}, {12, 19}});
             d.linha({{5, 12}, {19, 12}});
         }},
        {"x", [](Grade& d) {
             d.linha({{6, 6}, {18, 18}});
             d.linha({{18, 6}, {6, 18}});
         }},
        {"alerta", [](Grade& d) {
             d.circulo(12, 12, 10);
             d.linha({{12, 7.5}, {12, 13}});
             d.linha({{12, 16.5}, {12, 16.6}});
         }},
        {"raio", [](Grade& d) {
             d.linha({{13, 2}, {3, 14}, {12, 14}, {11, 22}, {21, 10}, {12, 10}, {13, 2}});
         }},
        {"atualizar", [](Grade& d) {
             // Sweeps 300 degrees clockwise from the upper right to the upper left, leaving a gap
             // at the top; at one curve per 45 degrees this takes 7 curves.
             d.arco(12, 12, 8, -60, 240, false);
             d.linha({{20.5, 4}, {20.5, 9.2}, {15.4, 9.2}});
         }},
        {"baixo", [](Grade& d) { d.linha({{6, 9}, {12, 15}, {18, 9}}); }},
        {"estrela", [](Grade& d) {
             for (int i = 0; i <= 10; ++i) {
                 // Eleven points for ten corners: i % 10 gives the last one exactly the first
                 // one's angle, so the outline closes without a rounding gap.
                 const double a = rad(-90 + 36.0 * (i % 10));
                 const double r = (i % 2 == 0) ? 10 : 4.2;
                 // The centre sits half a unit low because a star reaches less far down than up:
                 // it spans about 2.5 to 20.6 on the grid.
                 const double x = 12 + r * std::cos(a), y = 12.5 + r * std::sin(a);
                 if (i == 0)
                     d.mover(x, y);
                 else
                     d.reta(x, y);
             }
         }},
        {"monitor", [](Grade& d) {
             d.retangulo(2.5, 4, 19, 13, 1.5);
             d.linha({{8, 21}, {16, 21}});
             d.linha({{12, 17}, {12, 21}});
         }},
    };
    return t;
}

QGradientStops paradas(const QVector<QColor>& cores, const QVector<double>& alfas, const QVector<double>& pos)
{
    QGradientStops s;
    for (int i = 0; i < cores.size(); ++i) {
        QColor c = cores[i];
        // The alpha given here replaces the colour's own; a colour without an entry in alfas is
        // opaque.
        c.setAlphaF(float(qBound(0.0, i < alfas.size() ? alfas[i] : 1.0, 1.0)));
        // Positions missing from pos are spread evenly, so three colours get 0, 127.5 and 255. The
        // qMax avoids dividing by zero when there is a single colour.
        s.append({qBound(0.0, (i < pos.size() ? pos[i] : 255.0 * i / qMax(1, int(cores.size()) - 1)) / 255.0, 1.0), c});
    }
    return s;
}
}  // namespace

void Desenho::caixa(Shape& g, double x, double y, double w, double h, double raio, QColor cor, double alfa)
{
    g.noLine();
    g.beginFill(cor, alfa);
    g.drawRoundRect(x, y, w, h, raio);
    g.endFill();
}

// The ring is a filled area between two outlines, not a stroke, so it lies wholly inside the
// rectangle instead of straddling its edge. The odd-even rule leaves the inner outline empty.
void Desenho::borda(Shape& g, double x, double y, double w, double h, double raio, double esp, QColor cor,
                    double alfa)
{
    QPainterPath p;
    p.setFillRule(Qt::OddEvenFill);
    p.addRoundedRect(x, y, w, h, qBound(0.0, raio, w / 2), qBound(0.0, raio, h / 2));
    const double iw = w - 2 * esp, ih = h - 2 * esp;
    // When the ring is at least half as thick as the box there is no inside left, and the whole
    // box is filled: a width of 20 with esp 10 gives iw 0.
    if (iw > 0 && ih > 0) {
        // The inner radius shrinks by the thickness so the ring stays even around the corners: 5
        // with a thickness of 1.5 gives 3.5.
        const double ri = std::max(0.0, raio - esp);
        if (ri > 0)
            p.addRoundedRect(x + esp, y + esp, iw, ih, qMin(ri, iw / 2), qMin(ri, ih / 2));
        else
            p.addRect(x + esp, y + esp, iw, ih);
    }
    g.noLine();
    g.beginFill(cor, alfa);
    g.drawPath(p);
    g.endFill();
}

void Desenho::caixaDegrade(Shape& g, double x, double y, double w, double h, double raio, const QVector<QColor>& cores,
                           const QVector<double>& alfas, const QVector<double>& pos, double angulo)
{
    const double a = rad(angulo);
    const QPointF c(x + w / 2, y + h / 2);
    // Half the box's extent along the gradient direction, so the end colours fall on its outermost
    // edges or corners. At 90 degrees this is h / 2; at 45 degrees a 100 by 40 box gives (50 + 20)
    // * 0.707, about 49.5.
    const double meio = std::fabs(w / 2 * std::cos(a)) + std::fabs(h / 2 * std::sin(a));
    const QPointF d(std::cos(a) * meio, std::sin(a) * meio);
    g.noLine();
    g.beginGradientFill(Gradient::linear(c - d, c + d, paradas(cores, alfas, pos)));
    g.drawRoundRect(x, y, w, h, raio);
    g.endFill();
}

void Desenho::fioOuro(Shape& g, double x, double y, double w, double alfa)
{
    const QColor ouro = Medidas::cor(Medidas::OURO);
    g.noLine();
    // All three stops share one colour and only the alpha changes, so the line fades out at both
    // ends without shifting in hue.
    g.beginGradientFill(Gradient::linear({x, y}, {x + w, y}, paradas({ouro, ouro, ouro}, {0, alfa, 0}, {0, 128, 255})));
    g.drawRect(x, y, w, Medidas::linha(1));
    g.endFill();
}

bool Desenho::temIcone(const QString& nome) { return tabela().count(nome) > 0; }

QStringList Desenho::icones()
{
    QStringList out;
    for (const auto& [nome, fn] : tabela())
        out << nome;
    return out;
}

// The result has no parent. An unknown name still returns a shape, only an empty one.
Shape* Desenho::icone(const QString& nome, double tamPx, QColor cor, double espessura)
{
    auto* s = new Shape;
    s->setInteractive(false);
    desenharIcone(*s, nome, 0, 0, tamPx, cor, espessura);
    return s;
}

void Desenho::desenharIcone(Shape& g, const QString& nome, double x0, double y0, double tamPx, QColor cor,
                            double espessura)
{
    auto it = tabela().find(nome);
    // Written as a negation so that a NaN size is rejected along with zero and negative ones.
    if (it == tabela().end() || !(tamPx > 0))
        return;
    const double k = tamPx / 24.0;
    // The stroke scales with the icon but never drops below one pixel: 1.7 gives about 1.2 at 17
    // pixels, while at 12 pixels the result of 0.85 is raised to 1.
    const double esp = std::max(1.0, espessura * k);
    // Whole-pixel origin; odd pixel widths sit on pixel centres so they stay crisp.
    double ox = std::round(x0), oy = std::round(y0);
    // A stroke of 1.2 rounds to 1, which is odd and within 0.25, so the origin moves by half a
    // pixel; a stroke of 1.7 rounds to 2 and stays put.
    if (int(std::round(esp)) % 2 == 1 && std::fabs(esp - std::round(esp)) < 0.25) {
        ox += 0.5;
        oy += 0.5;
    }
    // Closes a fill left open by earlier drawing, which would otherwise colour the inside of the
    // icon's strokes.
    g.endFill();
    g.lineStyle(esp, cor, 1);
    Grade d{g, ox, oy, k};
    it->second(d);
    g.noLine();
}

void Desenho::estrelaCheia(Shape& g, double cx, double cy, double r, QColor cor, double alfa)
{
    g.noLine();
    g.beginFill(cor, alfa);
    for (int i = 0; i <= 10; ++i) {
        const double a = rad(-90 + 36.0 * i);
        // Even points are the tips and odd ones the notches between them, so a star of radius 10
        // has its notches at 4.5.
        const double rr = (i % 2 == 0) ? r : 0.45 * r;
        if (i == 0)
            g.moveTo(cx + rr * std::cos(a), cy + rr * std::sin(a));
        else
            g.lineTo(cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    g.endFill();
}

// Draws a faint full ring with a 108-degree arc over it, built from four curves of 27 degrees.
// Nothing moves here; the caller has to turn the shape.
Shape* Desenho::girador(double raioPx, QColor cor, QColor fundo, double esp)
{
    auto* s = new Shape;
    s->setInteractive(false);
    s->lineStyle(esp, fundo, 0.25);
    s->drawCircle(0, 0, raioPx);
    s->lineStyle(esp, cor, 1);
    arco(*s, 0, 0, raioPx, -90, 18, false, 4);
    s->noLine();
    return s;
}

void Desenho::arco(Shape& g, double cx, double cy, double r, double a, double b, bool continua, int n)
{
    // The minimum of one curve keeps the division below valid when a equals b.
    if (n <= 0)
        n = std::max(1, int(std::ceil(std::fabs(b - a) / 45.0)));
    const double passo = (b - a) / n;
    // Each curve's control point lies where the tangents at its two ends cross, which is further
    // out than r: for 45-degree steps and r 8 it is 8 / cos(22.5), about 8.66. This needs steps
    // well under 180 degrees, so a caller passing its own n must choose it large enough. A
    // negative sweep works too, as the cosine ignores the sign.
    const double rc = r / std::cos(rad(passo / 2));
    const QPointF p0(cx + r * std::cos(rad(a)), cy + r * std::sin(rad(a)));
    // Joining draws a line from the current point to the arc's start; otherwise the arc begins a
    // stroke of its own.
    if (continua)
        g.lineTo(p0.x(), p0.y());
    else
        g.moveTo(p0.x(), p0.y());
    for (int j = 0; j < n; ++j) {
        // Angles are computed from a each time, not summed up, so errors do not build up over many
        // curves.
        const double fim = rad(a + passo * (j + 1));
        const double meio = rad(a + passo * (j + 0.5));
        g.curveTo(cx + rc * std::cos(meio), cy + rc * std::sin(meio), cx + r * std::cos(fim), cy + r * std::sin(fim));
    }
}
