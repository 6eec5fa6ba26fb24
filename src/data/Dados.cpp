/*
 * Keeps the settings and accounts in one process-wide Estado and writes the whole configuration
 * back after a change. Call carregar before changing anything: salvar writes what is in memory, so
 * an earlier change would put defaults over the file. Passwords take a second path: guardarSenha
 * queues them to the secure store through fila(), whose answers may come much later, and falls
 * back to the enciphered "s" field of the account. senhaDe reads through the same queue, so it
 * sees the outcome of the jobs asked for before it.
 */
#include "data/Dados.h"
#include "base/Log.h"
#include "data/CifraLocal.h"
#include "data/DadosArquivo.h"
#include "data/FilaCofre.h"
#include "data/Privado.h"
#include "data/UserdataAntigo.h"
#include "runtime/Clock.h"
#include "runtime/Device.h"
#include "runtime/Runtime.h"
#include "runtime/SecureStore.h"
#include <QDir>
#include <QFile>
#include <QHash>
#include <memory>

const char* const Dados::ARQUIVO = "vornak-app.json";

namespace {
struct Estado {
    Configuracoes config;
    FilaCofre fila;  // before the stores, which end first and drop their answers
    // Not owned; while null, cofre() creates and uses chaveiro instead.
    SecureStore* cofre = nullptr;
    std::unique_ptr<KeychainSecureStore> chaveiro;
    std::unique_ptr<CifraLocal> cifra;
    bool arquivoPreso = false;  // an unreadable file is in place and must survive this run
    bool presoAvisado = false;
    bool semCofreAvisado = false;
    bool salvo = true;  // the last save reached the file
    // Per account (user in lower case): the latest password change, so that
    // a late store answer does not undo a later change.
    QHash<QString, quint64> versoes;
    quint64 ultimaVersao = 0;
};

Estado& estado()
{
    static Estado e;
    return e;
}

QString pasta() { return Runtime::device().storageFolder(); }

SecureStore& cofre()
{
    Estado& e = estado();
    if (e.cofre)
        return *e.cofre;
    if (!e.chaveiro)
        e.chaveiro = std::make_unique<KeychainSecureStore>();
    return *e.chaveiro;
}

FilaCofre& fila()
{
    Estado& e = estado();
    SecureStore* atual = &cofre();
    // usar() drops the queued and running jobs, so it is called only when the store really
    // changed, not at each access.
    if (e.fila.store() != atual)
        e.fila.usar(atual);
    return e.fila;
}

CifraLocal& cifra()
{
    Estado& e = estado();
    if (!e.cifra)
        e.cifra = std::make_unique<CifraLocal>(pasta());
    return *e.cifra;
}

// Once per run: the passwords are then kept with the local key.
void avisarSemCofre()
{
    Estado& e = estado();
    if (e.semCofreAvisado)
        return;
    e.semCofreAvisado = true;
    Log::info(QStringLiteral("dados: sem cofre no aparelho; senhas lembradas com a chave local"));
}

// Lower case because accounts match ignoring case: "Ana" and "ANA" are one account and must share
// the item "senha:ana".
QString item(const Conta& c) { return QStringLiteral("senha:") + c.usuario.toLower(); }

int indice(const QString& usuario)
{
    const QList<Conta>& contas = estado().config.contas;
    for (int i = 0; i < contas.size(); ++i) {
        if (contas.at(i).mesmoUsuario(usuario))
            return i;
    }
    return -1;
}
}  // namespace

void Dados::carregar()
{
    Estado& e = estado();
    e.config = Configuracoes();
    // Set before the file is read, so that it stands only when the file gives no quality of its
    // own.
    e.config.qualidade = qualidadeAutomatica();
    e.presoAvisado = false;
    // Checked at every start, not only when the fallback first needs the key.
    const QDir dir(pasta());
    Privado::restringir(dir.path(), QStringLiteral("pasta privada"));
    Privado::restringir(dir.filePath(QString::fromLatin1(ARQUIVO)), QStringLiteral("arquivo de configuracoes"));
    Privado::restringir(dir.filePath(QString::fromLatin1(CifraLocal::ARQUIVO)), QStringLiteral("chave local"));
    const QStringList cortadas = DadosArquivo::ler(dir.filePath(QString::fromLatin1(ARQUIVO)), e.config, &e.arquivoPreso);
    // Accounts cut off an overlong list must not leave their passwords behind.
    for (const QString& usuario : cortadas) {
        // A dropped user may also be among the kept accounts, for instance in another letter case.
        // Both share one store item, so it is removed only when no kept account matches.
        if (indice(usuario) < 0 && fila().disponivel())
            fila().apagar(QStringLiteral("senha:") + usuario.toLower(), nullptr);
    }
    // Comes last: it needs the loaded accounts to spot one already known, and arquivoPreso to be
    // set before its own save.
    importarAntigo();
}

bool Dados::salvar()
{
    Estado& e = estado();
    // Changes still take effect in memory during this run, but none reach the file. The message is
    // logged once per carregar, while salvo is updated on each attempt.
    if (e.arquivoPreso) {
        if (!e.presoAvisado)
            Log::info(QStringLiteral("dados: nao salvo; o arquivo ilegivel continua no lugar"));
        e.presoAvisado = true;
        e.salvo = false;
        return false;
    }
    e.salvo = DadosArquivo::gravar(QDir(pasta()).filePath(QString::fromLatin1(ARQUIVO)), e.config);
    return e.salvo;
}

// Picks "low" for 32-bit ARM only: "armv7" gives "low", while "arm64" contains "64" and "aarch64"
// does not start with "arm", so both give "medium". A device query that throws also ends in
// "medium".
QString Dados::qualidadeAutomatica()
{
    try {
        const QString cpu = Runtime::device().info().cpu.toLower();
        if (cpu.startsWith(QLatin1String("arm")) && !cpu.contains(QLatin1String("64")))
            return QStringLiteral("low");
    } catch (...) {
    }
    return QStringLiteral("medium");
}

bool Dados::som() { return estado().config.som; }
QString Dados::qualidade() { return estado().config.qualidade; }
int Dados::fps() { return estado().config.fps; }
QString Dados::telaJogo() { return estado().config.telaJogo; }

void Dados::mudarSom(bool ligado)
{
    estado().config.som = ligado;
    salvar();
}

bool Dados::mudarQualidade(const QString& qualidade)
{
    if (!Configuracoes::qualidadeAceita(qualidade))
        return false;
    estado().config.qualidade = qualidade;
    salvar();
    return true;
}

void Dados::mudarFps(int fps)
{
    // Out-of-range values are clamped, not refused: 24 becomes 30 and 120 becomes 60.
    estado().config.fps = qBound(FPS_MIN, fps, FPS_MAX);
    salvar();
}

bool Dados::mudarTelaJogo(const QString& modo)
{
    if (!Configuracoes::telaAceita(modo))
        return false;
    estado().config.telaJogo = modo;
    salvar();
    return true;
}

// Refers to the live list, so a later lembrarConta, esquecerConta or carregar changes what the
// caller sees; copy it to keep a snapshot.
const QList<Conta>& Dados::contas() { return estado().config.contas; }

std::optional<Conta> Dados::conta(const QString& usuario)
{
    const int i = indice(usuario);
    if (i < 0)
        return std::nullopt;
    return estado().config.contas.at(i);
}

// Moves the account to the front, creating it if needed, and returns a copy. A known account keeps
// its first spelling of usuario, its nickname, level and unknown keys. A blank user changes
// nothing and gives an empty Conta.
Conta Dados::lembrarConta(const QString& usuario, const QString& nome, const std::optional<QString>& senha,
                          bool lembrar)
{
    QList<Conta>& contas = estado().config.contas;
    Conta c;
    if (usuario.trimmed().isEmpty()) {
        Log::info(QStringLiteral("dados: conta sem usuario ignorada"));
        return c;
    }
    const int i = indice(usuario);
    if (i >= 0)
        c = contas.takeAt(i);
    else
        c.usuario = usuario;
    // A given name replaces the old one; without one the old name stays, and the user name serves
    // only when there is none.
    if (!nome.isEmpty())
        c.nome = nome;
    else if (c.nome.isEmpty())
        c.nome = usuario;
    c.ultimo = Runtime::clock().wallTime();
    c.lembrar = lembrar;
    contas.prepend(c);

    // With six accounts kept, a new one makes seven, so the least recently used goes, along with
    // its stored password.
    while (contas.size() > MAX_CONTAS) {
        Conta velha = contas.takeLast();
        guardarSenha(velha, std::nullopt);
    }
    // Runs before salvar because it may set or clear "s", which has to be in the file. With
    // lembrar true but no senha, the stored password is removed as well.
    guardarSenha(contas.first(), lembrar ? senha : std::nullopt);
    salvar();
    return contas.first();
}

void Dados::esquecerConta(const QString& usuario)
{
    QList<Conta>& contas = estado().config.contas;
    const int i = indice(usuario);
    Conta c = i >= 0 ? contas.takeAt(i) : Conta();
    // An unlisted user still gets a removal request, and the item name is built from usuario.
    if (i < 0)
        c.usuario = usuario;
    guardarSenha(c, std::nullopt);
    salvar();
}

void Dados::atualizarPersonagem(const QString& usuario, const std::optional<QString>& apelido, int nivel)
{
    const int i = indice(usuario);
    if (i < 0)
        return;
    Conta& c = estado().config.contas[i];
    c.apelido = apelido;
    c.nivel = nivel;
    salvar();
}

// Stores the password, or removes it when senha is none. It changes conta.s without saving, so the
// caller must call salvar afterwards.
void Dados::guardarSenha(Conta& conta, const std::optional<QString>& senha)
{
    Estado& e = estado();
    conta.s.reset();
    const QString usuario = conta.usuario;
    // Each change gets a new number before its job is queued. If write 4 fails after change 5 was
    // made for the same user, the numbers differ and the old password is not put into "s".
    const quint64 versao = ++e.ultimaVersao;
    e.versoes.insert(usuario.toLower(), versao);
    FilaCofre& f = fila();
    if (!f.disponivel()) {
        if (senha) {
            avisarSemCofre();
            conta.s = cifra().cifrar(*senha);
        }
        return;
    }
    const QString nome = item(conta);
    if (!senha) {
        f.apagar(nome, [](bool ok) {
            if (!ok)
                Log::info(QStringLiteral("dados: cofre do aparelho nao apagou a senha"));
        });
        return;
    }
    // Captures values and not conta: by the time the answer comes the list may have been reordered
    // or the account removed, so it is looked up again by user.
    f.gravar(nome, senha->toUtf8(), [usuario, versao, nome, texto = *senha](bool ok) {
        if (ok)
            return;
        Log::info(QStringLiteral("dados: cofre do aparelho falhou; senha guardada com a chave local"));
        Estado& e = estado();
        const int i = indice(usuario);
        if (e.versoes.value(usuario.toLower()) == versao && i >= 0) {  // not changed or forgotten since
            e.config.contas[i].s = cifra().cifrar(texto);
            // The caller's own salvar may have run long before this answer, so the new "s" needs a
            // save here.
            salvar();
        }
        fila().apagar(nome, nullptr);  // no older item left behind
    });
}

void Dados::senhaDe(const std::optional<Conta>& conta, RetornoSenha fim)
{
    auto responder = [fim](const std::optional<QString>& senha) {
        if (fim)
            Runtime::guard([&] { fim(senha); });
    };
    // Answered at once, without asking the store.
    if (!conta || !conta->lembrar) {
        responder(std::nullopt);
        return;
    }
    // "s" is written only when the store did not take the password and is
    // removed whenever it does: when present it is the latest password,
    // also over an item a failing store could not remove.
    auto doArquivo = [](const Conta& c) -> std::optional<QString> {
        if (!c.s)
            return std::nullopt;
        std::optional<QString> senha = cifra().decifrar(*c.s);
        if (!senha)
            Log::info(QStringLiteral("dados: senha guardada ilegivel"));
        return senha;
    };
    FilaCofre& f = fila();
    if (!f.disponivel()) {
        avisarSemCofre();
        responder(doArquivo(*conta));
        return;
    }
    // The answer may come after the caller's object is gone, so the job works on a copy.
    const Conta dada = *conta;
    f.ler(item(dada), [dada, responder, doArquivo](SecureStore::Read r, const QByteArray& bytes) {
        // The account as it is now: a write that failed meanwhile left the password in "s".
        const int i = indice(dada.usuario);
        // An account no longer listed is judged by the copy given. The order of the tests matters:
        // lembrar switched off meanwhile wins over everything, then "s", then the store's item; a
        // missing item and a failed read both give none.
        const Conta agora = i >= 0 ? estado().config.contas.at(i) : dada;
        if (!agora.lembrar)
            responder(std::nullopt);
        else if (agora.s)
            responder(doArquivo(agora));
        else if (r == SecureStore::Read::Found)
            responder(QString::fromUtf8(bytes));
        else
            responder(std::nullopt);
    });
}

// Queued as a job of its own that ends at once, so it also works without a usable store and may
// run before returning when the queue is idle.
void Dados::depoisDoCofre(std::function<void()> fim) { fila().depois(std::move(fim)); }

void Dados::importarAntigo()
{
    const QString caminho = QDir(pasta()).filePath(QString::fromLatin1(UserdataAntigo::ARQUIVO));
    QFile f(caminho);
    if (!f.exists())
        return;
    QString erro;
    std::optional<UserdataAntigo> antigo;
    if (!f.open(QIODevice::ReadOnly))
        erro = f.errorString();
    else
        antigo = UserdataAntigo::ler(f.read(2 + 0xFFFF), &erro);
    f.close();
    // An unreadable file is left in place and tried again at the next carregar.
    if (!antigo) {
        Log::info(QStringLiteral("dados: userdata do app antigo ilegivel (") + erro + QStringLiteral(")"));
        return;
    }
    // An account already listed keeps its current data. In that case, and when the old record is
    // incomplete, nothing is imported but the old file is still removed below.
    if (antigo->completo && indice(antigo->usuario) < 0) {
        lembrarConta(antigo->usuario, antigo->usuario, antigo->senha, true);
        Log::info(QStringLiteral("dados: conta do app antigo importada"));
        // Until the account is on file, the earlier app's copy is the only one.
        if (!estado().salvo) {
            Log::info(QStringLiteral("dados: userdata do app antigo mantido ate salvar"));
            return;
        }
    }
    if (!QFile::remove(caminho))
        Log::info(QStringLiteral("dados: nao consegui apagar o userdata do app antigo"));
}

void Dados::usarCofre(SecureStore* cofre)
{
    Estado& e = estado();
    // Detaches the queue first, so that no pending answer of the old store arrives; the next
    // fila() binds it to the new one.
    e.fila.usar(nullptr);
    e.cofre = cofre;
}

void Dados::reiniciar()
{
    Estado& e = estado();
    e.config = Configuracoes();
    e.arquivoPreso = false;
    e.presoAvisado = false;
    e.semCofreAvisado = false;
    e.salvo = true;
    e.versoes.clear();
    // Must come before chaveiro.reset(), as the queue may still point to that keychain. Files on
    // disk are not touched, and ultimaVersao goes on counting, so no version number is used twice.
    e.fila.usar(nullptr);
    e.cofre = nullptr;
    e.chaveiro.reset();
    e.cifra.reset();
}
