#pragma once
#include "runtime/Shape.h"
#include "runtime/Text.h"
#include <QPointer>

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

// A balloon's markup read: its plain text and the stretches in the colour
// classes red, blue and green.
struct Marcado {
    QString plano;
    QVector<Text::ColorRun> cores;
};
// <p>, <font>, <span class="red">...: the tags go, line breaks and the
// classes' colours stay (nested elements inherit their parent's).
Marcado ler(const QString& s);

// The text without its markup, line breaks kept.
QString limpar(QString s);

// The NPC balloon narrows for short lines: L = the longest line + 2.
double larguraNpc(const QString& plano);

Text* campo(Node* pai, double px, bool negrito, Text::Align alinhamento, double entrelinha, double largura);

Shape* borda(Node* pai, const QRectF& r);

// The boss balloon's typing over a real text field `campo`: a copy of it
// (the "image") uncovered character by character.
class Digitacao {
public:
    enum class Passo { Digitou, Terminou };

    void ligar(Node* pai, Text* campo);
    // A new text: the image shows it with nothing uncovered yet.
    void comecar(const QString& plano, const QVector<Text::ColorRun>& cores = {});
    // One tick; `som` says whether this tick plays the typing sound.
    Passo passo(bool* som);
    // The real text shown, the image and its mask gone.
    void mostrarTudo();
    int contagem() const { return contagem_; }
    int comprimento() const { return int(plano_.size()); }
    bool imagemVisivel() const { return imagem_ && imagem_->isVisible(); }

private:
    static QPainterPath retangulo(const QRectF& r);
    QPointer<Text> campo_;
    QPointer<Text> imagem_;
    QString plano_;
    int contagem_ = 0;
    int ticks_ = 0;
};
}  // namespace Balao
