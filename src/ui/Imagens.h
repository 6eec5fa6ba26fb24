#pragma once
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class Picture;

// The launcher's few pictures, each embedded in versions of halving size,
// served at any size from a cache of reductions made in good quality.
class Imagens {
public:
    // A new view of the picture (smoothed, sharing the cached pixels).
    static Picture* original(const QString& nome);
    static Picture* largura(const QString& nome, double larguraPx);
    static Picture* altura(const QString& nome, double alturaPx);
    static Picture* tamanho(const QString& nome, double w, double h);

    // The cached pixels behind tamanho(); null when the art is missing.
    static QImage imagem(const QString& nome, double w, double h);
    static QImage versao(const QString& nome, int indice);  // 0 is the largest
    static QSize tamanhoOriginal(const QString& nome);
    static QSize tamanhoVersao(const QString& nome, int indice);  // without decoding when it can
    static QStringList nomes();
    static QVector<int> versoes(const QString& nome);  // nominal sizes, largest first
    static QString recurso(const QString& nome, int indice);

    // The fitted size a request is served at, and the version it is made from.
    static QSize alvo(const QString& nome, double w, double h);
    static int escolherVersao(const QString& nome, QSize alvo);
    // Sizes a reduction passes through, the last one being the target.
    static QVector<QSize> passos(QSize de, QSize alvo);
    static QImage reduzirBitmap(const QImage& de, int w, int h);

    static QStringList chavesReduzidas();
    static void limpar();

    // Tests: read pictures from elsewhere (a new loader drops what the old
    // one decoded); forget every cache.
    using Carregador = std::function<QImage(const QString& recurso)>;
    static void usarCarregador(Carregador carregador);
    static void reiniciar();

private:
    static QImage redimensionar(const QImage& de, int w, int h);
};
