#pragma once
#include "runtime/Filters.h"
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

class Picture;

// The pass's pictures by name, decoded once and shared by every picture
// item made from them, and the colour filters the pass uses. The pictures
// are drawn at twice the stage's units; items show them at their size in
// units. One instance lives with the pass controller.
class ArtePasse : public QObject {
    Q_OBJECT
public:
    // The encoded picture (PNG) of a name; empty when there is none.
    using Fontes = std::function<QByteArray(const QString& nome)>;
    using Log = std::function<void(const QString&)>;

    ArtePasse(Fontes fontes, Log log, QObject* parent = nullptr);
    // The pictures built into the module.
    static Fontes embutidas();
    static QStringList nomes();

    QImage dados(const QString& nome);
    Picture* imagem(const QString& nome, double x = 0, double y = 0);
    Picture* escalada(const QString& nome, double x, double y, double w, double h);
    Picture* nove(const QString& nome, double x, double y, double w, double h, double esq = 10, double cima = 10,
                  double dir = 10, double baixo = 10);
    // The nine-slice image alone (w x h units).
    static QImage noveImagem(const QImage& fonte, double w, double h, double esq, double cima, double dir,
                             double baixo);

    static Filter cinza(double brilho = 0.85);
    static Filter claro(double k = 1.12);
    static Filter escuro(double k = 0.82);

    void log(const QString& linha) const;
    // The game's click sound, played by buttons and dialogs.
    void setSom(std::function<void()> som) { som_ = std::move(som); }
    void som() const;

private:
    Fontes fontes_;
    Log log_;
    std::function<void()> som_;
    QHash<QString, QImage> cache_;
};
