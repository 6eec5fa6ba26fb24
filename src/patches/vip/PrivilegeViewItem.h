#pragma once
#include "AcessoJogo.h"
#include "runtime/Node.h"
#include "sdk/Disposeable.h"
#include <QPointer>
#include <functional>

class Text;

// The app's "vip.view.PrivilegeViewItem": one row of the privilege table,
// its title and one cell per level (15), by the row's kind.
class PrivilegeViewItem : public Node, public Disposeable {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "vip.view.PrivilegeViewItem")
    Q_INTERFACES(Disposeable)
    Q_PROPERTY(QString itemTitleText WRITE setItemTitleText READ itemTitleText)
    Q_PROPERTY(QStringList itemContent WRITE setItemContent READ itemContent)
    Q_PROPERTY(QVariantList itemContentForIcontype WRITE setItemContentForIcontype READ itemContentForIcontype)
    Q_PROPERTY(QString crossFilter WRITE setCrossFilter READ crossFilter)
    Q_PROPERTY(int kind READ kind)
    Q_PROPERTY(int cells READ cells)
    Q_PROPERTY(QStringList cellTexts READ cellTexts)
public:
    static constexpr int TRUE_FLASE_TYPE = 0, UNIT_TYPE = 1, GRAPHICS_TYPE = 2, NORMAL_TYPE = 3, ICON_TYPE = 4;
    using Interceptor = std::function<QString(const QString&)>;
    using Analisar = std::function<void(PrivilegeViewItem&, const QStringList&)>;

    PrivilegeViewItem(ClassSpace* space, int kind = NORMAL_TYPE, const QString& extra = QString(), Node* parent = nullptr);

    QString itemTitleText() const { return titulo_; }
    void setItemTitleText(const QString& t);
    QStringList itemContent() const { return valores_; }
    void setItemContent(const QStringList& valores);
    QVariantList itemContentForIcontype() const { return modelos_; }
    void setItemContentForIcontype(const QVariantList& modelos);
    QString crossFilter() const { return cruz_; }
    void setCrossFilter(const QString& v) { cruz_ = v; }
    void setContentInterceptor(Interceptor f) { interceptor_ = std::move(f); }
    void setAnalyzeFunction(Analisar f) { analisar_ = std::move(f); }
    int kind() const { return tipo_; }
    int cells() const { return int(celulas_.size()); }
    // Each cell as text: its shown text, "tick", "cross", or "item:" + template.
    QStringList cellTexts() const;
    Q_INVOKABLE void dispose() override;

    // The cells made from values by the row's kind (the default analysis).
    void celulas(const QStringList& valores);
    // Keeps a cell an analysis made (a child of this row).
    void guardarCelula(Node* celula) { celulas_.append(celula); }
    AcessoJogo& jogo() { return jogo_; }

private:
    void limpar();
    AcessoJogo jogo_;
    int tipo_;
    QString extra_;
    QString titulo_;
    QStringList valores_;
    QVariantList modelos_;
    QString cruz_ = QStringLiteral("0");
    Interceptor interceptor_;
    Analisar analisar_;
    QList<QPointer<Node>> celulas_;
    bool disposed_ = false;
};
