#pragma once
#include "http/HttpRequest.h"
#include "http/HttpResponder.h"
#include <QString>
#include <functional>

// Files of one folder, answered with Last-Modified and 304 for an
// unchanged If-Modified-Since; bodies are streamed from disk.
class StaticFiles {
public:
    StaticFiles(QString root, std::function<void(const QString&)> log);

    void serve(const HttpRequest& request, HttpResponder& responder, const QString& relative);

private:
    QString resolve(const QString& relative) const;
    QString root_;
    std::function<void(const QString&)> log_;
};
