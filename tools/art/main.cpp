// vornak-art: renders the launcher's SVG art into the embedded PNG/JPEG versions
// and writes the resource list that puts them into the app.
//
//   vornak-art <art-dir> <pictures-dir> [--sheet file.png] [name...]
//   vornak-art --jogo <art-dir>/jogo <pictures-dir>/jogo <fonts-dir>
//       renders the reference game's art (twice the size it is shown at on
//       the 1000 x 600 stage, with the project's fonts); it goes into no
//       resource list
//   vornak-art --injecao <art-dir>/injecao <pictures-dir>/injecao
//       renders the injection module's art the same way (embedded in it)
//   vornak-art --passe <art-dir>/passe <pictures-dir>/passe <fonts-dir>
//       renders the battle pass's art (twice its viewBox), built into the
//       injection module
//   vornak-art --vip <art-dir>/vip <pictures-dir>/vip [<fonts-dir>]
//       renders the app's VIP pictures that the injection module carries
//   vornak-art --pack <pictures-dir>/jogo <bundle.cbor>
//       packs those PNGs into the bundle the game's loader fetches
//   vornak-art --check <any of the forms above but --pack and --sheet>
//       renders in memory and compares with the pictures on disk instead of
//       writing them: each stale, missing or unrendered file is named with the
//       command that refreshes it, and the exit status is 1
//
// Each version is rendered straight from the vector source at its own size, so
// the small ones stay crisp instead of being shrunk from the big one.
#include <QBuffer>
#include <QCborMap>
#include <QCborValue>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSet>
#include <QSvgRenderer>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

struct Picture {
    const char *name;
    std::vector<int> widths; // largest first, each half the one before
    bool jpeg;
};

// The nominal size of a version is its width; heights follow the art's viewBox.
const std::vector<Picture> &pictures()
{
    static const std::vector<Picture> table = {
        {"marca", {656, 328, 164}, false},
        {"logo", {762, 381, 190}, false},
        {"escudo", {512, 256, 128}, false},
        {"avatar", {300, 150, 75}, false},
        {"heroi", {1168, 584}, true},
        {"menino", {337, 168, 84}, false},
        {"menina", {333, 166, 83}, false},
    };
    return table;
}

const QColor kBackdrop(0x0A, 0x0F, 0x1F); // what shows through where a JPEG has no alpha
const int kJpegQuality = 85;
const int kPngQuality = 0; // Qt maps 0 to the strongest zlib level

void fail(const QString &message)
{
    std::fprintf(stderr, "vornak-art: %s\n", qPrintable(message));
    std::exit(1);
}

QString fileName(const Picture &p, int width)
{
    return QStringLiteral("%1-%2.%3").arg(QLatin1String(p.name)).arg(width).arg(p.jpeg ? "jpg" : "png");
}

QImage render(QSvgRenderer &svg, int width, bool opaque)
{
    const QRectF box = svg.viewBoxF();
    const int height = std::max(1, int(std::lround(width * box.height() / box.width())));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(opaque ? kBackdrop : QColor(Qt::transparent));
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    svg.render(&painter, QRectF(0, 0, width, height));
    painter.end();
    return opaque ? image.convertToFormat(QImage::Format_RGB32) : image.convertToFormat(QImage::Format_ARGB32);
}

// Where rendered pictures go: written to disk, or, when checking, compared
// with what is there.
class Output {
public:
    Output(bool checking, QString refresh) : checking_(checking), refresh_(std::move(refresh)) {}

    void image(const QImage &image, const QString &path, bool jpeg)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, jpeg ? "JPEG" : "PNG", jpeg ? kJpegQuality : kPngQuality))
            fail("cannot encode " + path);
        if (!checking_) {
            write(bytes, path);
            return;
        }
        made_.insert(QFileInfo(path).absoluteFilePath());
        // Pixels, not bytes, are compared: the encoder's settings may change without the picture changing.
        const QImage fresh = QImage::fromData(bytes).convertToFormat(QImage::Format_ARGB32);
        const QImage kept = QImage(path).convertToFormat(QImage::Format_ARGB32);
        if (kept.isNull())
            stale(path, "missing");
        else if (kept != fresh)
            stale(path, "stale");
    }

    void text(const QByteArray &bytes, const QString &path)
    {
        if (!checking_) {
            write(bytes, path);
            return;
        }
        made_.insert(QFileInfo(path).absoluteFilePath());
        QFile kept(path);
        if (!kept.open(QIODevice::ReadOnly))
            stale(path, "missing");
        else if (kept.readAll() != bytes)
            stale(path, "stale");
    }

    // When checking: every picture of `dir` must be one just rendered.
    void onlyRendered(const QString &dir)
    {
        if (!checking_)
            return;
        const QStringList files = QDir(dir).entryList({QStringLiteral("*.png"), QStringLiteral("*.jpg")}, QDir::Files);
        for (const QString &f : files) {
            if (!made_.contains(QFileInfo(dir + "/" + f).absoluteFilePath()))
                stale(dir + "/" + f, "rendered from no SVG (remove it)");
        }
    }

    int finish() const
    {
        if (checking_ && failures_ > 0)
            std::fprintf(stderr, "vornak-art: %d picture(s) out of date with their SVG; refresh with: %s\n", failures_,
                         qPrintable(refresh_));
        return failures_ > 0 ? 1 : 0;
    }

private:
    void write(const QByteArray &bytes, const QString &path)
    {
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            fail("cannot write " + path);
    }
    void stale(const QString &path, const char *why)
    {
        std::fprintf(stderr, "vornak-art: %s: %s\n", qPrintable(QDir::cleanPath(path)), why);
        ++failures_;
    }

    bool checking_;
    QString refresh_;
    QSet<QString> made_;
    int failures_ = 0;
};

void writeResourceList(Output &out, const QString &dir)
{
    QString text;
    QTextStream s(&text);
    s << "# Generated by tools/art/render from assets/art; do not edit by hand.\n"
         "qt_add_resources(vornak-ui pictures\n"
         "  PREFIX /pictures\n"
         "  BASE ${CMAKE_SOURCE_DIR}/assets/pictures\n"
         "  FILES\n";
    for (const Picture &p : pictures())
        for (int w : p.widths)
            s << "    ${CMAKE_SOURCE_DIR}/assets/pictures/" << fileName(p, w) << "\n";
    s << ")\n";
    s.flush();
    out.text(text.toUtf8(), dir + "/pictures.cmake");
}

// A checkerboard-backed overview of every version, for looking at the art.
void writeSheet(const QString &path, const QString &dir)
{
    const int pad = 16;
    int width = pad, height = pad;
    for (const Picture &p : pictures()) {
        int rowW = pad, rowH = 0;
        for (int w : p.widths) {
            QImage img(dir + "/" + fileName(p, w));
            rowW += img.width() + pad;
            rowH = std::max(rowH, img.height());
        }
        width = std::max(width, rowW);
        height += rowH + pad;
    }
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(QColor(0x11, 0x19, 0x36));
    QPainter painter(&sheet);
    int y = pad;
    for (const Picture &p : pictures()) {
        int x = pad, rowH = 0;
        for (int w : p.widths) {
            QImage img(dir + "/" + fileName(p, w));
            for (int cy = 0; cy < img.height(); cy += 8)
                for (int cx = 0; cx < img.width(); cx += 8)
                    painter.fillRect(x + cx, y + cy, std::min(8, img.width() - cx), std::min(8, img.height() - cy),
                                     ((cx + cy) / 8) % 2 ? QColor(0x1C, 0x26, 0x4C) : QColor(0x0A, 0x0F, 0x1F));
            painter.drawImage(x, y, img);
            x += img.width() + pad;
            rowH = std::max(rowH, img.height());
        }
        y += rowH + pad;
    }
    painter.end();
    if (!sheet.save(path))
        fail("cannot write " + path);
}

// The game's pictures: source, picture name, width in pixels.
struct GamePicture {
    const char *source;
    const char *name;
    int width;
};

const std::vector<GamePicture> &gamePictures()
{
    static const std::vector<GamePicture> table = {
        {"salao_fundo", "salao_fundo", 2000},
        {"vip_selo", "vip_selo_p", 72},
        {"vip_selo", "vip_selo_g", 144},
        {"toolbar_atalho", "toolbar_atalho", 232},
        {"toolbar_reclamar", "toolbar_reclamar", 96},
        {"icone_loja", "icone_loja", 128},
        {"icone_missoes", "icone_missoes", 128},
        {"icone_guilda", "icone_guilda", 128},
        {"icone_ranking", "icone_ranking", 128},
        {"icone_amigos", "icone_amigos", 128},
        {"retrato", "retrato", 152},
        {"botao_batalhar", "botao_batalhar", 480},
        {"botao_sair", "botao_sair", 120},
        {"botao_fechar", "botao_fechar", 72},
        {"caixa_fechada", "caixa_fechada", 124},
        {"caixa_aberta", "caixa_aberta", 140},
        {"caixa_tempo_fundo", "caixa_tempo_fundo", 160},
        {"exp_titulo", "exp_titulo", 880},
        {"exp_selo_vitoria", "exp_selo_vitoria", 300},
        {"exp_selo_derrota", "exp_selo_derrota", 300},
        {"exp_futebol", "exp_futebol", 560},
        {"vip_bau", "vip_bau", 160},
        {"vip_visto", "vip_visto", 36},
        {"vip_cruz", "vip_cruz", 32},
        {"vip_estrela", "vip_estrela", 32},
        // Item pictures by kind, for the bag cell (68 units, drawn at twice).
        {"item_tanque", "item_tanque", 136},
        {"item_escudo", "item_escudo", 136},
        {"item_canhao", "item_canhao", 136},
        {"item_pocao", "item_pocao", 136},
        {"item_granada", "item_granada", 136},
        {"item_kit", "item_kit", 136},
        {"item_cartao", "item_cartao", 136},
        {"item_pedra", "item_pedra", 136},
        {"item_asas", "item_asas", 136},
        {"item_chapeu", "item_chapeu", 136},
        {"item_bau", "item_bau", 136},
        {"item_moldura", "item_moldura", 136},
        {"batalha_ceu", "batalha_ceu", 1000},
        {"batalha_terra", "batalha_terra", 128},
        {"batalha_pedra", "batalha_pedra", 128},
        {"batalha_tanque", "batalha_tanque", 128},
        {"batalha_chefe", "batalha_chefe", 220},
    };
    return table;
}

// The injection module's pictures (the app's versions of game views), at
// twice the stage units they are shown at, like the game's own.
const std::vector<GamePicture> &injectionPictures()
{
    static const std::vector<GamePicture> table = {
        {"placa_relogio", "placa_relogio", 232},
    };
    return table;
}

// The app's VIP pictures for the game (levels 12 to 15), twice the size shown.
const std::vector<GamePicture> &vipPictures()
{
    static const std::vector<GamePicture> table = {
        {"selo_12", "selo_12_g", 144},   {"selo_13", "selo_13_g", 144},   {"selo_14", "selo_14_g", 144},
        {"selo_15", "selo_15_g", 144},   {"selo_13", "selo_13_p", 72},    {"selo_14", "selo_14_p", 72},
        {"selo_15", "selo_15_p", 72},    {"premio_13", "premio_13", 80},  {"premio_14", "premio_14", 80},
        {"premio_15", "premio_15", 80},
    };
    return table;
}

int renderGame(Output &out, const QString &artDir, const QString &outDir, const std::vector<GamePicture> &table)
{
    if (!QDir().mkpath(outDir))
        fail("cannot create " + outDir);
    for (const GamePicture &p : table) {
        const QString source = artDir + "/" + p.source + ".svg";
        QSvgRenderer svg(source);
        if (!svg.isValid() || svg.viewBoxF().isEmpty())
            fail("cannot read " + source);
        const QImage image = render(svg, p.width, false);
        out.image(image, outDir + "/" + p.name + ".png", false);
        std::printf("%s.png %dx%d\n", p.name, image.width(), image.height());
    }
    out.onlyRendered(outDir);
    return out.finish();
}

// The battle pass's pictures: every SVG of the folder at twice its viewBox
// (the size it is shown at on the stage), with the project's fonts for the
// names some of them carry.
void loadFonts(const QString &fontDir)
{
    for (const QString &f : QDir(fontDir).entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files))
        QFontDatabase::addApplicationFont(fontDir + "/" + f);
}

int renderPasse(Output &out, const QString &artDir, const QString &outDir, const QString &fontDir)
{
    loadFonts(fontDir);
    if (!QDir().mkpath(outDir))
        fail("cannot create " + outDir);
    const QStringList files = QDir(artDir).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        fail("no art in " + artDir);
    for (const QString &f : files) {
        QSvgRenderer svg(artDir + "/" + f);
        if (!svg.isValid() || svg.viewBoxF().isEmpty())
            fail("cannot read " + artDir + "/" + f);
        const int width = int(std::lround(svg.viewBoxF().width() * 2));
        const QImage image = render(svg, width, false);
        const QString name = QFileInfo(f).completeBaseName();
        out.image(image, outDir + "/" + name + ".png", false);
        std::printf("%s.png %dx%d\n", qPrintable(name), image.width(), image.height());
    }
    out.onlyRendered(outDir);
    return out.finish();
}

int pack(const QString &dir, const QString &out)
{
    QCborMap map;
    const QStringList files = QDir(dir).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    for (const QString &f : files) {
        QFile in(dir + "/" + f);
        if (!in.open(QIODevice::ReadOnly))
            fail("cannot read " + in.fileName());
        map.insert(QFileInfo(f).completeBaseName(), QCborValue(in.readAll()));
    }
    if (map.isEmpty())
        fail("no pictures in " + dir);
    QSaveFile o(out);
    if (!o.open(QIODevice::WriteOnly) || o.write(map.toCborValue().toCbor()) < 0 || !o.commit())
        fail("cannot write " + out);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool checking = !args.isEmpty() && args[0] == QLatin1String("--check");
    if (checking)
        args.removeFirst();
    const QString mode = !args.isEmpty() && args[0].startsWith(QLatin1String("--")) ? args[0] : QString();
    Output out(checking, QStringLiteral("tools/art/render") + (mode.isEmpty() ? QString() : QLatin1Char(' ') + mode));
    if ((args.size() == 3 || args.size() == 4) && mode == QLatin1String("--jogo")) {
        if (args.size() == 4)
            loadFonts(args[3]);
        return renderGame(out, args[1], args[2], gamePictures());
    }
    if (args.size() == 3 && mode == QLatin1String("--injecao"))
        return renderGame(out, args[1], args[2], injectionPictures());
    if (args.size() == 4 && mode == QLatin1String("--passe"))
        return renderPasse(out, args[1], args[2], args[3]);
    if ((args.size() == 3 || args.size() == 4) && mode == QLatin1String("--vip")) {
        // The badges' numerals are text in the project's fonts.
        if (args.size() == 4)
            loadFonts(args[3]);
        return renderGame(out, args[1], args[2], vipPictures());
    }
    if (args.size() == 3 && mode == QLatin1String("--pack") && !checking)
        return pack(args[1], args[2]);
    QString sheet;
    const int sheetAt = args.indexOf("--sheet");
    if (sheetAt >= 0) {
        if (sheetAt + 1 >= args.size() || checking)
            fail("--sheet needs a file name, and does not go with --check");
        sheet = args.at(sheetAt + 1);
        args.remove(sheetAt, 2);
    }
    if (args.size() < 2 || !mode.isEmpty() || (checking && args.size() != 2))
        fail("usage: vornak-art [--check] <art-dir> <pictures-dir> [--sheet file.png] [name...]");
    const QString artDir = args.takeFirst();
    const QString outDir = args.takeFirst();
    if (!QDir().mkpath(outDir))
        fail("cannot create " + outDir);

    for (const Picture &p : pictures()) {
        if (!args.isEmpty() && !args.contains(QLatin1String(p.name)))
            continue;
        const QString source = artDir + "/" + p.name + ".svg";
        QSvgRenderer svg(source);
        if (!svg.isValid() || svg.viewBoxF().isEmpty())
            fail("cannot read " + source);
        for (int w : p.widths) {
            const QImage image = render(svg, w, p.jpeg);
            out.image(image, outDir + "/" + fileName(p, w), p.jpeg);
            std::printf("%s %dx%d\n", qPrintable(fileName(p, w)), image.width(), image.height());
        }
    }
    writeResourceList(out, outDir);
    out.onlyRendered(outDir);
    if (!sheet.isEmpty())
        writeSheet(sheet, outDir);
    return out.finish();
}
