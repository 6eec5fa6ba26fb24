#pragma once
#include <QHash>
#include <QImage>
#include <QObject>

// The game's pictures, decoded once per load from the bundle the loader
// fetched (a CBOR map of name -> PNG bytes). Nodes get copies.
class GameArt : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Adds the bundle's pictures; answers how many were read, -1 when the
    // bundle itself is unreadable (nothing added then).
    int add(const QByteArray& bundle, QString* why = nullptr);
    bool has(const QString& name) const { return images_.contains(name); }
    QImage image(const QString& name) const { return images_.value(name); }
    int count() const { return int(images_.size()); }

private:
    QHash<QString, QImage> images_;
};
