#pragma once
#include <QJsonObject>
#include <QString>

// A request body read as one JSON object, with typed look-ups. The first
// problem met is kept as a Portuguese text for the 400 answer.
class JsonBody {
public:
    static constexpr int MAX_BYTES = 16 * 1024;

    explicit JsonBody(const QByteArray& bytes);

    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }

    QString text(const char* key);
    // A number or a text, as canonical text ("1" for 1 and for "1").
    QString area(const char* key);
    qint64 integer(const char* key);
    // true/false, or their text forms in any letter case.
    bool flag(const char* key);

private:
    QJsonValue need(const char* key);
    void wrongType(const char* key);
    QJsonObject o_;
    QString error_;
};
