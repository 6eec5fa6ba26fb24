/*
 * Writes each entry to memory first and then, if a storage folder exists, to a file that is opened
 * and closed per entry. One static state holds the entries, the path and the test clock. File
 * failures are dropped silently, so the entry may then exist in memory alone.
 */
#include "base/Log.h"
#include "runtime/Device.h"
#include "runtime/Runtime.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

const char* const Log::ARQUIVO = "tidewell-log.txt";

namespace {
struct Estado {
    QStringList ultimas;
    QString caminho;
    bool resolvido = false;
    bool conferido = false;  // the file's mode was checked this run
    std::function<QTime()> agora;
};

Estado& estado()
{
    static Estado e;
    return e;
}

// Marked resolved even when no folder is found, so the device is asked once until reiniciar.
void resolver(Estado& e)
{
    if (e.resolvido)
        return;
    e.resolvido = true;
    const QString pasta = Runtime::device().storageFolder();
    if (!pasta.isEmpty())
        e.caminho = QDir(pasta).filePath(QString::fromLatin1(Log::ARQUIVO));
}
}  // namespace

QString Log::mascarar(const QString& mensagem)
{
    // The value ends at an ampersand, blank or double quote: "acesso=abc&x=1" becomes
    // "acesso=***&x=1". The captured key keeps its own casing.
    static const QRegularExpression acesso(QStringLiteral("(acesso=)[^&\\s\"]+"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString m = mensagem;
    m.replace(acesso, QStringLiteral("\\1***"));
    return m;
}

void Log::info(const QString& mensagem)
{
    Estado& e = estado();
    const QTime t = e.agora ? e.agora() : QTime::currentTime();
    const QString entrada = QLatin1Char('[') + t.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("] ")
                            + mascarar(mensagem);
    e.ultimas.append(entrada);
    while (e.ultimas.size() > MAX_ULTIMAS)
        e.ultimas.removeFirst();

    resolver(e);
    if (e.caminho.isEmpty())
        return;
    QFileInfo info(e.caminho);
    bool novo = !info.exists();
    // An oversized log is deleted whole and begun again. If removal fails, novo stays false and
    // the entry is appended to the old file.
    if (info.isFile() && info.size() > MAX_BYTES)
        novo = QFile::remove(e.caminho);
    QFile f(e.caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    // The log names accounts and servers: readable by the app's user only,
    // also when an older file was left wider.
    constexpr QFileDevice::Permissions DONO = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    constexpr QFileDevice::Permissions OUTROS = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // An existing file has its mode checked on the first successful open only; a newly created one
    // is always restricted, before the entry is written.
    if (novo || !e.conferido) {
        e.conferido = true;
        if (novo || (f.permissions() & OUTROS))
            f.setPermissions(DONO);
    }
    f.write(entrada.toUtf8());
    f.write("\n", 1);
}

QString Log::caminho()
{
    Estado& e = estado();
    resolver(e);
    return e.caminho;
}

QStringList Log::ultimas() { return estado().ultimas; }

// The test clock is kept; only entries and file state are forgotten.
void Log::reiniciar()
{
    Estado& e = estado();
    e.ultimas.clear();
    e.caminho.clear();
    e.resolvido = false;
    e.conferido = false;
}

void Log::usarRelogio(std::function<QTime()> agora) { estado().agora = std::move(agora); }
