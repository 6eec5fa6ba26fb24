#pragma once
#include <QObject>
#include <QPointer>

class ClassSpace;
class ModuleServices;

// The game's own "volo.manager.LeavePageManager" (class object): the web
// game's departures. On a web page they would navigate to the login or
// recharge page; here each is logged and announced as left(kind, message),
// and the last one is kept for whoever hosts the game.
class LeavePageManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.manager.LeavePageManager")
    Q_PROPERTY(QString lastKind READ lastKind)
    Q_PROPERTY(QString lastMessage READ lastMessage)
    Q_PROPERTY(QString lastAddress READ lastAddress)
public:
    LeavePageManager(ClassSpace* space, ModuleServices* services);

    QString lastKind() const { return kind_; }
    QString lastMessage() const { return message_; }
    QString lastAddress() const { return address_; }

    Q_INVOKABLE void leaveToLoginPath();
    Q_INVOKABLE void forcedToLoginPath(const QString& message);
    Q_INVOKABLE void leaveToLoginPurely() {}
    Q_INVOKABLE QObject* showFillFrame(const QString& message);
    Q_INVOKABLE void leaveToFillPath();
    Q_INVOKABLE void setFavorite(bool) {}

private slots:
    void onFillAnswer(int code);

signals:
    void left(const QString& kind, const QString& message);

private:
    void go(const QString& kind, const QString& message, const char* pathMethod);
    QPointer<ClassSpace> space_;
    QPointer<ModuleServices> services_;
    QString kind_, message_, address_;
};
