#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The VIP pictures compiled into the module (assets/pictures/vip), by the
// PNG's file name without ".png". Constant data; the build generates it.
namespace ArteVipBytes {
// The PNG bytes of the picture `nome`; empty when unknown.
QByteArray bytes(const QString& nome);
QStringList names();
}  // namespace ArteVipBytes
