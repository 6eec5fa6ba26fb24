#pragma once
#include "runtime/Node.h"
#include <QPointer>

class GameContext;

// "hallIcon.view::HallLeftIconView": the column of round icons on the
// hall's left, rebuilt from the model on every updateLeftIconView.
class HallLeftIconView : public Node {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "hallIcon.view::HallLeftIconView")
public:
    static constexpr int SLOT = 75;  // one icon's height in the column
    HallLeftIconView(GameContext* ctx, Node* parent = nullptr);
    // Follows this model (hallIcon's model: icons, updateLeftIconView).
    Q_INVOKABLE void setModel(QObject* model);
    Q_INVOKABLE void dispose();

signals:
    void iconClicked(const QString& id);

private slots:
    void rebuild();

private:
    GameContext* ctx_;
    QPointer<QObject> model_;
};
