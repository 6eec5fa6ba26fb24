#pragma once
#include <QJsonValue>

// Lenient readings of stored JSON values.
namespace ValorJson {
// Only false, 0, "" and null/missing are false.
bool verdade(const QJsonValue& v);
// A number cut toward zero and held within int; anything else is 0.
int inteiro(const QJsonValue& v);
}  // namespace ValorJson
