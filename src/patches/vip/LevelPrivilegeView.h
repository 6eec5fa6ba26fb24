/*
 * Declares the table of VIP privileges, built whole by its constructor and taken down by
 * dispose(); its properties only read the heads, rows and marker that were made.
 */
#pragma once
#include "AcessoJogo.h"
#include "runtime/Node.h"
#include "sdk/Disposeable.h"
#include <QPointer>

class PrivilegeViewItem;

// The app's "vip.view.LevelPrivilegeView": the privileges of all fifteen
// VIP levels, one column per level, the player's column marked.
class LevelPrivilegeView : public Node, public Disposeable {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "vip.view.LevelPrivilegeView")
    Q_INTERFACES(Disposeable)
    Q_PROPERTY(int MAX_LEVEL READ maxLevel CONSTANT)
    Q_PROPERTY(int columns READ columns)
    Q_PROPERTY(QObject* marker READ marker)
    Q_PROPERTY(QList<QObject*> rows READ rows)
    Q_PROPERTY(QList<QObject*> heads READ heads)
public:
    static constexpr int MAX_LEVEL = 15;
    static const char* const CAMPOS[17];

    explicit LevelPrivilegeView(ClassSpace* space, Node* parent = nullptr);
    int maxLevel() const { return MAX_LEVEL; }
    // Counts the heads actually created, so it falls below MAX_LEVEL when a style yields none.
    int columns() const { return int(cabecas_.size()); }
    QObject* marker() const { return marcador_; }
    QList<QObject*> rows() const;
    QList<QObject*> heads() const;
    Q_INVOKABLE void dispose() override;

private:
    PrivilegeViewItem* linha(const QString& campo, int tipo, const QString& extra = QString());
    // One entry per level, "1" from the privilege's minimum level upwards and "0" below it.
    QStringList marcas(int privilegio) const;
    void bencao(PrivilegeViewItem& linha);
    AcessoJogo jogo_;
    QPointer<Node> marcador_;
    // The box holds the rows and the panel scrolls the box.
    QPointer<Node> caixa_, painel_;
    QList<QPointer<Node>> cabecas_;
    // Weak pointers: the box or this view is the parent, and a destroyed row reads as null.
    QList<QPointer<PrivilegeViewItem>> linhas_;
    bool disposed_ = false;
};
