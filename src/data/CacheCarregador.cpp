/*
 * Stores the module as two files: the bytes, and a small header with the date on line one and the
 * byte count on line two. The header makes a copy count: escrever removes it first and commits it
 * last, and ler refuses a module whose size differs from it. Input that gravar rejects and writes
 * that fail both end in apagar, rather than leaving the previous copy in use.
 */
#include "data/CacheCarregador.h"
#include "base/Log.h"
#include "runtime/Device.h"
#include "runtime/Runtime.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

const char* const CacheCarregador::PASTA = "cache";
const char* const CacheCarregador::CABECALHO = "carregador.txt";
const char* const CacheCarregador::MODULO = "carregador.vmod";

namespace {
const QString NOVO = QStringLiteral(".novo");
}

QString CacheCarregador::caminho(const char* arquivo)
{
    return QDir(Runtime::device().storageFolder()).filePath(QLatin1String(PASTA) + QLatin1Char('/') + QLatin1String(arquivo));
}

bool CacheCarregador::assinaturaValida(const QByteArray& dados)
{
    // Comes first because at() needs an index inside the array.
    if (dados.size() < 8)
        return false;
    const char marca = dados.at(0);
    return (marca == 'C' || marca == 'F' || marca == 'Z') && dados.at(1) == 'W' && dados.at(2) == 'S';
}

std::optional<CacheCarregador::Copia> CacheCarregador::ler()
{
    QFile cab(caminho(CABECALHO));
    QFile mod(caminho(MODULO));
    if (!cab.exists() || !mod.exists())
        return std::nullopt;
    // The header is two short lines; anything longer is not ours.
    if (!cab.open(QIODevice::ReadOnly)) {
        Log::info(QStringLiteral("carregador guardado: nao deu para ler (") + cab.errorString() + QStringLiteral(")"));
        return std::nullopt;
    }
    const QList<QByteArray> linhas = cab.read(4096).split('\n');
    cab.close();
    // value() gives an empty array for a missing line, so a cut-off header fails the test below
    // instead of reading out of range. "D\n2048\n" gives the date "D" and the size 2048, and the
    // module must then be exactly 2048 bytes long.
    const QString data = QString::fromUtf8(linhas.value(0)).trimmed();
    bool numero = false;
    const qint64 tamanho = QString::fromUtf8(linhas.value(1)).trimmed().toLongLong(&numero);
    if (data.isEmpty() || !numero || tamanho <= MIN_BYTES || QFileInfo(mod.fileName()).size() != tamanho) {
        Log::info(QStringLiteral("carregador guardado: descartado (cabecalho nao confere com o arquivo)"));
        return std::nullopt;
    }
    if (!mod.open(QIODevice::ReadOnly)) {
        Log::info(QStringLiteral("carregador guardado: nao deu para ler (") + mod.errorString() + QStringLiteral(")"));
        return std::nullopt;
    }
    // Asks for one byte more than the header states, so a file that grew after the size check
    // yields tamanho + 1 bytes and is refused below.
    const QByteArray dados = mod.read(tamanho + 1);
    if (mod.error() != QFileDevice::NoError) {
        Log::info(QStringLiteral("carregador guardado: nao deu para ler (") + mod.errorString() + QStringLiteral(")"));
        return std::nullopt;
    }
    if (dados.size() != tamanho || !assinaturaValida(dados)) {
        Log::info(dados.size() != tamanho ? QStringLiteral("carregador guardado: descartado (tamanho mudou na leitura)")
                                          : QStringLiteral("carregador guardado: descartado (assinatura invalida)"));
        return std::nullopt;
    }
    return Copia{dados, data};
}

void CacheCarregador::gravar(const QByteArray& dados, const QString& data)
{
    // A line break inside the date would push the size off line two, where ler looks for it.
    // Refused input also drops the copy already kept.
    if (data.trimmed().isEmpty() || data.contains(QLatin1Char('\n')) || dados.size() < MIN_BYTES || !assinaturaValida(dados)) {
        apagar();
        return;
    }
    QString erro;
    if (!escrever(dados, data, &erro)) {
        Log::info(QStringLiteral("carregador guardado: nao deu para gravar (") + erro + QStringLiteral(")"));
        apagar();
        QFile::remove(caminho(MODULO) + NOVO);
    }
}

bool CacheCarregador::escrever(const QByteArray& dados, const QString& data, QString* erro)
{
    const QString pasta = QDir(Runtime::device().storageFolder()).filePath(QLatin1String(PASTA));
    if (!QDir().mkpath(pasta)) {
        *erro = QStringLiteral("sem a pasta ") + QLatin1String(PASTA);
        return false;
    }
    // No header, no valid copy: a write cut short anywhere below leaves none.
    apagarCabecalho();
    // apagarCabecalho ignores the result of the removal, so the file is looked for here: an old
    // header beside a new module of the same size would pass ler with the wrong date.
    if (QFile::exists(caminho(CABECALHO))) {
        *erro = QStringLiteral("o cabecalho antigo nao saiu");
        return false;
    }

    const QString modulo = caminho(MODULO);
    QFile novo(modulo + NOVO);
    if (!novo.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *erro = novo.errorString();
        return false;
    }
    const bool escrito = novo.write(dados) == dados.size() && novo.flush();
    // Taken before close(), which resets the error text.
    const QString erroNovo = novo.errorString();
    novo.close();
    if (!escrito) {
        *erro = erroNovo;
        return false;
    }
    // QFile::rename does not replace an existing file, so the old module has to go first.
    QFile::remove(modulo);
    if (!QFile::rename(modulo + NOVO, modulo)) {
        *erro = QStringLiteral("nao deu para trocar o modulo");
        return false;
    }

    QSaveFile cab(caminho(CABECALHO));
    if (!cab.open(QIODevice::WriteOnly)) {
        *erro = cab.errorString();
        return false;
    }
    cab.write(data.toUtf8() + '\n' + QByteArray::number(dados.size()) + '\n');
    // A failed write above makes commit() return false too, so this one test covers both.
    if (!cab.commit()) {
        *erro = cab.errorString();
        return false;
    }
    return true;
}

void CacheCarregador::apagarCabecalho() { QFile::remove(caminho(CABECALHO)); }

void CacheCarregador::apagar()
{
    apagarCabecalho();
    QFile::remove(caminho(MODULO));
}

// The first match wins. A header present with an empty value gives an empty string; none means it
// is absent or there is no list.
std::optional<QString> CacheCarregador::cabecalho(const Cabecalhos* lista, const QString& nome)
{
    if (!lista)
        return std::nullopt;
    for (const auto& par : *lista) {
        if (QString::fromLatin1(par.first).compare(nome, Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(par.second);
    }
    return std::nullopt;
}
