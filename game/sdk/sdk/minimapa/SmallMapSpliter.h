#pragma once
#include "runtime/Clock.h"
#include "runtime/Node.h"
#include <QPointer>
#include <QVector>

#include "runtime/ModuleServices.h"
class Text;

// One animated digit of the screen divisions ("tank.game.smallmap.ShineNumberN"):
// at rest on its first frame; play() flashes it once and returns to rest.
class ShineNumber : public Node {
    Q_OBJECT
    Q_PROPERTY(QString assetName READ assetName)
    Q_PROPERTY(bool playing READ playing)
public:
    static constexpr qint64 DURACAO = 900;  // ms of one flash
    ShineNumber(int digito, QString assetName, ModuleServices* services, Node* parent = nullptr);
    ~ShineNumber() override;
    QString assetName() const { return nome_; }
    bool playing() const { return animacao_.active(); }
    Q_INVOKABLE void play();
    Q_INVOKABLE void gotoAndStop(int frame);

private:
    void quadro(double t);  // t in 0..1 through the flash
    QString nome_;
    QPointer<ModuleServices> services_;
    QPointer<Text> texto_;
    Handle animacao_;
    qint64 inicio_ = 0;
};

// The nine screen divisions: 1 px white lines at the tenths of the frame's
// width, each with its digit centred on it.
class SmallMapSpliter : public Node {
    Q_OBJECT
public:
    SmallMapSpliter(double larguraMoldura, double alturaMoldura, const QStringList& nomes, ModuleServices* services,
                    Node* parent = nullptr);
    int count() const { return int(digitos_.size()); }
    ShineNumber* digito(int i) const { return i >= 0 && i < digitos_.size() ? digitos_[i].data() : nullptr; }
    void reiniciar();  // every digit back to its first frame
    void dispose();

private:
    QVector<QPointer<ShineNumber>> digitos_;
};
