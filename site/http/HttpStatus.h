#pragma once
#include <QByteArray>

// The reason phrase of an HTTP status line, for the statuses the site sends.
namespace HttpStatus {
QByteArray reason(int status);
}
