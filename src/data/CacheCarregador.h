#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// The kept copy of the game loader module under "cache/" in private
// storage, with the server's "Last-Modified" text for revalidation.
// Holds no state: every call works on the files.
class CacheCarregador {
public:
    static const char* const PASTA;      // "cache"
    static const char* const CABECALHO;  // "carregador.txt"
    static const char* const MODULO;     // module file name
    static constexpr qint64 MIN_BYTES = 1000;

    struct Copia {
        QByteArray dados;
        QString data;  // the stored date text, trimmed
    };
    using Cabecalhos = QList<QPair<QByteArray, QByteArray>>;

    static std::optional<Copia> ler();
    static void gravar(const QByteArray& dados, const QString& data);
    static void apagar();
    static bool assinaturaValida(const QByteArray& dados);
    static std::optional<QString> cabecalho(const Cabecalhos* lista, const QString& nome);

    static QString caminho(const char* arquivo);

private:
    static void apagarCabecalho();
    static bool escrever(const QByteArray& dados, const QString& data, QString* erro);
};
