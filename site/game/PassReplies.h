#pragma once
#include "store/PassStore.h"
#include <QByteArray>
#include <QHash>

// Bodies of the pass replies (packet 765), each opening with its kind byte.
namespace PassReplies {
QByteArray open(int estado, int versao);
QByteArray state(const PassSeason& s, const PassPlayer& p, qint64 now, int estado);
QByteArray missions(const PassSeason& s, const QHash<int, PassProgress>& progress);
QByteArray shop(const PassSeason& s, const PassPlayer& p, const QHash<int, int>& bought);
QByteArray configuration(const PassSeason& s);
QByteArray result(int action, int code, const QString& message = {});
}
