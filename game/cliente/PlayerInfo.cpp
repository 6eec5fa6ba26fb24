/*
 * Changes a player in two ways: read() takes a whole server reply into locals, checks it and only
 * then stores it, while update() sets single fields by property name. Both finish by emitting
 * changed() and then propertyChanged() by name, once the fields are stored.
 */
#include "PlayerInfo.h"
#include "protocol/HallCodes.h"
#include "sdk/GameSpace.h"

PlayerInfo::PlayerInfo(QObject* parent) : QObject(parent), bag_(new BagInfo(this)), propBag_(new BagInfo(this)) {}

bool PlayerInfo::read(QObject* in)
{
    using GameSpace::call;
    const QString nick = call<QString>(in, "readUTF", QString());
    const int grade = call<int>(in, "readInt", 0);
    const bool sex = call<bool>(in, "readBoolean", true);
    const int level = call<int>(in, "readInt", 0);
    const bool vip = call<bool>(in, "readBoolean", false);
    const int exp = call<int>(in, "readInt", 0);
    const int type = call<int>(in, "readInt", 0);
    const int money = call<int>(in, "readInt", 0);
    const int gift = call<int>(in, "readInt", 0);
    const bool locked = call<bool>(in, "readBoolean", false);
    // A failed call gives -1 and is refused below; BAG_MAX bounds the loop.
    const int n = call<int>(in, "readInt", -1);
    if (n < 0 || n > HallCode::BAG_MAX || !in->property("ok").toBool())
        return false;
    QHash<int, int> items;
    for (int i = 0; i < n; ++i) {
        const int t = call<int>(in, "readInt", 0);
        // Repeated ids add up: 7001 with 2 and again with 3 counts 5.
        items[t] += call<int>(in, "readInt", 0);
    }
    // Checked again because the body may end inside the item list.
    if (!in->property("ok").toBool() || grade < 1 || level < 0 || level > 99)
        return false;
    nickName_ = nick;
    grade_ = grade;
    sex_ = sex;
    vipLevel_ = level;
    isVip_ = vip;
    vipExp_ = exp;
    typeVip_ = type;
    money_ = money;
    gift_ = gift;
    bagLocked_ = locked;
    bag_->set(items);
    emit changed();
    for (const char* name : {"NickName", "Grade", "VIPLevel", "IsVIP", "VIPExp", "Money", "Gift"})
        emit propertyChanged(QString::fromLatin1(name));
    return true;
}

void PlayerInfo::update(const QVariantMap& values)
{
    QStringList changedNames;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QByteArray name = it.key().toLatin1();
        if (metaObject()->indexOfProperty(name.constData()) < 0 || property(name.constData()) == it.value())
            continue;
        // The generated setter of a MEMBER property emits changed() itself, so listeners may see a
        // half-applied update here; the emit after the loop comes with all fields set.
        setProperty(name.constData(), it.value());
        changedNames.append(it.key());
    }
    if (changedNames.isEmpty())
        return;
    emit changed();
    for (const QString& n : changedNames) {
        emit propertyChanged(n);
        // Both names share isVip_, so listeners to either spelling are told.
        if (n == QLatin1String("IsVIP"))
            emit propertyChanged(QStringLiteral("isVip"));
    }
}
