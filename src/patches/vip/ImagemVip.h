#pragma once
#include "runtime/Picture.h"
#include <QImage>
#include <QObject>

// Class object of one VIP picture class: the art it shows, decoded on the
// first picture made and kept in `_pronto` for the rest of the run.
class ImagemVipClasse : public QObject {
    Q_OBJECT
    Q_PROPERTY(QImage _pronto READ pronta)
    Q_PROPERTY(QString arte READ arte CONSTANT)
public:
    ImagemVipClasse(QString arte, QObject* parent = nullptr) : QObject(parent), arte_(std::move(arte)) {}
    QString arte() const { return arte_; }
    // The decoded art (null when the module does not carry it).
    QImage pronta();

private:
    QString arte_;
    QImage pronto_;
    bool tentou_ = false;
};

// The app's VIP pictures (badges 12 to 15, rewards 13 to 15) under the
// game's names: a picture at the art's own size; the two size arguments
// the game may pass are ignored.
class ImagemVip : public Picture {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "asset.seniorVipIcon")
public:
    explicit ImagemVip(ImagemVipClasse* classe, Node* parent = nullptr);
    Q_INVOKABLE void dispose() { destroy(); }
};

// The sixteen names and the art each shows.
namespace ImagensVip {
struct Nome {
    const char* classe;
    const char* arte;
};
QList<Nome> nomes();
}  // namespace ImagensVip
