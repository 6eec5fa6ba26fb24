/*
 * Lays text out in a QTextDocument and paints it as a stage node. Each setter stores its value and
 * calls refazer(), which rebuilds the document and then the box caixa_ that contentRect() answers
 * and paint() clips to. The line and size queries read the layout of that last rebuild, so they
 * are current right after a setter.
 */
#include "RotuloPasse.h"
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextOption>

RotuloPasse::RotuloPasse(Node* parent) : Node(parent), doc_(std::make_unique<QTextDocument>())
{
    // Qt does not call paint() on an item that has this flag set.
    setFlag(ItemHasNoContents, false);
    setInteractive(false);
    setChildrenInteractive(false);
    // A margin would shift the text inside the box and add to its measured size.
    doc_->setDocumentMargin(0);
    doc_->setUndoRedoEnabled(false);
    refazer();
}

void RotuloPasse::setTexto(const QString& texto, bool html)
{
    texto_ = texto;
    html_ = html;
    refazer();
}

void RotuloPasse::setFonte(const QFont& fonte)
{
    fonte_ = fonte;
    refazer();
}

void RotuloPasse::setCor(QColor cor)
{
    cor_ = cor;
    refazer();
}

void RotuloPasse::setAlinha(Alinha a)
{
    alinha_ = a;
    refazer();
}

void RotuloPasse::setMultilinha(bool on)
{
    multilinha_ = on;
    refazer();
}

void RotuloPasse::setLargura(double largura)
{
    largura_ = qMax(0.0, largura);
    refazer();
}

void RotuloPasse::setAlturaFixa(double altura)
{
    alturaFixa_ = qMax(0.0, altura);
    refazer();
}

void RotuloPasse::refazer()
{
    contentChanged();
    doc_->setDefaultFont(fonte_);
    QTextOption opt;
    opt.setAlignment(alinha_ == Centro ? Qt::AlignHCenter : alinha_ == Direita ? Qt::AlignRight : Qt::AlignLeft);
    opt.setWrapMode(multilinha_ ? QTextOption::WordWrap : QTextOption::NoWrap);
    doc_->setDefaultTextOption(opt);
    doc_->setDefaultStyleSheet(QStringLiteral("body { color: %1; }").arg(cor_.name()));
    // The text's colour comes from the palette of the paint context; a
    // plain text never reads markup, even when it looks like some.
    QString corpo = texto_;
    if (html_)
        doc_->setHtml(corpo);
    else
        doc_->setPlainText(corpo);
    // Without a wrap the line still gets the fixed width to align within.
    if (largura_ > 0 && (multilinha_ || alinha_ != Esquerda)) {
        doc_->setTextWidth(largura_);
    } else {
        doc_->setTextWidth(-1);
        // Wrapped text without a width takes its longest line as the width, so its own line breaks
        // stay and shorter lines can still be aligned.
        if (multilinha_ && largura_ <= 0)
            doc_->setTextWidth(doc_->idealWidth());
    }
    const QSizeF natural = doc_->size();
    const double w = largura_ > 0 ? largura_ : doc_->idealWidth();
    double h = natural.height();
    // The fixed height holds for one-line labels of fixed width; the others take the height of the
    // laid out text.
    if (largura_ > 0 && !multilinha_ && alturaFixa_ > 0)
        h = alturaFixa_;
    caixa_ = QRectF(0, 0, w, h);
    update();
}

int RotuloPasse::linhas() const
{
    int n = 0;
    // A block without laid out lines counts as one line, as it does in fimDaLinha(), so both
    // number lines alike.
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next())
        n += b.layout() ? qMax(1, b.layout()->lineCount()) : 1;
    return n;
}

int RotuloPasse::fimDaLinha(int n) const
{
    int contadas = 0;
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
        QTextLayout* l = b.layout();
        const int nl = l ? l->lineCount() : 0;
        if (nl == 0) {
            if (++contadas == n)
                return b.position() + b.length() - 1;
            continue;
        }
        for (int i = 0; i < nl; ++i) {
            if (++contadas == n) {
                const QTextLine linha = l->lineAt(i);
                return b.position() + linha.textStart() + linha.textLength();
            }
        }
    }
    // Reached when n is below 1 or past the last line. The count includes the closing paragraph
    // mark, so it is one more than the length of textoVisivel().
    return doc_->characterCount();
}

QString RotuloPasse::textoVisivel() const { return doc_->toPlainText(); }

double RotuloPasse::larguraTexto() const { return doc_->idealWidth(); }

double RotuloPasse::alturaTexto() const { return doc_->size().height(); }

QRectF RotuloPasse::contentRect() const { return caixa_; }

void RotuloPasse::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    // Glyphs may overhang the box by two units; a one-line text longer than its box is cut beyond
    // that.
    painter->setClipRect(caixa_.adjusted(-2, -2, 2, 2), Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, cor_);
    ctx.clip = caixa_.adjusted(-2, -2, 2, 2);
    doc_->documentLayout()->draw(painter, ctx);
    painter->restore();
}
