#pragma once
#include <QDateTime>
#include <QObject>
#include <QVariantMap>
#include <QHash>

class PackageIn;

// A bag of the player: item template id -> count.
class BagInfo : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.data.BagInfo")
public:
    using QObject::QObject;
    void set(QHash<int, int> items) { items_ = std::move(items); }
    Q_INVOKABLE int getItemCountByTemplateId(int templateId) const { return items_.value(templateId); }
    Q_INVOKABLE int size() const { return int(items_.size()); }

private:
    QHash<int, int> items_;
};

// "volo.data.PlayerInfo": one player as the server described it. Every
// change announces propertyChanged(name).
class PlayerInfo : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.data.PlayerInfo")
    Q_PROPERTY(int ID MEMBER id_ NOTIFY changed)
    Q_PROPERTY(QString NickName MEMBER nickName_ NOTIFY changed)
    Q_PROPERTY(int Grade MEMBER grade_ NOTIFY changed)
    Q_PROPERTY(bool Sex MEMBER sex_ NOTIFY changed)
    Q_PROPERTY(int VIPLevel MEMBER vipLevel_ NOTIFY changed)
    Q_PROPERTY(bool IsVIP MEMBER isVip_ NOTIFY changed)
    Q_PROPERTY(bool isVip MEMBER isVip_ NOTIFY changed)
    Q_PROPERTY(int VIPExp MEMBER vipExp_ NOTIFY changed)
    Q_PROPERTY(int typeVIP MEMBER typeVip_ NOTIFY changed)
    Q_PROPERTY(int Money MEMBER money_ NOTIFY changed)
    Q_PROPERTY(int Gift MEMBER gift_ NOTIFY changed)
    Q_PROPERTY(bool bagLocked MEMBER bagLocked_ NOTIFY changed)
    Q_PROPERTY(QDateTime VipExpireDay MEMBER vipExpireDay_ NOTIFY changed)
    Q_PROPERTY(int VIPNextLevelDaysNeeded MEMBER vipNextLevelDays_ NOTIFY changed)
    Q_PROPERTY(bool canTakeVipReward MEMBER canTakeVipReward_ NOTIFY changed)
    Q_PROPERTY(QObject* Bag READ bag CONSTANT)
    Q_PROPERTY(QObject* PropBag READ propBag CONSTANT)
public:
    explicit PlayerInfo(QObject* parent = nullptr);
    QObject* bag() const { return bag_; }
    QObject* propBag() const { return propBag_; }
    // Fills itself from a PLAYER reply; false (and nothing changed) when the
    // body is short or out of bounds.
    bool read(QObject* packageIn);
    // Sets the named fields; propertyChanged(name) for each that changed.
    Q_INVOKABLE void update(const QVariantMap& values);

signals:
    void changed();
    void propertyChanged(const QString& name);

private:
    int id_ = 0;
    QString nickName_;
    int grade_ = 1;
    bool sex_ = true;
    int vipLevel_ = 0;
    bool isVip_ = false;
    int vipExp_ = 0;
    int typeVip_ = 0;
    int money_ = 0;
    int gift_ = 0;
    bool bagLocked_ = false;
    QDateTime vipExpireDay_;
    int vipNextLevelDays_ = 0;
    bool canTakeVipReward_ = false;
    BagInfo* bag_;
    BagInfo* propBag_;
};
