/*
 * Builds a text input from drawn shapes, labels and an InputField, and keeps its look in step with
 * its text, focus and error state. The constructor sets the icon first, then the eye or counter,
 * because the text field takes the width those leave. After that the InputField's callbacks drive
 * everything: a change goes through mudou, which refreshes guide and counter before telling the
 * owner, and a focus change repaints the frame. The shake and the delayed read run on timers,
 * which encerrar cancels.
 */
#include "ui/Campo.h"
#include "base/Medidas.h"
#include "runtime/InputField.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "ui/Animacao.h"
#include "ui/Desenho.h"
#include "ui/Rotulo.h"
#include "ui/Texto.h"
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLineEdit>
#include <QRegularExpression>
#include <cmath>

namespace {
using M = Medidas;
// Halves round up, below zero too: 2.5 gives 3 and -2.5 gives -2.
int arred(double v) { return int(std::floor(v + 0.5)); }
// Sideways offsets from the resting x, scaled by M::u(). The closing 0 brings the field back to
// rest.
const double kTremor[] = {-5, 5, -3, 2, 0};

// Shortens the label's text with an ellipsis until it fits the width.
void cortar(Rotulo* r, double largura)
{
    QString t = r->text();
    // The copy t never holds the ellipsis, so each pass removes one real character and measures
    // the label with the ellipsis on. Text that already fits is left alone; if nothing fits, the
    // ellipsis alone remains.
    while (!t.isEmpty() && r->textWidth() > largura) {
        t.chop(1);
        r->setText(t.trimmed() + QStringLiteral("…"));
    }
}
}  // namespace

Campo::Campo(double larguraDp, const QString& textoGuia, const QString& icone, bool senha, int maximo,
             const QString& restringir, double alturaDp, Node* parent)
    : Node(parent), senha_(senha), maximo_(std::max(0, maximo)), nomeIcone_(icone)
{
    setName(QStringLiteral("campo"));
    w_ = M::px(larguraDp);
    h_ = M::px(alturaDp);
    anel_ = new Shape(this);
    anel_->setInteractive(false);
    moldura_ = new Shape(this);

    double xTexto = M::px(12);
    if (!nomeIcone_.isEmpty() && Desenho::temIcone(nomeIcone_)) {
        icone_ = new Shape(this);
        icone_->setInteractive(false);
        icone_->setPos(M::px(12), arred((h_ - M::px(17)) / 2.0));
        // Left margin 12, icon 17 and gap 10. An unknown icon name leaves the text at 12, as with
        // no icon.
        xTexto = M::px(12 + 17 + 10);
    }
    double direita = M::px(12);
    if (senha_) {
        olho_ = new Node(this);
        olho_->setName(QStringLiteral("olho"));
        const int lw = M::px(40);
        olho_->setPos(w_ - M::px(2) - lw, 0);
        auto* area = new Shape(olho_);
        area->beginFill(Qt::black, 0);
        area->drawRect(0, 0, lw, h_);
        area->endFill();
        iconeOlho_ = new Shape(olho_);
        iconeOlho_->setInteractive(false);
        olho_->setChildrenInteractive(false);
        // The eye keeps its press to itself: no focus, no scroller drag.
        olho_->on(PointerType::Down, [](PointerEvent& e) { e.stop(); });
        olho_->on(PointerType::Up, [](PointerEvent& e) { e.stop(); });
        olho_->on(PointerType::Click, [this](PointerEvent& e) {
            e.stop();
            revelada_ = !revelada_;
            tf_->setPassword(senha_ && !revelada_);
            desenharOlho();
        });
        desenharOlho();
        // The eye's 40 ends 2 short of the right edge, so reserving 44 leaves 2 between it and the
        // text.
        direita = M::px(44);
    } else if (maximo_ > 0) {
        contador_ = Texto::criar(QStringLiteral("0/%1").arg(maximo_), 12, M::cor(M::APAGADO_2),
                                 QString::fromLatin1(M::INTER_500));
        addChild(contador_);
        direita = contador_->textWidth() + M::px(12);
        // The text field does not exist yet, so this relies on valor() returning an empty string
        // for a null tf_.
        mostrarContagem();
    }

    tf_ = new InputField(this);
    const double tamFonte = arred(15 * M::u());
    tf_->setFont(QString::fromLatin1(M::INTER_500), tamFonte);
    tf_->setColor(M::cor(M::TEXTO));
    tf_->setPassword(senha_);
    tf_->setMaxLength(maximo_);
    if (!restringir.isEmpty()) {
        QString classe;
        for (const QChar c : restringir) {
            // Characters with a meaning inside a character class are escaped to stand for
            // themselves: a-z becomes ^a\-z, three separate characters instead of a range.
            if (QStringLiteral("\\]^-[").contains(c))
                classe += QLatin1Char('\\');
            classe += c;
        }
        tf_->setRestrict(QStringLiteral("^") + classe);
    }
    if (tf_->lineEdit())
        tf_->lineEdit()->setInputMethodHints(Qt::ImhNoPredictiveText);
    const double altTf = QFontMetricsF(M::fonte(QString::fromLatin1(M::INTER_500), tamFonte)).height() + 6;
    // The floor of 1 keeps the width positive when icon and counter or eye use up a narrow box.
    tf_->setSize(std::max(1.0, w_ - xTexto - direita), altTf);
    tf_->setPos(xTexto, arred((h_ - altTf) / 2));
    tf_->onChange = [this](const QString&) { mudou(); };
    tf_->onEnter = [this] {
        if (aoConfirmar)
            aoConfirmar();
    };
    tf_->onFocus = [this](bool dentro) {
        focado_ = dentro;
        mostrarGuia();
        redesenhar();
    };

    // Kept whole because cortar overwrites the label's text; the caption is cut afresh from this
    // at its own smaller size.
    guiaInteira_ = textoGuia;
    guia_ = Texto::criar(textoGuia, 15, M::cor(M::APAGADO_2), QString::fromLatin1(M::INTER));
    addChild(guia_);
    // A narrow field shortens its guide rather than running it under the counter or the eye.
    cortar(guia_, tf_->width() + M::px(2));
    Texto::em(guia_, xTexto, (h_ - guia_->textHeight()) / 2);
    // The resting height of the text, from which mostrarGuia works out every shift for the
    // caption.
    yTexto_ = tf_->y();

    erro_ = Texto::criar(QString(), 12, M::cor(M::ERRO_TEXTO), QString::fromLatin1(M::INTER_500),
                         Text::Left, larguraDp);
    addChild(erro_);
    Texto::em(erro_, 0, h_ + M::px(3));
    erro_->setVisible(false);

    on(PointerType::Up, [this](PointerEvent&) { focar(); });
    redesenhar();
}

Campo::~Campo() { encerrar(); }

void Campo::encerrar()
{
    // Set first and never reset: pending timers test it before acting, and focar refuses once it
    // is true.
    encerrado_ = true;
    tremor_.cancel();
    final_.cancel();
    Animacao::parar(this);
    aoConfirmar = nullptr;
    aoMudar = nullptr;
    if (tf_) {
        tf_->onChange = nullptr;
        tf_->onEnter = nullptr;
        tf_->onFocus = nullptr;
    }
}

double Campo::alturaTotal() const
{
    if (!temErro_)
        return h_;
    return erro_->y() + Rotulo::MARGEM + erro_->textHeight();
}

void Campo::redesenhar()
{
    const double r = M::px(9);
    // An error takes precedence over focus in the frame, ring and icon alike.
    const quint32 destaque = temErro_ ? M::ERRO : M::OURO;
    moldura_->clear();
    Desenho::caixa(*moldura_, 0, 0, w_, h_, r, M::cor(M::CAMPO), 0.72);
    if (temErro_)
        Desenho::borda(*moldura_, 0, 0, w_, h_, r, M::linha(), M::cor(M::ERRO), 0.85);
    else if (focado_)
        Desenho::borda(*moldura_, 0, 0, w_, h_, r, M::linha(), M::cor(M::OURO), 0.75);
    else
        Desenho::borda(*moldura_, 0, 0, w_, h_, r, M::linha(), M::cor(M::CAMPO_BORDA));
    anel_->clear();
    if (temErro_ || focado_) {
        // The ring's box grows by 3 on each side and its radius by the same amount, 9 to 12, so
        // its corners stay parallel to the frame's.
        const double e = M::px(3);
        Desenho::borda(*anel_, -e, -e, w_ + 2 * e, h_ + 2 * e, r + e, e, M::cor(destaque), 0.14);
    }
    if (icone_) {
        icone_->clear();
        const quint32 c = temErro_ ? M::ERRO : focado_ ? M::OURO : M::APAGADO;
        Desenho::desenharIcone(*icone_, nomeIcone_, 0, 0, M::px(17), M::cor(c), 1.8);
    }
}

void Campo::desenharOlho()
{
    iconeOlho_->clear();
    const double t = M::px(18);
    Desenho::desenharIcone(*iconeOlho_, revelada_ ? QStringLiteral("olhoFechado") : QStringLiteral("olho"),
                           arred((M::px(40) - t) / 2), arred((h_ - t) / 2), t, M::cor(M::APAGADO), 1.8);
}

void Campo::mostrarContagem()
{
    if (!contador_)
        return;
    const QString t = tf_ ? valor() : QString();
    // With trimming on, two spaces, "ana" and one space count as 3 instead of 6.
    contador_->setText(QStringLiteral("%1/%2").arg(aparado_ ? t.trimmed().size() : t.size()).arg(maximo_));
    Texto::em(contador_, w_ - M::px(10) - contador_->textWidth(), (h_ - contador_->textHeight()) / 2);
}

void Campo::legendaFixa()
{
    if (legenda_)
        return;
    // The guide's words, small, at the box's top; cut like the guide when the box is narrow.
    legenda_ = Texto::criar(guiaInteira_, 10.5, M::cor(M::APAGADO), QString::fromLatin1(M::INTER_600));
    addChild(legenda_);
    cortar(legenda_, tf_->width() + M::px(2));
    Texto::em(legenda_, tf_->x(), M::px(4));
    // The field may already hold text or focus, so the caption's visibility and the text's shift
    // are settled at once.
    mostrarGuia();
}

void Campo::mostrarGuia()
{
    const bool vazio = valor().isEmpty();
    guia_->setVisible(vazio && !focado_);
    if (!legenda_)
        return;
    // A filled or focused field keeps saying what it holds: a password shows only dots.
    const bool legenda = !vazio || focado_;
    legenda_->setVisible(legenda);
    // How far the text must drop to start 2 above the caption's bottom edge. At scale 1, a caption
    // 13 high ends at 17, so text resting at 11 drops 4, to 15. The next line caps the drop so
    // that the text stays inside the box; with no caption showing, the text returns to rest.
    const double desce = legenda ? std::max(0.0, M::pxf(4) + Texto::alturaTexto(legenda_) - M::pxf(2) - yTexto_) : 0;
    tf_->setY(std::round(yTexto_ + std::min(desce, h_ - tf_->height() - yTexto_)));
}

void Campo::contarAparado(bool sim)
{
    aparado_ = sim;
    mostrarContagem();
}

void Campo::mudou()
{
    mostrarGuia();
    mostrarContagem();
    // A write by setValor stops here: it refreshes the display but neither clears an error nor
    // calls aoMudar.
    if (escrevendo_)
        return;
    // Cleared before aoMudar runs, so an error raised by that callback stays visible.
    if (temErro_)
        erro(QString());
    if (aoMudar)
        aoMudar();
}

QString Campo::valor() const { return tf_ ? tf_->text() : QString(); }

void Campo::setValor(const QString& texto)
{
    escrevendo_ = true;
    tf_->setText(texto);
    escrevendo_ = false;
    mostrarGuia();
    mostrarContagem();
}

void Campo::focar()
{
    if (!onStage() || encerrado_)
        return;
    tf_->setFocus();
    // Puts the cursor after the last character without selecting the text.
    if (QLineEdit* le = tf_->lineEdit())
        le->end(false);
    if (auto* im = QGuiApplication::inputMethod())
        im->show();
}

void Campo::valorFinal(std::function<void(const QString&)> pronto)
{
    if (!pronto)
        return;
    // Without focus the callback runs before this method returns; with focus it runs 350 ms later.
    // Callers must cope with both.
    if (!tf_->hasFocus()) {
        pronto(valor());
        return;
    }
    // Dropping the focus closes the soft keyboard; read once it has gone.
    tf_->clearFocus();
    QPointer<Campo> eu(this);
    // A newer request replaces a waiting one, whose callback is then never called.
    final_.cancel();
    final_ = Runtime::clock().after(350, [eu, pronto] {
        if (eu && !eu->encerrado_)
            pronto(eu->valor());
    });
}

QString Campo::textoErro() const { return temErro_ ? erro_->text() : QString(); }

void Campo::erro(const QString& mensagem)
{
    if (mensagem.isEmpty()) {
        temErro_ = false;
        erro_->setVisible(false);
        redesenhar();
        return;
    }
    erro_->setText(mensagem);
    erro_->setVisible(true);
    temErro_ = true;
    redesenhar();
    // During a shake only the message changes. A second shake would take the displaced x as its
    // resting place.
    if (tremendo_)
        return;
    QPointer<Campo> eu(this);
    tremor_ = Runtime::clock().after(40, [eu] {
        // The position is read when the timer fires, so a move made during the 40 ms wait is
        // respected.
        if (eu && !eu->encerrado_ && !eu->tremendo_)
            eu->tremer(eu->x());
    });
}

void Campo::tremer(double x0)
{
    tremendo_ = true;
    passoTremor(x0, 0);
}

void Campo::passoTremor(double x0, int i)
{
    if (i >= int(std::size(kTremor))) {
        setX(x0);
        tremendo_ = false;
        return;
    }
    OpcoesAnimacao o;
    o.curva = QStringLiteral("linear");
    QPointer<Campo> eu(this);
    // Each animation's end starts the next offset, until passoTremor runs past the table and
    // restores x0 exactly.
    o.fim = [eu, x0, i] {
        if (eu)
            eu->passoTremor(x0, i + 1);
    };
    // Targets are measured from x0, not from the current x, so offsets don't add up: from 100 at
    // scale 1 the field visits 95, 105, 97, 102 and 100.
    Animacao::para(this, 0.06, {{QStringLiteral("x"), x0 + kTremor[i] * M::u()}}, o);
}
