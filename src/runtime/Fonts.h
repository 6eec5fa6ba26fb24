#pragma once
#include <QFont>
#include <QString>

// Embedded fonts registered under our own family names, each naming one
// file and weight ("VK Inter 700" -> Inter at weight 700).
class Fonts {
public:
    static bool registerFamily(const QString& name, const QString& resource, int weight);
    static void setDefaultFamily(const QString& name);
    static QString defaultFamily();
    static bool has(const QString& name);
    static QFont font(const QString& name, double pixels);
};
