#pragma once
#include "net/ApiPaginas.h"
#include "net/ApiPedido.h"
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

// The app's only client of the game site: every derived address, the JSON
// routes and the two per-server pages. Each request ends in exactly one
// callback, on the app's thread, with a message ready for the player.
class Api {
public:
    static constexpr int VERSAO_APP = 8;
    static constexpr int LIMITE_MS = 20000;  // whole-request limit without progress
    static const char* const PASTA_CLIENTE;  // folder of the game files
    // The most each kind of answer may hold; a larger one is refused unread
    // as if no answer had come.
    static constexpr qint64 MAX_JSON = 1 << 20;
    static constexpr qint64 MAX_PAGINA = 1 << 20;   // a server's status or character page
    static constexpr qint64 MAX_MODULO = 64 << 20;  // the game module

    using Retorno = std::function<void(bool ok, const QJsonValue& dados, int status, const QString& msg)>;
    using RetornoTexto = std::function<void(bool ok, const QString& texto, int status, const QString& msg)>;
    using RetornoPersonagens =
        std::function<void(bool ok, const QList<Personagem>& lista, int status, const QString& msg)>;
    using RetornoEstado = std::function<void(bool noAr, int jogadores, bool ok)>;
    using Parametros = QList<QPair<QString, QString>>;
    using Cabecalhos = QList<QPair<QByteArray, QByteArray>>;
    using Progresso = ApiPedido::Progresso;
    using RetornoBaixado = std::function<void(const ApiResultado& r)>;

    // The server base address; starts from the built-in default.
    static QString servidor();
    static void usarBase(const QString& servidor);
    // The desktop test build's launch arguments: a "site=" + address one
    // replaces the built-in default (the last one counts).
    static void usarArgumentos(const QStringList& argumentos);

    static QString base();
    static QString urlApi();
    static QString urlCliente();
    static QString urlConfig();
    static QString urlWs();
    static QString host();

    static void post(const QString& rota, const QJsonObject& corpo, Retorno fim);
    static void get(const QString& endereco, const Parametros& parametros, RetornoTexto fim);
    // A file's raw bytes (the game module), with extra request headers and
    // progress notices; the result keeps the answer's headers.
    static void baixar(const QString& endereco, const Cabecalhos& cabecalhos, Progresso progresso, RetornoBaixado fim);

    static void servidores(Retorno fim);
    static void entrar(const QString& usuario, const QString& senha, Retorno fim);
    static void cadastrar(const QString& nome, const QString& email, const QString& senha, Retorno fim);
    static void criarChave(const QString& uhash, const QJsonValue& areaId, const QString& token, Retorno fim);
    static void criarPersonagem(const QString& uhash, const QString& apelido, bool menino, const QJsonValue& areaId,
                                const QString& token, Retorno fim);
    static void personagens(const QString& requestUrl, const QString& uhash, RetornoPersonagens fim);
    static void estado(const QString& requestUrl, RetornoEstado fim);

    // Tests: the time a request may go without progress.
    static void usarLimite(int ms);
    // Tests: requests handed to the network since the last reset, counted as
    // they are sent, so a test can tell at once that a tap sent nothing more.
    static int enviados();
    // Tests: requests whose one call has not come yet.
    static int emAndamento();
    // Drops every request in flight without calling back and forgets the base.
    static void reiniciar();
};
