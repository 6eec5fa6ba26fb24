#pragma once
#include <QHash>
#include <QObject>
#include <QVariant>

// "volo.manager.LanguageMgr" (class object): the game's texts by key, in
// Portuguese. "{0}".."{3}" in a text take the arguments; a missing key
// answers the key itself, so a gap shows and is found.
class LanguageMgr : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.manager.LanguageMgr")
public:
    explicit LanguageMgr(QObject* parent = nullptr);
    Q_INVOKABLE QString GetTranslation(const QString& key) const;
    Q_INVOKABLE QString GetTranslation(const QString& key, const QVariant& a0) const;
    Q_INVOKABLE QString GetTranslation(const QString& key, const QVariant& a0, const QVariant& a1) const;
    Q_INVOKABLE QString GetTranslation(const QString& key, const QVariant& a0, const QVariant& a1,
                                       const QVariant& a2, const QVariant& a3 = {}) const;
    Q_INVOKABLE bool has(const QString& key) const { return texts_.contains(key); }
    // An area's own texts, added when the area is defined.
    void add(const QString& key, const QString& text) { texts_.insert(key, text); }

private:
    QHash<QString, QString> texts_;
};
