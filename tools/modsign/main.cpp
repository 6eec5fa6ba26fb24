// vornak-modsign --key secret.key [--kind CWS|FWS|ZWS] library.so out.vmod
// Signs a module library with the build's key and packs it into the module
// container the runtime loads.
#include "runtime/ModuleContainer.h"
#include "runtime/ModuleSignature.h"
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <cstdio>

// Gives main its exit code, 1 for usage and file errors alike.
static int fail(const QString& why)
{
    std::fprintf(stderr, "vornak-modsign: %s\n", qPrintable(why));
    return 1;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString keyPath, kind = QStringLiteral("CWS");
    QStringList files;
    // An option in last place has no value to take and falls through to the files: "lib.so
    // out.vmod --key" yields three files and no key path, which ends in the usage message.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--key") && i + 1 < args.size())
            keyPath = args[++i];
        else if (args[i] == QLatin1String("--kind") && i + 1 < args.size())
            kind = args[++i];
        else
            files << args[i];
    }
    if (keyPath.isEmpty() || files.size() != 2)
        return fail(QStringLiteral("usage: --key secret.key [--kind CWS|FWS|ZWS] library.so out.vmod"));
    // CWS, the default, and any value other than FWS or ZWS select Zlib.
    const ModuleContainer::Kind k = kind == QLatin1String("FWS") ? ModuleContainer::Kind::Raw
                                    : kind == QLatin1String("ZWS") ? ModuleContainer::Kind::Lzma
                                                                   : ModuleContainer::Kind::Zlib;
    QFile keyFile(keyPath), libFile(files[0]);
    if (!keyFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read the key ") + keyPath);
    if (!libFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read ") + files[0]);
    const QByteArray library = libFile.readAll();
    // The signature covers the library's bytes as read, before packing, so the chosen kind does
    // not change what is signed.
    const QByteArray signature = ModuleSignature::sign(library, keyFile.readAll());
    // Checked before the output is opened, so a bad key leaves no file behind.
    if (signature.isEmpty())
        return fail(QStringLiteral("the key is not an Ed25519 secret key"));
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write keeps an earlier module intact.
    QSaveFile out(files[1]);
    if (!out.open(QIODevice::WriteOnly) || out.write(ModuleContainer::pack(library, signature, k)) < 0 || !out.commit())
        return fail(QStringLiteral("cannot write ") + files[1]);
    return 0;
}
