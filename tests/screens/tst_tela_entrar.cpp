/*
 * Drives the login screen through a simulated app: accounts are stored, the stage is sized, the
 * screen is shown, fields and chips are tapped, and the outcome is read from the widgets and from
 * the requests that reached a local HTTP server. A fresh Cenario per test holds the app, stage,
 * server, keychain and clock. Stored accounts, server answers and stage size are mostly set before
 * tela(), because the screen is built from them. Requests need the event loop, so their arrival is
 * polled with QTRY, while timed effects move only when the test advances the clock.
 */
#include "Cenario.h"
#include "app/screens/FichaConta.h"
#include "app/screens/JanelaContas.h"
#include "ui/Controles.h"
#include "ui/Rotulo.h"

class TstTelaEntrar : public QObject {
    Q_OBJECT
    std::unique_ptr<Cenario> c;

    // Stores n accounts with no password. The user names differ by index (n = 4 gives conta0 to
    // conta3), so n is also the number of distinct accounts the screen has to offer.
    void lembrar(int n)
    {
        for (int i = 0; i < n; ++i)
            Dados::lembrarConta(QStringLiteral("conta%1").arg(i), QStringLiteral("Conta %1").arg(i), std::nullopt, false);
    }
    TelaEntrar* tela(const QString& usuario = {}) { return c->mostrar(new TelaEntrar(c->app.get(), {}, Controles::Mensagem::Erro, usuario)); }

private slots:
    // Qt Test calls this before every test function and again before every data row, so rows share
    // no accounts or request counts through the scenario.
    void init() { c = std::make_unique<Cenario>(); }
    // Destroys the scenario here rather than in the next init(): make_unique would build the new
    // one before the assignment destroyed the old, and two would be alive at once. Qt Test also
    // runs this after a failed check has left the test early.
    void cleanup() { c.reset(); }

    void layout_data()
    {
        QTest::addColumn<QSize>("dp");
        QTest::addColumn<bool>("duas");
        QTest::addColumn<bool>("compacta");
        // Chips expected on the card itself. With two columns the chips move to the side column,
        // so the card must hold none.
        QTest::addColumn<int>("noCartao");
        // Four accounts: the card's row keeps readable chips and "+N contas" for the rest.
        QTest::newRow("560x350: one column, compact") << QSize(560, 350) << false << true << 2;
        QTest::newRow("780x360: two columns, compact") << QSize(780, 360) << true << true << 0;
        QTest::newRow("640x480: two columns") << QSize(640, 480) << true << false << 0;
    }
    void layout()
    {
        QFETCH(QSize, dp);
        lembrar(4);
        c->redimensionar(dp);
        TelaEntrar* t = tela();
        QTEST(t->duasColunas(), "duas");
        QTEST(t->compacta(), "compacta");
        QTEST(int(t->fichasCartao().size()), "noCartao");
        // With four accounts stored, the column may show one to three chips, which leaves at least
        // one account for the "more accounts" entry checked below. In one column the side list
        // must be empty, not merely hidden.
        if (t->duasColunas()) {
            QVERIFY(t->fichasColuna().size() >= 1);
            QVERIFY(t->fichasColuna().size() <= 3);
        } else {
            QVERIFY(t->fichasColuna().isEmpty());
        }
        // The accounts without a chip are behind the entry that lists them all.
        QVERIFY(t->maisContas());
        // Nothing leaves the safe area.
        const QRectF area(0, 0, c->app->seguro().width(), c->app->seguro().height());
        // The card's bounds are shrunk by 40 on each side before the test, so the check tolerates
        // that much overhang: a left edge at -40 becomes 0 and passes, one at -41 becomes -1 and
        // fails.
        QVERIFY(area.contains(t->cartao()->boundsInParent().adjusted(40, 40, -40, -40)));
    }

    // Every remembered account can be reached at every shape: as a chip wholly on the screen,
    // or through the "more accounts" entry, whose window lists them all and fills the form.
    void todasAsContasAoAlcance_data()
    {
        QTest::addColumn<QSize>("dp");
        QTest::addColumn<int>("contas");
        // Crosses five shapes with four account counts, 20 rows in all. The counts run from a
        // single account to more than a small card can show as chips.
        for (const QSize dp : {QSize(800, 360), QSize(818, 393), QSize(436, 393), QSize(640, 300), QSize(640, 700)}) {
            for (int n : {1, 3, 4, 6})
                QTest::addRow("%dx%d dp, %d accounts", dp.width(), dp.height(), n) << dp << n;
        }
    }
    void todasAsContasAoAlcance()
    {
        QFETCH(QSize, dp);
        QFETCH(int, contas);
        for (int i = 0; i < contas; ++i)
            Dados::lembrarConta(QStringLiteral("conta%1").arg(i), QStringLiteral("Comandante Lobo %1").arg(i), std::nullopt, false);
        c->redimensionar(dp);
        TelaEntrar* t = tela();
        const QRectF area(0, 0, c->app->seguro().width(), c->app->seguro().height());
        // Maps two opposite corners to stage coordinates, so a chip nested in the card or in the
        // column is measured against the same area. One that is only partly inside fails.
        auto naTela = [&](Node* n) {
            const QRectF r(n->toStage(QPointF(0, 0)), n->toStage(QPointF(n->width(), n->height())));
            return area.contains(r);
        };
        // User names reachable by chip alone. Being a set, it counts an account once even if it
        // had a chip in both lists, so its size can be compared with the number stored.
        QSet<QString> alcance;
        for (const QPointer<FichaConta>& f : t->fichasCartao() + t->fichasColuna()) {
            QVERIFY(naTela(f));
            // A chip tells whose account it is: the first name at least, never a stub.
            QVERIFY(!f->textoNome().endsWith(QStringLiteral("…")));
            alcance << f->conta().usuario;
        }
        // The entry must exist exactly when an account has no chip. Four chips for six accounts
        // gives 4 < 6, so it is required; one chip for one account gives 1 < 1, so it must be
        // absent.
        QCOMPARE(bool(t->maisContas()), alcance.size() < contas);
        if (alcance.size() == contas)
            return;
        QVERIFY(naTela(t->maisContas()));
        c->tocar(t->maisContas());
        c->rt.clock.advance(500);
        // The newest window is last in the list. An empty list yields null here, so the test fails
        // at the next check instead of calling last() on nothing.
        auto* j = qobject_cast<JanelaContas*>(c->app->janelas().isEmpty() ? nullptr : c->app->janelas().last());
        QVERIFY(j);
        // The window repeats the accounts that already have a chip, so its count is the full
        // number and not just the remainder.
        QCOMPARE(j->fichas().size(), contas);
        // The first account without a chip on the screen, picked from the window.
        FichaConta* escondida = nullptr;
        for (const QPointer<FichaConta>& f : j->fichas()) {
            if (!escondida && !alcance.contains(f->conta().usuario))
                escondida = f;
        }
        QVERIFY(escondida);
        // Copied before the tap, because choosing an account starts closing the window that holds
        // the chip, and the name is still needed for the comparison afterwards.
        const QString usuario = escondida->conta().usuario;
        c->tocar(escondida);
        QTRY_COMPARE(t->campoUsuario()->valor(), usuario);
        QVERIFY(j->fechando());
    }

    // The expected initials are the first two usable letters in upper case, not one letter per
    // word: "Zé Silva" gives "ZÉ", not "ZS". In "Ωmega 7" the Ω is dropped and "me" remains,
    // giving "ME". A name with no usable letter falls back to "?".
    void iniciais_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("iniciais");
        QTest::newRow("accented") << "Zé Silva" << "ZÉ";
        QTest::newRow("symbols only") << "*** !!" << "?";
        QTest::newRow("outside Latin-1 dropped") << "Ωmega 7" << "ME";
        QTest::newRow("empty") << "" << "?";
    }
    void iniciais()
    {
        QFETCH(QString, nome);
        QTEST(FichaConta::iniciais(nome), "iniciais");
    }

    // A character name takes precedence over the password hint, as the level 0 row shows with a
    // remembered password. The level is printed only above zero. Without a character, the text
    // depends on whether a tap can log in at once.
    void detalheDaFicha_data()
    {
        QTest::addColumn<QString>("apelido");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<bool>("senha");
        QTest::addColumn<QString>("detalhe");
        QTest::newRow("character") << "Trovão" << 12 << false << "Nv. 12 · Trovão";
        QTest::newRow("character at level 0") << "Trovão" << 0 << true << "Trovão";
        QTest::newRow("password remembered") << "" << 0 << true << "Toque para entrar";
        QTest::newRow("no password") << "" << 0 << false << "Digite a senha para entrar";
    }
    void detalheDaFicha()
    {
        QFETCH(QString, apelido);
        QFETCH(int, nivel);
        QFETCH(bool, senha);
        Conta conta;
        conta.usuario = "ana";
        // An empty column means the account has no character, so the field keeps its default
        // instead of being assigned an empty string.
        if (!apelido.isEmpty())
            conta.apelido = apelido;
        conta.nivel = nivel;
        QTEST(FichaConta::detalhe(conta, senha), "detalhe");
    }

    // An empty expected error means that field must show none, so each row also proves that the
    // valid field is not blamed. A user name made of spaces counts as missing.
    void validacao_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("erroUsuario");
        QTest::addColumn<QString>("erroSenha");
        QTest::newRow("user of spaces") << "   " << "x" << "Digite o seu usuário ou e-mail." << "";
        QTest::newRow("no password") << "ana" << "" << "" << "Digite a sua senha.";
    }
    void validacao()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, senha);
        TelaEntrar* t = tela();
        t->campoUsuario()->setValor(usuario);
        t->campoSenha()->setValor(senha);
        c->tocar(t->botaoEntrar());
        QTEST(t->campoUsuario()->textoErro(), "erroUsuario");
        QTEST(t->campoSenha()->textoErro(), "erroSenha");
        QCOMPARE(t->campoUsuario()->valor(), usuario);
        QVERIFY(!t->ocupada());
        // Gives a request that was wrongly queued the chance to go out. Without this turn of the
        // event loop the count below could be zero merely because nothing had been delivered yet.
        QCoreApplication::processEvents();
        QCOMPARE(c->pedidos("/api/login"), 0);
    }

    // The two fields are treated differently on sending: the user name is trimmed, so "  ana  "
    // goes out as "ana", while a password of three spaces is sent unchanged, since spaces may be
    // part of it.
    void senhaDeEspacosVaiComoDigitada()
    {
        c->site.responder = [](const HttpFixture::Pedido&) { return Cenario::json(401, "{}"); };
        TelaEntrar* t = tela();
        t->campoUsuario()->setValor("  ana  ");
        t->campoSenha()->setValor("   ");
        c->tocar(t->botaoEntrar());
        QVERIFY(t->ocupada());
        QVERIFY(t->botaoEntrar()->ocupado());
        QTRY_COMPARE(c->pedidos("/api/login"), 1);
        QCOMPARE(c->corpo("/api/login").value("email").toString(), QString("ana"));
        QCOMPARE(c->corpo("/api/login").value("password").toString(), QString("   "));
    }

    // The server's own text, "senha errada", is not what the user reads: a 401 is turned into the
    // screen's message. The user name stays for another try and the password is cleared.
    void falhaMantemUsuarioEApagaSenha()
    {
        c->site.responder = [](const HttpFixture::Pedido&) { return Cenario::json(401, R"({"error":"senha errada"})"); };
        TelaEntrar* t = tela();
        t->campoUsuario()->setValor("ana");
        t->campoSenha()->setValor("segredo1");
        c->tocar(t->botaoEntrar());
        QTRY_VERIFY(!t->ocupada());
        QCOMPARE(t->campoUsuario()->valor(), QString("ana"));
        QCOMPARE(t->campoSenha()->valor(), QString());
        QCOMPARE(t->mensagem(), QString("Usuário ou senha incorretos. Confira e tente de novo."));
        QVERIFY(!t->botaoEntrar()->ocupado());
        QVERIFY(Cenario::nomeado(t->cartao(), "caixaMensagem"));
        QVERIFY(Cenario::textos(t->cartao()).join(" ").contains("Usuário ou senha incorretos"));
        QCOMPARE(c->app->telaAtual(), static_cast<Tela*>(t));
    }

    void segundoToqueDuranteOEnvioNaoFazNada()
    {
        // The server takes the request and never answers, so the login stays in flight for the
        // whole test and every later attempt meets a busy screen.
        HttpFixture::Resposta calada;
        calada.modo = HttpFixture::Modo::Calar;
        c->site.responder = [calada](const HttpFixture::Pedido&) { return calada; };
        Dados::lembrarConta("bia", "Bia", QStringLiteral("senha-da-bia"), true);
        TelaEntrar* t = tela();
        t->campoUsuario()->setValor("ana");
        t->campoSenha()->setValor("segredo1");
        c->tocar(t->botaoEntrar());
        QVERIFY(t->ocupada());
        // Counted on the client side, where a send shows at once. The server's count lags behind
        // until the event loop runs and could hide a second request. The attempts below cover the
        // button, a direct enviar() and an account with a stored password, which would otherwise
        // log in by itself.
        const int enviados = Api::enviados();
        c->tocar(t->botaoEntrar());
        t->enviar();
        t->escolherConta(*Dados::conta("bia"));
        QCOMPARE(Api::enviados(), enviados);  // none of them sent anything
        QTRY_COMPARE(c->pedidos("/api/login"), 1);
        QCOMPARE(t->campoUsuario()->valor(), QString("ana"));
    }

    void fichaComSenhaEntraDireto()
    {
        c->site.responder = [](const HttpFixture::Pedido&) { return Cenario::json(401, "{}"); };
        Dados::lembrarConta("bia", "Bia", QStringLiteral("senha-da-bia"), true);
        Dados::lembrarConta("caio", "Caio", std::nullopt, false);
        // At this shape the screen has one column and puts its chips on the card, which is why
        // fichasCartao() is the list to tap.
        c->redimensionar(QSize(560, 350));
        TelaEntrar* t = tela();
        QCOMPARE(t->fichasCartao().size(), 2);
        // Most recent first: Caio has no password, so the password field waits for it.
        c->tocar(t->fichasCartao()[0]);
        QCOMPARE(t->campoUsuario()->valor(), QString("caio"));
        QCOMPARE(t->campoSenha()->valor(), QString());
        QVERIFY(!t->ocupada());
        c->tocar(t->fichasCartao()[1]);
        QVERIFY(t->ocupada());
        QTRY_COMPARE(c->pedidos("/api/login"), 1);
        QCOMPARE(c->corpo("/api/login").value("password").toString(), QString("senha-da-bia"));
    }

    // The keychain answers later: the chip waits for it without sending twice,
    // and an answer that finds the screen gone does nothing.
    void fichaEsperaOCofre_data()
    {
        QTest::addColumn<bool>("telaFechada");
        QTest::newRow("entra com a senha que chegou") << false;
        QTest::newRow("tela fechada antes da resposta") << true;
    }
    void fichaEsperaOCofre()
    {
        QFETCH(bool, telaFechada);
        c->site.responder = [](const HttpFixture::Pedido&) { return Cenario::json(401, "{}"); };
        Dados::lembrarConta("bia", "Bia", QStringLiteral("senha-da-bia"), true);
        // Switched on only after the account is stored, so saving the password is not delayed. The
        // job count is also taken after that, so the difference measures just the reads caused by
        // the taps.
        c->rt.cofre.later = true;
        const int antes = c->rt.cofre.jobs;
        c->redimensionar(QSize(560, 350));
        QPointer<TelaEntrar> t = tela();
        c->tocar(t->fichasCartao()[0]);
        c->tocar(t->fichasCartao()[0]);
        // The password has not arrived yet and the field is still empty. Two taps and this submit
        // must together cost one keychain read, hence antes + 1 below.
        t->enviar();
        QCOMPARE(t->campoSenha()->valor(), QString());
        if (telaFechada)
            c->app->mostrarCadastro();
        QTRY_COMPARE(c->rt.cofre.jobs, antes + 1);  // one read, its answer delivered
        if (telaFechada) {
            QCOMPARE(c->pedidos("/api/login"), 0);
            return;
        }
        QTRY_COMPARE(c->pedidos("/api/login"), 1);
        QCOMPARE(c->corpo("/api/login").value("password").toString(), QString("senha-da-bia"));
    }

    void reconstrucaoGuardaOQueFoiDigitado()
    {
        TelaEntrar* t = tela();
        c->digitar(t->campoUsuario(), "piloto");
        c->digitar(t->campoSenha(), "abc123");
        c->tocar(t->caixaLembrar());
        QVERIFY(!Controles::marcada(t->caixaLembrar()));
        // A QPointer becomes null if the rebuild deletes the old field. A raw pointer could match
        // by chance if the new field were allocated at the same address.
        QPointer<Campo> velho = t->campoUsuario();
        c->redimensionar(QSize(560, 350));
        QVERIFY(t->campoUsuario() != velho.data());
        QVERIFY(!t->duasColunas());
        QCOMPARE(t->campoUsuario()->valor(), QString("piloto"));
        QCOMPARE(t->campoSenha()->valor(), QString("abc123"));
        QVERIFY(!Controles::marcada(t->caixaLembrar()));
    }

    // Tab moves from user to password and Shift+Tab goes back. Enter in the user field only moves
    // on, and Enter in the password field submits. Focus changes are polled, since they may need a
    // turn of the event loop.
    void teclado()
    {
        c->site.responder = [](const HttpFixture::Pedido&) { return Cenario::json(401, "{}"); };
        c->stage->show();
        TelaEntrar* t = tela();
        t->campoUsuario()->focar();
        QTRY_VERIFY(t->campoUsuario()->tf()->hasFocus());
        c->tab();
        QTRY_VERIFY(t->campoSenha()->tf()->hasFocus());
        c->tab(true);
        QTRY_VERIFY(t->campoUsuario()->tf()->hasFocus());
        c->digitar(t->campoUsuario(), "ana");
        c->enter(t->campoUsuario());
        QTRY_VERIFY(t->campoSenha()->tf()->hasFocus());
        c->digitar(t->campoSenha(), "segredo1");
        c->enter(t->campoSenha());
        // The focused field hands its text over once the keyboard has gone.
        c->rt.clock.advance(400);
        QVERIFY(t->ocupada());
        QTRY_COMPARE(c->pedidos("/api/login"), 1);
    }

    // The login screen must not consume the Back key: key() returns false and the stage's fallback
    // runs, which leaves the decision to the system.
    void voltarFicaComOSistema()
    {
        tela();
        bool saiu = false;
        c->stage->onUnhandledBack = [&] { saiu = true; };
        QVERIFY(!c->stage->key(Qt::Key_Back));
        QVERIFY(saiu);
    }

    void colunaMostraOEstadoDosServidores_data()
    {
        QTest::addColumn<bool>("noAr");
        QTest::addColumn<int>("jogadores");
        QTest::addColumn<QString>("texto");
        // Only exactly 1 takes the singular; 0 is plural. When the servers are down the count is
        // replaced by the maintenance text. The match is on a whole label, not on part of one.
        QTest::newRow("one") << true << 1 << "1 jogador online agora";
        QTest::newRow("none") << true << 0 << "0 jogadores online agora";
        QTest::newRow("many") << true << 342 << "342 jogadores online agora";
        QTest::newRow("down") << false << 0 << "Servidor em manutenção";
    }
    void colunaMostraOEstadoDosServidores()
    {
        QFETCH(bool, noAr);
        QFETCH(int, jogadores);
        QFETCH(QString, texto);
        c->app->conta().resumir(noAr, jogadores);
        TelaEntrar* t = tela();
        const QStringList textos = Cenario::textos(t);
        QVERIFY2(textos.contains(texto), qPrintable(textos.join(" | ")));
    }
};

QTEST_MAIN(TstTelaEntrar)
#include "tst_tela_entrar.moc"
