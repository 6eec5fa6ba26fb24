#pragma once
#include <QDateTime>
#include <QString>

// Number and date texts the pass shows.
namespace FormatoPasse {
// The whole part of |n| in groups of three joined by ".", "-" in front when negative.
QString milhar(double n);
// Day/month/year in local time, two-digit day and month; "--/--/----" for none.
QString data(const QDateTime& d);
}
