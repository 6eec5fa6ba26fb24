#include "runtime/Fonts.h"
#include <QFontDatabase>
#include <QHash>
#include <cmath>

namespace {
struct Family {
    QString real;  // family name inside the font file
    int weight = 400;
};
struct Registry {
    QHash<QString, Family> families;
    QString fallback;
};
Registry& registry()
{
    static Registry r;
    return r;
}
}  // namespace

bool Fonts::registerFamily(const QString& name, const QString& resource, int weight)
{
    const int id = QFontDatabase::addApplicationFont(resource);
    const QStringList names = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (names.isEmpty())
        return false;
    registry().families.insert(name, Family{names.first(), weight});
    return true;
}

void Fonts::setDefaultFamily(const QString& name) { registry().fallback = name; }
QString Fonts::defaultFamily() { return registry().fallback; }
bool Fonts::has(const QString& name) { return registry().families.contains(name); }

QFont Fonts::font(const QString& name, double pixels)
{
    const Registry& r = registry();
    auto it = r.families.constFind(name.isEmpty() ? r.fallback : name);
    if (it == r.families.cend())
        it = r.families.constFind(r.fallback);
    QFont f;
    if (it != r.families.cend()) {
        f.setFamily(it->real);
        f.setWeight(QFont::Weight(it->weight));
    } else if (!name.isEmpty()) {
        f.setFamily(name);
    }
    f.setPixelSize(qMax(1, int(std::lround(pixels))));
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}
