/*
 * Decides whether the game can be entered again without running out of memory. It compares the
 * dearest session so far with the device's free memory, or with fixed limits on the app's own
 * memory while no device reading exists. lerMemoriaAparelho supplies the reading, on Android
 * through a callback, so memoriaCheia works with the last values that arrived.
 */
#include "app/OrcamentoMemoria.h"
#include "base/Log.h"
#include "runtime/Device.h"
#include "runtime/HeapUsage.h"
#include "runtime/Runtime.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cmath>

const char* const OrcamentoMemoria::ARQUIVO_TESTE = "aparelho-teste.txt";

namespace {
QString mb(double v) { return QString::number(qRound64(v)); }
}  // namespace

// Twelve percent of the total, but at least 400 MB: a 4000 MB device keeps 480 MB, a 2000 MB one
// keeps 400 MB because 12% would be just 240 MB.
double OrcamentoMemoria::reserva(double totalMb) { return qMax(RESERVA_MINIMA_MB, 0.12 * totalMb); }

// A reading of zero or less counts as 0 MB.
double OrcamentoMemoria::appMb()
{
    const qint64 b = Runtime::device().processMemory();
    return b > 0 ? b / 1048576.0 : 0;
}

// Keeps the highest cost seen, so one cheap session does not lower the estimate for the next
// entry.
void OrcamentoMemoria::sessaoCustou(double mb)
{
    if (mb > custoSessaoMb_)
        custoSessaoMb_ = mb;
}

void OrcamentoMemoria::lerMemoriaAparelho()
{
    Device& d = Runtime::device();
    if (d.isDesktopTestBuild()) {
        QFile f(QDir(d.storageFolder()).filePath(QString::fromLatin1(ARQUIVO_TESTE)));
        if (!f.open(QIODevice::ReadOnly))
            return;
        const QStringList partes = QString::fromUtf8(f.read(256)).trimmed().split(QLatin1Char(','));
        bool okTotal = false, okLivre = false;
        const double total = partes.value(0).trimmed().toDouble(&okTotal);
        const double livre = partes.value(1).trimmed().toDouble(&okLivre);
        // value() gives an empty string for a missing part, which fails to convert. Both numbers
        // are checked before either is stored, so total and free come from the same reading.
        if (partes.size() < 2 || !okTotal || !okLivre)
            return;  // a malformed test file is ignored
        totalMb_ = total;
        livreMb_ = livre;
        Log::info(QStringLiteral("memoria do aparelho (TESTE no PC): livre %1 MB de %2 MB")
                      .arg(partes.value(1).trimmed(), partes.value(0).trimmed()));
        return;
    }
    if (d.info().platform != QLatin1String("android"))
        return;
    // The callback may run after this object is destroyed. The weak pointer expires with vivo_,
    // and is tested before any member is touched.
    std::weak_ptr<bool> vivo = vivo_;
    d.readMeminfo([this, vivo](const MeminfoReading& r) {
        if (vivo.expired())
            return;
        switch (r.failure) {
        case MeminfoReading::Failure::None:
            lerMeminfo(r.text);
            break;
        case MeminfoReading::Failure::Security:
            Log::info(QStringLiteral("memoria do aparelho: sem leitura (seguranca)"));
            break;
        case MeminfoReading::Failure::Read:
        case MeminfoReading::Failure::Other:
            Log::info(QStringLiteral("memoria do aparelho: sem leitura (") + r.error + QStringLiteral(")"));
            break;
        }
    });
}

void OrcamentoMemoria::lerMeminfo(const QByteArray& bytes)
{
    const QString texto = QString::fromLatin1(bytes);
    static const QRegularExpression total(QStringLiteral("MemTotal:\\s*(\\d+)"));
    static const QRegularExpression livre(QStringLiteral("MemAvailable:\\s*(\\d+)"));
    const QRegularExpressionMatch t = total.match(texto), l = livre.match(texto);
    if (!t.hasMatch() || !l.hasMatch()) {
        Log::info(QStringLiteral("memoria do aparelho: /proc/meminfo sem MemTotal/MemAvailable (%1 caracteres)")
                      .arg(texto.size()));
        return;
    }
    // The kernel gives both figures in kB, hence the division by 1024: 4096000 becomes 4000 MB.
    totalMb_ = t.captured(1).toDouble() / 1024;
    livreMb_ = l.captured(1).toDouble() / 1024;
    Log::info(QStringLiteral("memoria do aparelho: livre %1 MB de %2 MB (app %3 MB)")
                  .arg(mb(livreMb_), mb(totalMb_), mb(appMb())));
}

bool OrcamentoMemoria::memoriaCheia() const
{
    if (entradas_ == 0)
        return false;
    const double custo = qMax(custoSessaoMb_, CUSTO_MINIMO_MB);
    const double app = appMb();
    bool cheia = false;
    QString conta;
    // Both values start at -1, so this branch needs a successful reading. With 4000 MB in total,
    // 1000 MB free and a cost of 550 MB, 450 MB would remain, less than the 480 MB reserve, so the
    // entry is refused; with 1100 MB free it fits.
    if (totalMb_ > 0 && livreMb_ > 0) {
        const double r = reserva(totalMb_);
        cheia = livreMb_ - custo < r;
        conta = QStringLiteral("aparelho livre %1 MB de %2 MB, custo de uma entrada %3 MB, reserva %4 MB")
                    .arg(mb(livreMb_), mb(totalMb_), mb(custo), mb(r));
    } else if (Runtime::device().isDesktopTestBuild()) {
        // On the desktop the current memory alone decides; the predicted peak is just logged.
        cheia = app > LIMITE_MEMORIA_MB;
        conta = QStringLiteral("app %1 MB (PC: limite 700 MB; pico previsto %2 MB)").arg(mb(app), mb(app + custo));
    } else {
        // At the minimum cost of 550 MB an app using 420 MB would peak at 970 MB and is refused.
        cheia = app + custo > PICO_MAXIMO_MB || app > LIMITE_MEMORIA_MB;
        conta = QStringLiteral("app %1 MB + custo de uma entrada %2 MB (pico maximo 950 MB)").arg(mb(app), mb(custo));
    }
    Log::info(QStringLiteral("memoria antes de entrar: %1: %2").arg(conta, cheia ? "NAO cabe" : "cabe"));
    if (cheia)
        Log::info(QStringLiteral("memoria %1 MB depois de %2 entradas: pedindo para abrir o app de novo")
                      .arg(mb(app))
                      .arg(entradas_));
    return cheia;
}

void OrcamentoMemoria::registrarDepois()
{
    Runtime::device().collectGarbage();
    const qint64 heap = heapBytesInUse();
    Log::info(QStringLiteral("memoria depois da sessao: %1 MB (heap %2 MB)")
                  .arg(mb(appMb()), heap >= 0 ? mb(heap / 1048576.0) : QStringLiteral("?")));
}
