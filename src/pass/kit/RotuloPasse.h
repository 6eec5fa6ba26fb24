#pragma once
#include "runtime/Node.h"
#include <QColor>
#include <QFont>
#include <QTextDocument>
#include <memory>

// A text label of the pass: plain or rich text, one line or wrapped, sized
// to its text or to a fixed width. Takes no pointer input.
class RotuloPasse : public Node {
    Q_OBJECT
public:
    enum Alinha { Esquerda, Centro, Direita };
    explicit RotuloPasse(Node* parent = nullptr);

    void setTexto(const QString& texto, bool html = false);
    QString texto() const { return texto_; }
    bool html() const { return html_; }
    void setFonte(const QFont& fonte);
    QFont fonte() const { return fonte_; }
    void setCor(QColor cor);
    QColor cor() const { return cor_; }
    void setAlinha(Alinha a);
    Alinha alinha() const { return alinha_; }
    void setMultilinha(bool on);
    bool multilinha() const { return multilinha_; }
    // 0: as wide as the text.
    void setLargura(double largura);
    double largura() const { return largura_; }
    // Height a one-line label of fixed width takes; 0: the text's own.
    void setAlturaFixa(double altura);

    int linhas() const;
    // Position in textoVisivel() just past line n (from 1).
    int fimDaLinha(int n) const;
    // The text as laid out, without markup.
    QString textoVisivel() const;
    double larguraTexto() const;
    double alturaTexto() const;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

protected:
    QRectF contentRect() const override;

private:
    void refazer();
    QString texto_;
    bool html_ = false;
    QFont fonte_;
    QColor cor_ = Qt::white;
    Alinha alinha_ = Esquerda;
    bool multilinha_ = false;
    double largura_ = 0;
    double alturaFixa_ = 0;
    std::unique_ptr<QTextDocument> doc_;
    QRectF caixa_;
};
