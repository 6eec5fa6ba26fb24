#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The pass's pictures (PNG) built into the module from assets/pictures/passe.
namespace ArteEmbutida {
// The PNG of `nome` (no copy: the bytes stay in the module), or empty.
QByteArray bytes(const QString& nome);
QStringList nomes();
}  // namespace ArteEmbutida
