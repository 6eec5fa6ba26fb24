// A screen with fields opens with the first empty one focused on the desktop
// build, where a keyboard is at hand, and with none on a phone.
#include "Cenario.h"
#include "runtime/StageView.h"
#include <QApplication>

namespace {
// The same device, but reporting itself as a phone.
class Telefone : public TestDevice {
public:
    bool isDesktopTestBuild() const override { return false; }
};

// The first field of each screen that is not filled in when it opens.
Campo* primeiroVazio(Tela* t)
{
    if (auto* e = qobject_cast<TelaEntrar*>(t))
        return e->campoUsuario()->valor().isEmpty() ? e->campoUsuario() : e->campoSenha();
    if (auto* c = qobject_cast<TelaCadastro*>(t))
        return c->campo(QStringLiteral("nome"));
    if (auto* p = qobject_cast<TelaPersonagem*>(t))
        return p->apelido();
    return nullptr;
}

QList<Campo*> campos(Tela* t) { return Cenario::achar<Campo>(t); }
}  // namespace

class TstFoco : public QObject {
    Q_OBJECT
    std::unique_ptr<Cenario> c;
    Telefone telefone;

    Tela* criar(const QString& qual)
    {
        if (qual == QLatin1String("login"))
            return new TelaEntrar(c->app.get());
        if (qual == QLatin1String("login with a user"))
            return new TelaEntrar(c->app.get(), {}, Controles::Mensagem::Erro, QStringLiteral("piloto"));
        if (qual == QLatin1String("registration"))
            return new TelaCadastro(c->app.get());
        Servidor s;
        s.serverName = QStringLiteral("Vale");
        return new TelaPersonagem(c->app.get(), s);
    }

private slots:
    void init() { c = std::make_unique<Cenario>(); }
    void cleanup()
    {
        c.reset();
        Runtime::setDevice(nullptr);
    }

    void primeiroCampoVazio_data()
    {
        QTest::addColumn<QString>("tela");
        QTest::addColumn<bool>("desktop");
        for (const char* t : {"login", "login with a user", "registration", "character"}) {
            QTest::addRow("%s on the desktop build", t) << QString::fromLatin1(t) << true;
            QTest::addRow("%s on a phone", t) << QString::fromLatin1(t) << false;
        }
    }
    void primeiroCampoVazio()
    {
        QFETCH(QString, tela);
        QFETCH(bool, desktop);
        if (!desktop) {
            telefone.setStorageFolder(c->rt.dir.path());
            telefone.setSimulatedDpi(320);
            Runtime::setDevice(&telefone);
        }
        c->stage->show();
        QTRY_VERIFY(c->stage->view()->isActiveWindow());
        Tela* t = c->mostrar(criar(tela));
        Campo* alvo = primeiroVazio(t);
        QVERIFY(alvo);
        if (desktop) {
            QTRY_VERIFY(alvo->tf()->hasFocus());
        } else {
            // The focus would have been given synchronously while the window is active.
            for (Campo* campo : campos(t))
                QVERIFY(!campo->tf()->hasFocus());
        }
    }

    // A fresh start builds the screen before the window is active: once it is, the field
    // that takes the keys also shows it has them.
    void focoDoInicioSeVe()
    {
        auto* t = c->mostrar(new TelaEntrar(c->app.get()));
        c->stage->show();
        QTRY_VERIFY(c->stage->view()->isActiveWindow());
        QTRY_VERIFY(t->campoUsuario()->tf()->hasFocus());
        QTRY_VERIFY(t->campoUsuario()->focado());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("piloto"));
        QCOMPARE(t->campoUsuario()->valor(), QStringLiteral("piloto"));
    }

    void primeirasTeclasNaoSePerdem()
    {
        c->stage->show();
        QTRY_VERIFY(c->stage->view()->isActiveWindow());
        auto* t = c->mostrar(new TelaEntrar(c->app.get()));
        // Typed at the window, as a keyboard user does without clicking first.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("piloto"));
        QCOMPARE(t->campoUsuario()->valor(), QStringLiteral("piloto"));
    }

    void senhaDeNovoDepoisDeFalhar()
    {
        c->site.responder = [](const HttpFixture::Pedido&) { return Cenario::json(401, "{}"); };
        c->stage->show();
        QTRY_VERIFY(c->stage->view()->isActiveWindow());
        auto* t = c->mostrar(new TelaEntrar(c->app.get()));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ana"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(t->campoSenha()->tf()->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("segredo1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        c->rt.clock.advance(400);
        QTRY_VERIFY(!t->mensagem().isEmpty());
        // Rebuilt with the user kept and the password empty: the password takes the keys again.
        QCOMPARE(t->campoUsuario()->valor(), QStringLiteral("ana"));
        QTRY_VERIFY(t->campoSenha()->tf()->hasFocus());
    }

    // After an answer that refuses the form, the field the player typed in keeps taking keys:
    // typing, Ctrl+A and BackSpace reach it without a click.
    void campoSegueComAsTeclasDepoisDoErro_data()
    {
        QTest::addColumn<QString>("tela");
        QTest::addColumn<QByteArray>("resposta");
        QTest::newRow("character, nickname taken") << "character" << QByteArray(R"({"error":"Este apelido já está sendo usado."})");
        QTest::newRow("character, empty nickname") << "character" << QByteArray();
        QTest::newRow("registration, name taken")
            << "registration" << QByteArray(R"({"error":"O nome de usuário já está sendo utilizado."})");
        QTest::newRow("registration, server down") << "registration" << QByteArray("-");
        QTest::newRow("login, empty password") << "login" << QByteArray();
    }
    void campoSegueComAsTeclasDepoisDoErro()
    {
        QFETCH(QString, tela);
        QFETCH(QByteArray, resposta);
        c->site.responder = [resposta](const HttpFixture::Pedido&) {
            return resposta == "-" ? Cenario::json(503, "{}") : Cenario::json(422, resposta);
        };
        c->stage->show();
        QTRY_VERIFY(c->stage->view()->isActiveWindow());
        Tela* t = c->mostrar(criar(tela));
        Campo* alvo = nullptr;
        std::function<bool()> respondeu;
        if (auto* p = qobject_cast<TelaPersonagem*>(t)) {
            alvo = p->apelido();
            if (!resposta.isEmpty())
                Cenario::digitar(alvo, QStringLiteral("Demo"));
            respondeu = [p] { return !p->enviando() && !p->apelido()->textoErro().isEmpty(); };
        } else if (auto* r = qobject_cast<TelaCadastro*>(t)) {
            Cenario::digitar(r->campo(QStringLiteral("nome")), QStringLiteral("demo"));
            Cenario::digitar(r->campo(QStringLiteral("email")), QStringLiteral("demo@exemplo.com"));
            Cenario::digitar(r->campo(QStringLiteral("senha")), QStringLiteral("canhao-forte"));
            alvo = r->campo(QStringLiteral("confirma"));
            Cenario::digitar(alvo, QStringLiteral("canhao-forte"));
            alvo->focar();
            QTRY_VERIFY(alvo->tf()->hasFocus());
            respondeu = [r] { return !r->enviando() && (!r->mensagemGeral().isEmpty() || !r->erro(QStringLiteral("nome")).isEmpty()); };
        } else {
            auto* e = qobject_cast<TelaEntrar*>(t);
            Cenario::digitar(e->campoUsuario(), QStringLiteral("ana"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            respondeu = [e] { return e->campoSenha() && e->campoSenha()->temErro(); };
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        c->rt.clock.advance(400);
        QTRY_VERIFY(respondeu());
        // A rebuild makes new fields: the one in the same place holds the keys.
        if (auto* p = qobject_cast<TelaPersonagem*>(t))
            alvo = p->apelido();
        else if (auto* e = qobject_cast<TelaEntrar*>(t))
            alvo = e->campoSenha();
        else if (auto* r = qobject_cast<TelaCadastro*>(t))
            alvo = r->campo(QStringLiteral("confirma"));
        QTRY_VERIFY(alvo->tf()->hasFocus());
        const QString antes = alvo->valor();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("xy"));
        QCOMPARE(alvo->valor(), antes + QStringLiteral("xy"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QCOMPARE(alvo->valor(), antes + QStringLiteral("x"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QCOMPARE(alvo->valor(), QString());
    }
};

QTEST_MAIN(TstFoco)
#include "tst_foco.moc"
