/*
 * Starts the demo site from its command line and runs it until a stop signal. The options are
 * gathered in SiteOptions, Site::start() takes them, and the Qt event loop runs until quit().
 * SIGINT and SIGTERM reach that loop through a socket pair, so site.stop() runs in ordinary code
 * after exec() returns. Exit code 2 means a bad listen value and 1 a failed start.
 */
#include "web/Site.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStandardPaths>
#include <QTextStream>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int stopPipe[2] = {-1, -1};  // the signal handler's one async-safe way to reach the event loop

// Runs in signal context, where write() is allowed but quit() is not. The value of the byte does
// not matter, its arrival wakes the notifier.
void onStopSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(stopPipe[1], &c, 1);
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Must come before writableLocation() below, because AppDataLocation contains the application
    // name.
    app.setApplicationName(QStringLiteral("vornak-site"));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Site de demonstracao do Vornak: API, paginas, arquivos do jogo, gateway e servidor do jogo."));
    p.addHelpOption();
    p.addOption({QStringLiteral("listen"), QStringLiteral("Endereco e porta (padrao 127.0.0.1:8787)."), QStringLiteral("host:porta"),
                 QStringLiteral("127.0.0.1:8787")});
    p.addOption({QStringLiteral("data"), QStringLiteral("Pasta dos dados (banco, arquivos do jogo, certificado)."), QStringLiteral("pasta")});
    p.addOption({QStringLiteral("jogo"), QStringLiteral("Pasta dos arquivos do jogo (padrao: a pasta do jogo dentro de --data; vazia, a da compilacao: "
                                "" VORNAK_GAME_FILES ")."),
                 QStringLiteral("pasta")});
    p.addOption({QStringLiteral("config"), QStringLiteral("Arquivo JSON de configuracao."), QStringLiteral("arquivo")});
    p.addOption({QStringLiteral("tls"), QStringLiteral("Servir HTTPS e WSS com um certificado gerado.")});
    p.process(app);

    SiteOptions o;
    const QString listen = p.value(QStringLiteral("listen"));
    // The last colon splits host from port, so [::1]:8787 gives [::1] and 8787. The brackets then
    // come off, since setAddress() takes the bare address.
    const int colon = listen.lastIndexOf(QLatin1Char(':'));
    bool portOk = false;
    o.port = listen.mid(colon + 1).toUShort(&portOk);
    QString host = listen.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    // colon is -1 when there is none and 0 when the host is empty. toUShort() refuses ports above
    // 65535, and setAddress() only parses literal IP addresses, so a host name ends here too.
    if (colon <= 0 || !portOk || !o.address.setAddress(host)) {
        QTextStream(stderr) << "vornak-site: --listen precisa ser host:porta, por exemplo 127.0.0.1:8787\n";
        return 2;
    }
    o.dataDir = p.isSet(QStringLiteral("data"))
                    ? p.value(QStringLiteral("data"))
                    : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    o.configFile = p.value(QStringLiteral("config"));
    o.gameFiles = p.value(QStringLiteral("jogo"));
    o.builtGameFiles = QStringLiteral(VORNAK_GAME_FILES);
    o.tls = p.isSet(QStringLiteral("tls"));
    if (!o.address.isLoopback())
        QTextStream(stderr) << "vornak-site: aviso: ouvindo fora do loopback (" << host << ")\n";

    Site site;
    QString error;
    if (!site.start(o, error)) {
        QTextStream(stderr) << "vornak-site: " << error << '\n';
        return 1;
    }
    // A clean stop on SIGTERM/SIGINT so the database closes properly.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, stopPipe) == 0) {
        auto* notifier = new QSocketNotifier(stopPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
        // Installed last, once the pipe and its notifier exist; a signal before exec() leaves its
        // byte waiting in the socket. If socketpair() fails, the default action stays and a signal
        // ends the process without site.stop().
        for (int sig : {SIGINT, SIGTERM})
            std::signal(sig, onStopSignal);
    }
    const int rc = app.exec();
    site.stop();
    return rc;
}
