/*
 * Serves embedded pictures at a requested size, from caches that last between calls. A request is
 * first fitted by alvo, then escolherVersao picks the smallest stored version that covers it,
 * versao decodes that one, and reduzirBitmap shrinks it in steps. Decoded versions, reductions and
 * sizes sit in one shared Estado; limpar empties the reductions, while changing the loader empties
 * the three caches together. The functions that return a Picture wrap the cached pixels in a new
 * view without a parent.
 */
#include "ui/Imagens.h"
#include "base/Log.h"
#include "runtime/Picture.h"
#include "runtime/ClipBands.h"
#include "ui/PixelsCrus.h"
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <cmath>

namespace {
// One picture: its sizes run from largest to smallest, and the position in that list is the
// version index used throughout. The extension ends the resource path and also names the format
// for Qt's reader.
struct Entrada {
    const char* nome;
    QVector<int> tamanhos;
    const char* extensao;
};

const QVector<Entrada>& tabela()
{
    static const QVector<Entrada> t = {
        {"marca", {656, 328, 164}, "png"},  {"logo", {762, 381, 190}, "png"},
        {"escudo", {512, 256, 128}, "png"}, {"avatar", {300, 150, 75}, "png"},
        {"heroi", {1168, 584}, "jpg"},      {"menino", {337, 168, 84}, "png"},
        {"menina", {333, 166, 83}, "png"},
    };
    return t;
}

// The pointer stays valid because the table is static and never changes. An unknown name gives
// null.
const Entrada* entrada(const QString& nome)
{
    for (const Entrada& e : tabela()) {
        if (nome == QLatin1String(e.nome))
            return &e;
    }
    return nullptr;
}

struct Estado {
    QHash<QString, QImage> versoes;    // name + index, for the app's lifetime
    QHash<QString, QImage> reduzidas;  // name@WxH, until limpar()
    QHash<QString, QSize> tamanhos;    // name + index, read from the file header
    Imagens::Carregador carregador;
};

Estado& estado()
{
    static Estado e;
    return e;
}

// A reader told the file's format up front: left to guess, Qt loads every
// image plug-in (and the libraries behind them) to ask each whether it reads
// the file, before falling back to its own PNG reader.
void prepararLeitor(QImageReader& leitor, const char* extensao)
{
    leitor.setAutoDetectImageFormat(false);
    leitor.setFormat(QByteArray(extensao));
}

QImage ler(const QString& caminho, const char* extensao)
{
    QImageReader leitor(caminho);
    prepararLeitor(leitor, extensao);
    return leitor.read();
}

// The view's size is set apart from the image, so a view of missing art can still take up its
// place in a layout.
Picture* vista(const QImage& img, QSize tamanho)
{
    auto* p = new Picture(img);
    p->setSmoothing(true);
    p->setSize(tamanho.width(), tamanho.height());
    p->setInteractive(false);
    return p;
}
}  // namespace

QStringList Imagens::nomes()
{
    QStringList out;
    for (const Entrada& e : tabela())
        out << QString::fromLatin1(e.nome);
    return out;
}

QVector<int> Imagens::versoes(const QString& nome)
{
    const Entrada* e = entrada(nome);
    return e ? e->tamanhos : QVector<int>();
}

// For example, "logo" with index 1 gives ":/pictures/logo-381.png". An unknown name or an index
// out of range gives an empty string; callers test for that before they use the table entry.
QString Imagens::recurso(const QString& nome, int indice)
{
    const Entrada* e = entrada(nome);
    if (!e || indice < 0 || indice >= e->tamanhos.size())
        return QString();
    return QStringLiteral(":/pictures/%1-%2.%3").arg(nome).arg(e->tamanhos[indice]).arg(QLatin1String(e->extensao));
}

QImage Imagens::versao(const QString& nome, int indice)
{
    Estado& s = estado();
    const QString chave = nome + QString::number(indice);
    auto it = s.versoes.constFind(chave);
    if (it != s.versoes.constEnd())
        return it.value();
    const QString caminho = recurso(nome, indice);
    QImage img;
    if (!caminho.isEmpty()) {
        // Without a custom loader the raw pixels are tried first and the embedded file is decoded
        // if they are null. With one, the loader is the sole source.
        if (!s.carregador)
            img = PixelsCrus::ler(PixelsCrus::recurso(nome, entrada(nome)->tamanhos[indice]));
        if (img.isNull())
            img = s.carregador ? s.carregador(caminho) : ler(caminho, entrada(nome)->extensao);
        if (img.isNull())
            Log::info(QStringLiteral("imagens: falta ") + caminho);
        else if (img.format() != QImage::Format_ARGB32_Premultiplied && img.hasAlphaChannel())
            img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    // A missing version is remembered too, so it is reported once.
    s.versoes.insert(chave, img);
    return img;
}

// Tries the cheap answers first: a decoded version, then a remembered size, then the raw pixels'
// size, then the file header. If none of them gives a valid size the version is decoded after all;
// versao remembers the outcome, even a null one, so the next call ends at the first check.
QSize Imagens::tamanhoVersao(const QString& nome, int indice)
{
    Estado& s = estado();
    const QString chave = nome + QString::number(indice);
    const auto decodificada = s.versoes.constFind(chave);
    if (decodificada != s.versoes.constEnd())
        return decodificada->size();
    // A stand-in loader (tests) has no header to read.
    if (s.carregador)
        return versao(nome, indice).size();
    const auto lida = s.tamanhos.constFind(chave);
    if (lida != s.tamanhos.constEnd())
        return *lida;
    // Only the header: choosing a version must not decode every one of them.
    const QString caminho = recurso(nome, indice);
    QSize t;
    if (!caminho.isEmpty())
        t = PixelsCrus::tamanho(PixelsCrus::recurso(nome, entrada(nome)->tamanhos[indice]));
    if (!caminho.isEmpty() && !t.isValid()) {
        QImageReader leitor(caminho);
        prepararLeitor(leitor, entrada(nome)->extensao);
        t = leitor.size();
    }
    if (!t.isValid())
        return versao(nome, indice).size();
    s.tamanhos.insert(chave, t);
    return t;
}

QSize Imagens::tamanhoOriginal(const QString& nome) { return tamanhoVersao(nome, 0); }

// Shrinks a request that exceeds the original, keeping the proportions of the request and not
// those of the picture. With an original of 800x400, asking for 1000x300 gives a factor of 0.8 and
// so 800x240. Missing art or a size that is not positive leaves the factor at 1, and each side
// comes out at least 1.
QSize Imagens::alvo(const QString& nome, double w, double h)
{
    const QSize maior = tamanhoOriginal(nome);
    double f = 1;
    if (!maior.isEmpty() && w > 0 && h > 0)
        f = std::min({1.0, maior.width() / w, maior.height() / h});
    const auto arred = [](double v) { return std::max(1, int(std::floor(v + 0.5))); };
    return {arred(w * f), arred(h * f)};
}

int Imagens::escolherVersao(const QString& nome, QSize alvo)
{
    const int n = versoes(nome).size();
    // Goes from the smallest version up and stops at the first that covers both sides. With
    // versions 800, 400 and 200 wide, a target 300 wide takes the 400 one if its height is enough
    // too. If none covers the target, the largest is used.
    for (int i = n - 1; i >= 0; --i) {
        const QSize v = tamanhoVersao(nome, i);
        if (v.width() >= alvo.width() && v.height() >= alvo.height())
            return i;
    }
    return 0;
}

// Halves, rounding up, until one last step of about two to one or less remains. From 1000x500 to
// 150x75 the steps are 500x250, 250x125 and 150x75. The slack in 2.01 lets 381 go to 190 in one
// step. Both target sides must be at least 1, as reduzirBitmap ensures, or the loop would not end.
QVector<QSize> Imagens::passos(QSize de, QSize alvo)
{
    QVector<QSize> out;
    QSize atual = de;
    while (atual.width() > 2.01 * alvo.width() || atual.height() > 2.01 * alvo.height()) {
        atual = QSize(std::max(alvo.width(), int(std::ceil(atual.width() / 2.0))),
                      std::max(alvo.height(), int(std::ceil(atual.height() / 2.0))));
        out.append(atual);
    }
    out.append(alvo);
    return out;
}

QImage Imagens::redimensionar(const QImage& de, int w, int h)
{
    const bool transparente = de.hasAlphaChannel();
    // Opaque art stays in an opaque format. With alpha, premultiplied pixels keep the colour of
    // transparent ones from bleeding into the edges when neighbours are averaged.
    QImage out(std::max(1, w), std::max(1, h), transparente ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    ClipBands::bands(p, out.rect(), ClipBands::IMAGE_LINES, [&] { p.drawImage(QRectF(0, 0, out.width(), out.height()), de); });
    return out;
}

QImage Imagens::reduzirBitmap(const QImage& de, int w, int h)
{
    if (de.isNull())
        return QImage();
    // Smooth scaling in Qt blends just the nearest source pixels, so one big reduction would skip
    // many of them; going by halves lets them all count.
    QImage atual = de;
    for (const QSize& s : passos(de.size(), QSize(std::max(1, w), std::max(1, h))))
        atual = redimensionar(atual, s.width(), s.height());
    return atual;
}

QImage Imagens::imagem(const QString& nome, double w, double h)
{
    const QSize t = alvo(nome, w, h);
    Estado& s = estado();
    // The key holds the fitted size, so different requests that fit to the same size share one
    // entry.
    const QString chave = QStringLiteral("%1@%2x%3").arg(nome).arg(t.width()).arg(t.height());
    auto it = s.reduzidas.constFind(chave);
    if (it != s.reduzidas.constEnd())
        return it.value();
    const QImage fonte = versao(nome, escolherVersao(nome, t));
    QImage img;
    // A version that already has the right size is used as it is, sharing its pixels.
    if (!fonte.isNull())
        img = fonte.size() == t ? fonte : reduzirBitmap(fonte, t.width(), t.height());
    if (!img.isNull())
        s.reduzidas.insert(chave, img);
    return img;
}

Picture* Imagens::tamanho(const QString& nome, double w, double h)
{
    return vista(imagem(nome, w, h), alvo(nome, w, h));
}

Picture* Imagens::original(const QString& nome)
{
    const QImage img = versao(nome, 0);
    return vista(img, img.size());
}

Picture* Imagens::largura(const QString& nome, double larguraPx)
{
    const QSize o = tamanhoOriginal(nome);
    // The height follows the original's proportions: 200 wide from 800x400 gives 100. Missing art
    // gets a square. A width above the original's is still cut down by alvo.
    const double h = o.isEmpty() ? larguraPx : larguraPx * o.height() / o.width();
    return tamanho(nome, larguraPx, h);
}

Picture* Imagens::altura(const QString& nome, double alturaPx)
{
    const QSize o = tamanhoOriginal(nome);
    const double w = o.isEmpty() ? alturaPx : alturaPx * o.width() / o.height();
    return tamanho(nome, w, alturaPx);
}

QStringList Imagens::chavesReduzidas()
{
    // QHash keeps no fixed order, so the keys are sorted to give a stable list.
    QStringList k = estado().reduzidas.keys();
    k.sort();
    return k;
}

void Imagens::limpar()
{
    // The versions stay; only the reductions go.
    estado().reduzidas.clear();
}

void Imagens::usarCarregador(Carregador carregador)
{
    Estado& s = estado();
    // Clearing a loader that was never set keeps the caches, which reiniciar would empty even
    // then.
    if (!s.carregador && !carregador)
        return;
    // What the old loader decoded is not the new one's.
    s.versoes.clear();
    s.reduzidas.clear();
    s.tamanhos.clear();
    s.carregador = std::move(carregador);
}

void Imagens::reiniciar()
{
    Estado& s = estado();
    s.versoes.clear();
    s.reduzidas.clear();
    s.tamanhos.clear();
    s.carregador = nullptr;
}
