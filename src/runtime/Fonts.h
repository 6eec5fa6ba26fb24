#pragma once
#include <QFont>
#include <QString>

// Embedded fonts registered under our own family names, each naming one
// file and weight ("VK Inter 700" -> Inter at weight 700). A name registered
// with several files (a regular and a bold face) loads them together; its
// first file gives the family's own weight.
class Fonts {
public:
    static bool registerFamily(const QString& name, const QString& resource, int weight);
    static void setDefaultFamily(const QString& name);
    static QString defaultFamily();
    static bool has(const QString& name);
    // The family inside the files that `name` stands for ("" when it has none).
    static QString resolved(const QString& name);
    static QFont font(const QString& name, double pixels);
};
