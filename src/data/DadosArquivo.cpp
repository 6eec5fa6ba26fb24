/*
 * Loads the player settings and the remembered accounts from a JSON file and writes them back.
 * Reading starts from the values already in the caller's configuration and replaces them field by
 * field, so one bad field does not cost the others; accounts go through a stricter pass that drops
 * unusable, repeated and surplus entries. A file that cannot be read or parsed at all is renamed
 * aside, and the caller can learn when that rename failed. Writing builds the whole text in
 * memory, then replaces the old file in one step.
 */
#include "data/DadosArquivo.h"
#include "base/Log.h"
#include "data/Dados.h"
#include "data/ValorJson.h"
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

const char* const DadosArquivo::SUFIXO_ILEGIVEL = ".ilegivel";

QStringList DadosArquivo::ler(const QString& caminho, Configuracoes& config, bool* preso)
{
    // Cleared first, so the caller gets a definite answer on every path, including a missing file,
    // which is not an error and leaves the configuration untouched.
    if (preso)
        *preso = false;
    QFile f(caminho);
    if (!f.exists())
        return {};
    QString erro;
    QJsonObject o;
    if (f.size() > MAX_BYTES) {
        erro = QStringLiteral("arquivo grande demais, ") + QString::number(f.size()) + QStringLiteral(" bytes");
    } else if (!f.open(QIODevice::ReadOnly)) {
        erro = f.errorString();
    } else {
        QJsonParseError pe;
        // The read is bounded as well, so a file that grows after the size check still cannot be
        // loaded whole.
        const QJsonDocument doc = QJsonDocument::fromJson(f.read(MAX_BYTES + 1), &pe);
        if (pe.error != QJsonParseError::NoError)
            erro = QStringLiteral("JSON invalido: ") + pe.errorString() + QStringLiteral(" na posicao ") + QString::number(pe.offset);
        else if (!doc.isObject())
            erro = QStringLiteral("nao e um objeto JSON");
        else
            o = doc.object();
    }
    // Closed before guardarIlegivel renames the file, since some platforms refuse to rename an
    // open one.
    f.close();
    if (!erro.isEmpty()) {
        Log::info(QStringLiteral("dados: nao consegui ler as configuracoes (") + erro + QStringLiteral("); usando o padrao"));
        if (!guardarIlegivel(caminho)) {
            Log::info(QStringLiteral("dados: nao consegui guardar a parte o arquivo ilegivel; ")
                      + QStringLiteral("as configuracoes ficam so na memoria nesta execucao"));
            if (preso)
                *preso = true;
        }
        return {};
    }

    QStringList ignorados;
    const QJsonValue som = o.value(QLatin1String("som"));
    // Only a missing or null value keeps the current setting; anything else is read by truthiness,
    // so 0 turns the sound off.
    if (!som.isNull() && !som.isUndefined())
        config.som = ValorJson::verdade(som);
    const QJsonValue qualidade = o.value(QLatin1String("qualidade"));
    if (Configuracoes::qualidadeAceita(qualidade.toString()))
        config.qualidade = qualidade.toString();
    else if (!qualidade.isUndefined() && !qualidade.isNull())
        ignorados << QStringLiteral("qualidade");
    const QJsonValue fps = o.value(QLatin1String("fps"));
    if (!fps.isNull() && !fps.isUndefined()) {
        // Out-of-range numbers are pulled to the nearest limit rather than refused: 144 becomes
        // 60, and 12.9 is cut to 12, then raised to 30.
        config.fps = qBound(Dados::FPS_MIN, ValorJson::inteiro(fps), Dados::FPS_MAX);
        if (!fps.isDouble())
            ignorados << QStringLiteral("fps");
    }
    const QJsonValue tela = o.value(QLatin1String("telaJogo"));
    if (Configuracoes::telaAceita(tela.toString()))
        config.telaJogo = tela.toString();
    else if (!tela.isUndefined() && !tela.isNull())
        ignorados << QStringLiteral("telaJogo");
    QStringList cortadas;
    const QJsonValue contas = o.value(QLatin1String("contas"));
    // The account list is replaced only by a real array; any other value leaves the current list
    // alone.
    if (contas.isArray())
        cortadas = lerContas(contas, config.contas);
    else if (!contas.isUndefined() && !contas.isNull())
        ignorados << QStringLiteral("contas");
    if (!ignorados.isEmpty())
        Log::info(QStringLiteral("dados: valores ignorados nas configuracoes: ") + ignorados.join(QStringLiteral(", ")));
    return cortadas;
}

// The first entry for a user wins, so file order decides who stays. With eight different valid
// accounts the first six are kept, the last two are returned as cut, and the log counts two
// discarded.
QStringList DadosArquivo::lerContas(const QJsonValue& valor, QList<Conta>& contas)
{
    contas.clear();
    QStringList cortadas;
    int descartadas = 0;
    for (const QJsonValue& v : valor.toArray()) {
        std::optional<Conta> c = Conta::deJson(v);
        bool repetida = false;
        for (const Conta& ja : contas)
            repetida = repetida || (c && ja.mesmoUsuario(c->usuario));
        // Users already cut are compared too, ignoring case, so none is returned twice. The test
        // on c comes first because an unusable entry has no user to read.
        for (const QString& ja : cortadas)
            repetida = repetida || (c && ja.compare(c->usuario, Qt::CaseInsensitive) == 0);
        if (!c || repetida) {
            ++descartadas;
        } else if (contas.size() < Dados::MAX_CONTAS) {
            contas.append(*c);
        } else {
            cortadas.append(c->usuario);
            ++descartadas;
        }
    }
    if (descartadas > 0)
        Log::info(QStringLiteral("dados: ") + QString::number(descartadas) + QStringLiteral(" contas descartadas ao ler"));
    return cortadas;
}

// Slot 0 has the bare suffix and later slots add their number, so slot 2 ends in ".ilegivel.2".
QString DadosArquivo::copiaIlegivel(const QString& caminho, int n)
{
    const QString nome = caminho + QLatin1String(SUFIXO_ILEGIVEL);
    return n == 0 ? nome : nome + QLatin1Char('.') + QString::number(n);
}

bool DadosArquivo::guardarIlegivel(const QString& caminho)
{
    // Kept aside so that the next save does not destroy what may still be
    // recovered by hand. Earlier copies move one place up and only the
    // oldest is dropped; a step that fails leaves every file where it was.
    QFile::remove(copiaIlegivel(caminho, MAX_ILEGIVEIS - 1));
    // Runs from the highest slot down so that each target is already free: 1 moves to 2, then 0 to
    // 1. QFile::rename does not overwrite, so a failed move blocks those after it and the final
    // rename returns false.
    for (int n = MAX_ILEGIVEIS - 2; n >= 0; --n) {
        if (QFileInfo(copiaIlegivel(caminho, n)).isFile())
            QFile::rename(copiaIlegivel(caminho, n), copiaIlegivel(caminho, n + 1));
    }
    return QFile::rename(caminho, copiaIlegivel(caminho, 0));
}

// The keys must stay the same as those ler looks up, or a saved setting falls back to its default
// on the next start.
QByteArray DadosArquivo::json(const Configuracoes& config)
{
    QJsonArray contas;
    for (const Conta& c : config.contas)
        contas.append(c.paraJson());
    QJsonObject o;
    o.insert(QLatin1String("versao"), 1);
    o.insert(QLatin1String("som"), config.som);
    o.insert(QLatin1String("qualidade"), config.qualidade);
    o.insert(QLatin1String("fps"), config.fps);
    o.insert(QLatin1String("telaJogo"), config.telaJogo);
    o.insert(QLatin1String("contas"), contas);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

bool DadosArquivo::gravar(const QString& caminho, const Configuracoes& config)
{
    QSaveFile f(caminho);
    bool ok = f.open(QIODevice::WriteOnly);
    if (ok) {
        // Narrowed to the owner before any content is written.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QByteArray bytes = json(config);
        ok = f.write(bytes) == bytes.size();
        // QSaveFile writes to a temporary file and replaces the real one only on commit, so a
        // short write is cancelled and the earlier settings survive.
        ok = ok ? f.commit() : (f.cancelWriting(), false);
    }
    if (!ok)
        Log::info(QStringLiteral("dados: nao consegui salvar (") + f.errorString() + QStringLiteral(")"));
    return ok;
}
