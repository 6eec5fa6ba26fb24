#pragma once
#include "runtime/Shape.h"
#include "runtime/Text.h"
#include <QPointer>
#include <QRegularExpression>

// The speech balloons' text, shared by the game's balloons and the app's:
// the plain form of a balloon's markup, the NPC balloon's width and the
// boss balloon's typing (the text drawn a second time under a mask that
// grows a character at a time, the real text shown once typing ends).
namespace Balao {
constexpr double MAX_LARGURA = 140;  // maxTxtWidth
constexpr int TYPEINTERVAL = 30;     // ms a character
constexpr int SONS_DIGITANDO = 15;   // ticks that play the typing sound
constexpr QRgb TINTA = 0x2A1A08;
constexpr QRgb BORDA = 0xFFCC11;

// The text without its markup (<p>, <font>, <span class="red">...), line breaks kept.
inline QString limpar(QString s)
{
    s.replace(QRegularExpression(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption),
              QStringLiteral("\n"));
    s.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    return s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// The NPC balloon narrows for short lines: L = the longest line + 2.
inline double larguraNpc(const QString& plano)
{
    int maior = 0;
    for (const QString& l : plano.split(QLatin1Char('\n')))
        maior = qMax(maior, int(l.size()));
    const int L = maior + 2;
    return L < 8 ? L * 17.0 : MAX_LARGURA;
}

inline Text* campo(Node* pai, double px, bool negrito, Text::Align alinhamento, double entrelinha, double largura)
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

inline Shape* borda(Node* pai, const QRectF& r)
{
    auto* s = new Shape(pai);
    s->lineStyle(1, QColor(BORDA));
    s->drawRect(r.x(), r.y(), r.width(), r.height());
    s->setInteractive(false);
    return s;
}

// The boss balloon's typing over a real text field `campo`: a copy of it
// (the "image") uncovered character by character.
class Digitacao {
public:
    enum class Passo { Digitou, Terminou };

    void ligar(Node* pai, Text* campo)
    {
        campo_ = campo;
        imagem_ = Balao::campo(pai, campo->size(), true, Text::Left, 3, MAX_LARGURA);
        imagem_->setVisible(false);
    }
    // A new text: the image shows it with nothing uncovered yet.
    void comecar(const QString& plano)
    {
        plano_ = plano;
        contagem_ = 0;
        ticks_ = 0;
        if (!campo_ || !imagem_)
            return;
        imagem_->setText(plano);
        imagem_->setPos(campo_->pos());
        imagem_->setMask(retangulo(QRectF(0, -4, 0.01, 0.01)));
        imagem_->setVisible(true);
        campo_->setVisible(false);
    }
    // One tick; `som` says whether this tick plays the typing sound.
    Passo passo(bool* som)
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
            m.addRect(QRectF(-2, p.line.y(), p.endX + 2, p.line.height()));
            imagem_->setMask(m.simplified());
        }
        ++contagem_;
        return Passo::Digitou;
    }
    // The real text shown, the image and its mask gone.
    void mostrarTudo()
    {
        if (imagem_) {
            imagem_->setMask(QPainterPath());
            imagem_->setVisible(false);
        }
        if (campo_)
            campo_->setVisible(true);
    }
    int contagem() const { return contagem_; }
    int comprimento() const { return int(plano_.size()); }
    bool imagemVisivel() const { return imagem_ && imagem_->isVisible(); }

private:
    static QPainterPath retangulo(const QRectF& r)
    {
        QPainterPath p;
        p.addRect(r);
        return p;
    }
    QPointer<Text> campo_;
    QPointer<Text> imagem_;
    QString plano_;
    int contagem_ = 0;
    int ticks_ = 0;
};
}  // namespace Balao
