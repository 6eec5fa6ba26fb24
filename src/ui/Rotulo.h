#pragma once
#include "runtime/Node.h"
#include "runtime/Text.h"

// A text label with a 2 px inner margin between its box and its text, as
// layout code expects. One line: the box follows the text to the right.
// Wrapped: the box keeps its width and grows downwards.
class Rotulo : public Node {
    Q_OBJECT
public:
    static constexpr double MARGEM = 2;
    explicit Rotulo(Node* parent = nullptr);

    Text* texto() const { return texto_; }
    void setText(const QString& t);
    QString text() const { return texto_->text(); }
    void setLarguraCaixa(double px);  // 0: one line
    double larguraCaixa() const;
    double alturaCaixa() const;
    double textWidth() const { return texto_->textWidth(); }
    double textHeight() const { return texto_->textHeight(); }
    int lineCount() const { return texto_->lineCount(); }
    QColor cor() const { return texto_->color(); }

protected:
    QRectF contentRect() const override;

private:
    Text* texto_;
    double largura_ = 0;
};
