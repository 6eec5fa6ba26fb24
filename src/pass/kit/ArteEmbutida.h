#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The pass's pictures (PNG) built into the module from assets/pictures/passe.
namespace ArteEmbutida {
// A copy of the PNG called `name`, or empty.
QByteArray bytes(const QString& name);
QStringList names();
}  // namespace ArteEmbutida
