#pragma once
#include "runtime/Node.h"
#include "runtime/Text.h"

class Shape;

// The skinned parts the VIP styles are made of. Each is a Node; the views
// place them, fill them and listen to them by name and signal.

// A rounded button with a label: click() on release, `selected` for the
// single-choice groups, `enable` greys it out.
class VipButton : public Node {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "com.lumenfold.ui.controls.TextButton")
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(bool selected READ selected WRITE setSelected)
    Q_PROPERTY(bool enable READ enable WRITE setEnable)
public:
    enum Look { Gold, Navy, Choice };
    VipButton(Look look, double w, double h, Node* parent = nullptr);
    QString text() const { return text_; }
    void setText(const QString& t);
    bool selected() const { return selected_; }
    void setSelected(bool on);
    bool enable() const { return enable_; }
    void setEnable(bool on);
    Q_INVOKABLE void dispose();

signals:
    void click();

private:
    void draw();
    Look look_;
    double w_, h_;
    QString text_;
    bool selected_ = false;
    bool enable_ = true;
    Shape* face_ = nullptr;
    Text* label_ = nullptr;
};

// A gold progress bar over a navy track, with its label in the middle.
class VipProgressBar : public Node {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "vip.view.VipProgressBar")
    Q_PROPERTY(double progress READ progress)
    Q_PROPERTY(QString text READ text)
public:
    VipProgressBar(double w, double h, Node* parent = nullptr);
    // Fills value / max of the bar (full when max <= 0 and value > 0).
    Q_INVOKABLE void setProgress(int value, int max);
    Q_INVOKABLE void setText(const QString& text);
    double progress() const { return progress_; }
    QString text() const { return label_->text(); }

private:
    double w_, h_;
    double progress_ = 0;
    Shape* fill_;
    Text* label_;
};

// A clipped viewport that scrolls its one view up and down (wheel or drag).
class VipScrollPanel : public Node {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "com.lumenfold.ui.controls.ScrollPanel")
    Q_PROPERTY(double viewWidth READ viewWidth)
    Q_PROPERTY(double viewHeight READ viewHeight)
    Q_PROPERTY(double scrollY READ scrollY WRITE setScrollY)
    Q_PROPERTY(bool moreBelow READ moreBelow)
public:
    VipScrollPanel(double w, double h, Node* parent = nullptr);
    Q_INVOKABLE void setView(QObject* view);
    Q_INVOKABLE void invalidateViewport();
    double viewWidth() const { return w_; }
    double viewHeight() const { return h_; }
    double scrollY() const { return scroll_; }
    void setScrollY(double y);
    // More below the fold: the fade, the chevron and the bar show.
    bool moreBelow() const { return more_; }

private:
    void drawCue(double content);
    double w_, h_;
    double scroll_ = 0;
    double dragFrom_ = -1, dragStart_ = 0;
    bool more_ = false;
    Node* holder_;
    Node* view_ = nullptr;
    Shape* fade_ = nullptr;
    Shape* bar_ = nullptr;
};

// A column that stacks what it is given, top to bottom.
class VipVBox : public Node {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "com.lumenfold.ui.controls.VBox")
    Q_PROPERTY(double spacing MEMBER spacing_)
public:
    explicit VipVBox(double spacing, Node* parent = nullptr) : Node(parent), spacing_(spacing) {}
    Q_INVOKABLE void addItem(QObject* item);
    Q_INVOKABLE void arrange();

private:
    double spacing_;
};

// The line under the duration buttons saying what the chosen time brings;
// `content` is the choice (1, 4 or 6).
class VipPrivilegeText : public Node {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "vip.view.VipPrivilegeTxt")
    Q_PROPERTY(int content READ content WRITE setContent)
public:
    explicit VipPrivilegeText(Node* parent = nullptr);
    int content() const { return content_; }
    void setContent(int c);
    QString text() const { return label_->text(); }

private:
    int content_ = 0;
    Text* label_;
};
