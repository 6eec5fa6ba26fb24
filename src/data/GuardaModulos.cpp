#include "data/GuardaModulos.h"
#include "base/Log.h"
#include "data/CacheCarregador.h"
#include "runtime/Device.h"
#include "runtime/Runtime.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QVector>
#include <algorithm>

const char* const GuardaModulos::ARQUIVO = "modulos-abertos.json";

namespace {
constexpr qint64 MAX_BYTES = 64 * 1024;

struct Estado {
    std::optional<GuardaModulos::Queda> abrindo;  // vezes unused
    QVector<GuardaModulos::Queda> quedas;
};

bool digestoValido(const QString& d)
{
    if (d.size() != 64)
        return false;
    for (const QChar c : d) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    }
    return true;
}

bool arquivoValido(const QString& a) { return !a.isEmpty() && a.size() <= 200; }

void ilegivel(const QString& porque)
{
    Log::info(QStringLiteral("sessao: guarda de modulos ilegivel (") + porque + QStringLiteral("); recomecando"));
}

// A file that cannot be read whole as ours counts as empty: the guard is a
// safety net, and a broken net must never keep the game from opening.
Estado ler()
{
    Estado e;
    QFile f(GuardaModulos::caminho());
    if (!f.exists())
        return e;
    if (!f.open(QIODevice::ReadOnly)) {
        ilegivel(f.errorString());
        return e;
    }
    const QByteArray bytes = f.read(MAX_BYTES + 1);
    if (bytes.size() > MAX_BYTES) {
        ilegivel(QStringLiteral("grande demais"));
        return e;
    }
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &erro);
    if (!doc.isObject()) {
        ilegivel(erro.error != QJsonParseError::NoError ? erro.errorString() : QStringLiteral("nao e um objeto"));
        return e;
    }
    const QJsonObject raiz = doc.object();
    const QJsonValue abrindo = raiz.value(QLatin1String("abrindo"));
    if (abrindo.isObject()) {
        const QString a = abrindo.toObject().value(QLatin1String("arquivo")).toString();
        const QString d = abrindo.toObject().value(QLatin1String("digesto")).toString();
        if (arquivoValido(a) && digestoValido(d))
            e.abrindo = GuardaModulos::Queda{a, d, 0};
        else
            ilegivel(QStringLiteral("marca sem arquivo ou digesto"));
    } else if (!abrindo.isUndefined() && !abrindo.isNull()) {
        ilegivel(QStringLiteral("marca que nao e um objeto"));
    }
    bool ruins = false;
    for (const QJsonValue v : raiz.value(QLatin1String("quedas")).toArray()) {
        const QJsonObject o = v.toObject();
        const GuardaModulos::Queda q{o.value(QLatin1String("arquivo")).toString(),
                                     o.value(QLatin1String("digesto")).toString(),
                                     o.value(QLatin1String("vezes")).toInt(0)};
        if (arquivoValido(q.arquivo) && digestoValido(q.digesto) && q.vezes > 0 && e.quedas.size() < GuardaModulos::MAX_ARQUIVOS)
            e.quedas.append(q);
        else
            ruins = true;
    }
    if (ruins)
        ilegivel(QStringLiteral("quedas com campos errados"));
    return e;
}

void gravar(const Estado& e)
{
    const QString caminho = GuardaModulos::caminho();
    if (!e.abrindo && e.quedas.isEmpty()) {
        QFile::remove(caminho);
        return;
    }
    QJsonObject raiz;
    if (e.abrindo)
        raiz.insert(QLatin1String("abrindo"), QJsonObject{{"arquivo", e.abrindo->arquivo}, {"digesto", e.abrindo->digesto}});
    QJsonArray quedas;
    for (const auto& q : e.quedas)
        quedas.append(QJsonObject{{"arquivo", q.arquivo}, {"digesto", q.digesto}, {"vezes", q.vezes}});
    raiz.insert(QLatin1String("quedas"), quedas);
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(raiz).toJson(QJsonDocument::Compact)) < 0 || !f.commit())
        Log::info(QStringLiteral("sessao: guarda de modulos: nao deu para gravar (") + f.errorString() + QStringLiteral(")"));
}
}  // namespace

QString GuardaModulos::caminho() { return QDir(Runtime::device().storageFolder()).filePath(QLatin1String(ARQUIVO)); }

QString GuardaModulos::digesto(const QByteArray& assinatura)
{
    return QString::fromLatin1(QCryptographicHash::hash(assinatura, QCryptographicHash::Sha256).toHex());
}

void GuardaModulos::marcar(const QString& arquivo, const QString& digesto)
{
    Estado e = ler();
    e.abrindo = Queda{arquivo, digesto, 0};
    gravar(e);
}

void GuardaModulos::limpar()
{
    if (!QFile::exists(caminho()))
        return;
    Estado e = ler();
    if (!e.abrindo)
        return;
    e.abrindo.reset();
    gravar(e);
}

std::optional<GuardaModulos::Queda> GuardaModulos::conferirInicio()
{
    if (!QFile::exists(caminho()))
        return std::nullopt;
    Estado e = ler();
    if (!e.abrindo) {
        gravar(e);  // a broken file is rewritten with what could be read of it
        return std::nullopt;
    }
    Queda q = *e.abrindo;
    e.abrindo.reset();
    // Per file only the latest digest that ended the app is counted: another one starts over.
    auto it = std::find_if(e.quedas.begin(), e.quedas.end(), [&](const Queda& x) { return x.arquivo == q.arquivo; });
    if (it != e.quedas.end() && it->digesto == q.digesto) {
        q.vezes = qMin(it->vezes, 1000) + 1;
        e.quedas.erase(it);
    } else {
        if (it != e.quedas.end())
            e.quedas.erase(it);
        q.vezes = 1;
    }
    e.quedas.prepend(q);
    if (e.quedas.size() > MAX_ARQUIVOS)
        e.quedas.resize(MAX_ARQUIVOS);
    const bool doCache = q.arquivo == QLatin1String(CacheCarregador::MODULO);
    if (doCache)
        CacheCarregador::apagar();
    Log::info(QStringLiteral("sessao: %1 (%2) fechou o app ao abrir, %3a vez%4")
                  .arg(q.arquivo, curto(q.digesto)).arg(q.vezes)
                  .arg(doCache ? QStringLiteral("; o guardado no celular foi apagado") : QString()));
    gravar(e);
    return q;
}

bool GuardaModulos::emQuarentena(const QString& arquivo, const QString& digesto)
{
    if (!QFile::exists(caminho()))
        return false;
    for (const Queda& q : ler().quedas) {
        if (q.arquivo == arquivo)
            return q.digesto == digesto && q.vezes >= VEZES_QUARENTENA;
    }
    return false;
}
