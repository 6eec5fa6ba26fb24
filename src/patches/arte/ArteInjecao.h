#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The injection module's pictures (assets/pictures/injecao), carried as
// bytes inside the module: whoever decodes one keeps its own copy.
namespace ArteInjecao {
// The PNG bytes of the picture `nome` (its file's base name); empty when unknown.
QByteArray bytes(const QString& nome);
QStringList names();
}  // namespace ArteInjecao
