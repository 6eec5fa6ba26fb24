// The room classes the game and the app's injection module share: the
// treasure box button, the speech balloons and the results view.
#include "sdk/sala/Balao.h"
#include <QRegularExpression>

namespace Balao {

namespace {
// Returns the colour named by a tag's class attribute, quoted or not and in any letter case. An
// invalid colour means that the tag names none of the three, and ler() relies on that to inherit.
QColor corDaClasse(const QString& etiqueta)
{
    static const QRegularExpression classe(QStringLiteral("class\\s*=\\s*['\"]?(red|blue|green)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString nome = classe.match(etiqueta).captured(1).toLower();
    if (nome == QLatin1String("red"))
        return QColor(0xFF0000);
    if (nome == QLatin1String("blue"))
        return QColor(0x0000FF);
    if (nome == QLatin1String("green"))
        return QColor(0x00FF00);
    return QColor();
}
}  // namespace

// Splits markup into plain text and colour runs whose offsets count in the plain text. For "a<b
// class='red'>bc</b>" the text is "abc" and the one run starts at 1, is 2 long and red.
Marcado ler(const QString& s)
{
    static const QRegularExpression etiqueta(QStringLiteral("<[^>]*>"));
    Marcado m;
    QVector<QColor> pilha;  // the colour each open element gives its text
    auto juntar = [&m, &pilha](QString trecho) {
        trecho.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        // The ampersand is decoded last, so that "&amp;lt;" becomes the literal "&lt;" and is not
        // decoded twice.
        trecho.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        const QColor cor = pilha.isEmpty() ? QColor() : pilha.last();
        if (cor.isValid() && !trecho.isEmpty())
            m.cores.append({int(m.plano.size()), int(trecho.size()), cor});
        m.plano += trecho;
    };
    int em = 0;
    for (auto it = etiqueta.globalMatch(s); it.hasNext();) {
        const QRegularExpressionMatch t = it.next();
        juntar(s.mid(em, t.capturedStart() - em));
        em = t.capturedEnd();
        const QString e = t.captured().mid(1, t.capturedLength() - 2).trimmed();
        // The character after "br" must not be a letter, so "br/" breaks the line but a longer tag
        // name does not.
        if (e.startsWith(QLatin1String("br"), Qt::CaseInsensitive) && (e.size() == 2 || !e.at(2).isLetter())) {
            m.plano += QLatin1Char('\n');
        } else if (e.startsWith(QLatin1Char('/'))) {
            // Closing tags are not matched by name; each one drops the innermost open element, and
            // a surplus one is ignored.
            if (!pilha.isEmpty())
                pilha.removeLast();
        } else if (!e.endsWith(QLatin1Char('/'))) {
            const QColor propria = corDaClasse(e);
            // An entry is pushed even without a colour of its own, so that its closing tag removes
            // this entry and not its parent's.
            pilha.append(propria.isValid() ? propria : pilha.isEmpty() ? QColor() : pilha.last());
        }
    }
    juntar(s.mid(em));
    return m;
}

QString limpar(QString s) { return ler(s).plano; }

double larguraNpc(const QString& plano)
{
    int maior = 0;
    for (const QString& l : plano.split(QLatin1Char('\n')))
        maior = qMax(maior, int(l.size()));
    // The width follows the longest line plus two: 5 characters give 7 * 17 = 119, while 6 or more
    // give the full width.
    const int L = maior + 2;
    return L < 8 ? L * 17.0 : MAX_LARGURA;
}

Text* campo(Node* pai, double px, bool negrito, Text::Align alinhamento, double entrelinha, double largura)
{
    auto* t = new Text(pai);
    t->setFont(QString::fromLatin1(negrito ? "VK Inter 700" : "VK Inter 600"), px);
    t->setColor(QColor(TINTA));
    t->setAlign(alinhamento);
    t->setLineSpacing(entrelinha);
    t->setWrapWidth(largura);
    t->setInteractive(false);
    return t;
}

Shape* borda(Node* pai, const QRectF& r)
{
    auto* s = new Shape(pai);
    s->lineStyle(1, QColor(BORDA));
    s->drawRect(r.x(), r.y(), r.width(), r.height());
    s->setInteractive(false);
    return s;
}

void Digitacao::ligar(Node* pai, Text* campo)
{
    campo_ = campo;
    imagem_ = Balao::campo(pai, campo->size(), true, Text::Left, 3, MAX_LARGURA);
    imagem_->setVisible(false);
}

void Digitacao::comecar(const QString& plano, const QVector<Text::ColorRun>& cores)
{
    plano_ = plano;
    contagem_ = 0;
    ticks_ = 0;
    if (!campo_ || !imagem_)
        return;
    imagem_->setText(plano);
    imagem_->setColorRuns(cores);
    imagem_->setPos(campo_->pos());
    // A tiny rectangle above the text hides all of it. An empty path would not do, since
    // mostrarTudo() uses one to lift the mask.
    imagem_->setMask(retangulo(QRectF(0, -4, 0.01, 0.01)));
    imagem_->setVisible(true);
    campo_->setVisible(false);
}

// Reveals one more character per call by widening the mask over text that is already laid out, so
// words do not jump between lines while typing. The sound flag is true for the first
// SONS_DIGITANDO calls after comecar(). Empty text reports the end at once.
Digitacao::Passo Digitacao::passo(bool* som)
{
    *som = ticks_++ < SONS_DIGITANDO;
    if (contagem_ >= plano_.size()) {
        contagem_ = qMax(0, int(plano_.size()) - 1);
        return Passo::Terminou;
    }
    if (imagem_) {
        const Text::Place p = imagem_->placeOf(contagem_);
        QPainterPath m;
        m.addRect(QRectF(-2, -4, MAX_LARGURA + 4, p.line.y() + 4));  // every line above
        // The current line is uncovered only up to the right edge of the character just reached.
        m.addRect(QRectF(-2, p.line.y(), p.endX + 2, p.line.height()));
        imagem_->setMask(m.simplified());
    }
    ++contagem_;
    return Passo::Digitou;
}

void Digitacao::mostrarTudo()
{
    if (imagem_) {
        imagem_->setMask(QPainterPath());
        imagem_->setVisible(false);
    }
    if (campo_)
        campo_->setVisible(true);
}

QPainterPath Digitacao::retangulo(const QRectF& r)
{
    QPainterPath p;
    p.addRect(r);
    return p;
}
}  // namespace Balao
