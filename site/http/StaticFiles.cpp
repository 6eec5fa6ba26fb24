/*
 * Answers GET and HEAD requests for the files below one folder. After the method check, resolve()
 * turns the relative path into a canonical one, and the file is examined and opened by that path.
 * An unchanged date ends in a 304, HEAD ends after the headers, and GET hands the open file to the
 * responder. Nothing is cached between requests, so each one looks at the disk again.
 */
#include "http/StaticFiles.h"
#include "http/HttpReply.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QRegularExpression>

StaticFiles::StaticFiles(QString root, std::function<void(const QString&)> log)
    : root_(std::move(root)), log_(std::move(log))
{
}

QString StaticFiles::resolve(const QString& relative) const
{
    // Plain names only: no "..", no hidden files, nothing outside the folder.
    static const QRegularExpression segment(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*$"));
    // split() keeps empty parts, so an empty path, a leading slash or a double slash fails the
    // pattern too.
    const QStringList parts = relative.split(QLatin1Char('/'));
    for (const QString& p : parts) {
        if (!segment.match(p).hasMatch() || p.contains(QLatin1String("..")))
            return {};
    }
    const QString rootCanon = QFileInfo(root_).canonicalFilePath();
    const QFileInfo info(QDir(root_).filePath(relative));
    const QString canon = info.canonicalFilePath();
    // canonicalFilePath() follows symlinks and is empty for a missing file, so a link that leads
    // out of the root is refused here. The added slash keeps a sibling folder such as files-old
    // from passing for the root files.
    if (rootCanon.isEmpty() || canon.isEmpty() || !canon.startsWith(rootCanon + QLatin1Char('/')) || !info.isFile())
        return {};
    return canon;
}

void StaticFiles::serve(const HttpRequest& request, HttpResponder& responder, const QString& relative)
{
    const bool head = request.method() == HttpRequest::Method::Head;
    if (request.method() != HttpRequest::Method::Get && !head) {
        HttpReply::sendJson(responder, 405, {{QStringLiteral("error"), QStringLiteral("Use GET neste endereço.")}});
        return;
    }
    const QString path = resolve(relative);
    if (path.isEmpty()) {
        HttpReply::send(responder, 404, "text/plain; charset=utf-8", "Arquivo não encontrado.\n");
        return;
    }
    const QFileInfo info(path);
    const QByteArray lastModified = HttpReply::httpDate(info.lastModified());
    if (HttpReply::sameDate(request.value("if-modified-since"), info.lastModified())) {
        HttpReply::send(responder, 304, {}, {}, {{"Last-Modified", lastModified}, {"Cache-Control", "no-cache"}});
        return;
    }
    // Goes by the extension alone, without reading the content.
    const QByteArray type = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).name().toLatin1();
    if (head) {
        responder.writeStatusLine(200);
        responder.writeHeader("Content-Type", type);
        // HEAD reports the size of the file although the body stays empty.
        responder.writeHeader("Content-Length", QByteArray::number(info.size()));
        responder.writeHeader("Last-Modified", lastModified);
        responder.writeBody(QByteArray());
        return;
    }
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        log_(QStringLiteral("arquivos: nao deu para abrir %1 (%2)").arg(relative, file->errorString()));
        HttpReply::send(responder, 500, "text/plain; charset=utf-8", "Erro ao ler o arquivo.\n");
        return;
    }
    responder.writeStatusLine(200);
    responder.writeHeader("Content-Type", type);
    responder.writeHeader("Content-Length", QByteArray::number(file->size()));
    responder.writeHeader("Last-Modified", lastModified);
    responder.writeHeader("Cache-Control", "no-cache");
    responder.sendFile(std::move(file));
}
