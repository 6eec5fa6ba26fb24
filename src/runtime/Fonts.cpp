#include "runtime/Fonts.h"
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QResource>
#include <cmath>

namespace {
struct Face {
    QString resource;  // embedded file, loaded on first use of its family
    int weight = 400;
};
struct Family {
    QVector<Face> faces;  // the first gives the family's own weight
    QString real;         // family name inside the font files; empty until loaded
    bool tried = false;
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
    // Parsing a font file is the costliest part of start-up: each is read when a text first asks for it.
    if (!QFile::exists(resource))
        return false;
    Family& f = registry().families[name];
    f.faces.append(Face{resource, weight});
    f.tried = false;
    return true;
}

namespace {
// A font stored uncompressed in the app's resources is handed over where it
// lies, with no copy of the file; anything else is read as a file.
int addFont(const QString& resource)
{
    const QResource stored(resource);
    if (stored.isValid() && stored.compressionAlgorithm() == QResource::NoCompression && stored.data())
        return QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char*>(stored.data()), int(stored.size())));
    return QFontDatabase::addApplicationFont(resource);
}

const Family* loaded(Registry& r, const QString& name)
{
    auto it = r.families.find(name);
    if (it == r.families.end())
        return nullptr;
    if (!it->tried) {
        it->tried = true;
        // Every face of the family at once, so a bold text finds its own face.
        for (const Face& face : it->faces) {
            const int id = addFont(face.resource);
            const QStringList names = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
            if (!names.isEmpty() && it->real.isEmpty())
                it->real = names.first();
        }
    }
    return it->real.isEmpty() ? nullptr : &*it;
}
}  // namespace

void Fonts::setDefaultFamily(const QString& name) { registry().fallback = name; }
QString Fonts::defaultFamily() { return registry().fallback; }
bool Fonts::has(const QString& name) { return registry().families.contains(name); }

QString Fonts::resolved(const QString& name)
{
    Registry& r = registry();
    const Family* fam = loaded(r, name);
    return fam ? fam->real : QString();
}

QFont Fonts::font(const QString& name, double pixels)
{
    Registry& r = registry();
    const Family* fam = loaded(r, name.isEmpty() ? r.fallback : name);
    if (!fam)
        fam = loaded(r, r.fallback);
    QFont f;
    if (fam) {
        f.setFamily(fam->real);
        f.setWeight(QFont::Weight(fam->faces.first().weight));
    } else if (!name.isEmpty()) {
        // A copy of our own: the name may be a module's literal, and Qt's font
        // caches keep the family after the module is unloaded.
        f.setFamily(QString(name.constData(), name.size()));
    }
    f.setPixelSize(qMax(1, int(std::lround(pixels))));
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}
