/*
 * Fills in the registration screen, presses its button and checks the messages by field, plus what
 * reaches a local HTTP fixture. Each test gets a new scenario, so stored accounts, requests and
 * screens start over. Invalid input must stop before any request; valid input goes out trimmed,
 * and the reply comes back through the event loop, so those tests wait with QTRY. Several tests
 * resize the stage to a narrow shape, which rebuilds the layout, and the texts, counters and
 * messages must survive it. The address check and the error translation are static functions and
 * are tested directly.
 */
#include "Cenario.h"

class TstTelaCadastro : public QObject {
    Q_OBJECT
    std::unique_ptr<Cenario> c;

    TelaCadastro* tela() { return c->mostrar(new TelaCadastro(c->app.get())); }
    // Sets the values directly, without typing them. Tests that depend on key input use
    // Cenario::digitar instead.
    static void preencher(TelaCadastro* t, const QString& nome, const QString& email, const QString& senha,
                          const QString& confirma)
    {
        t->campo("nome")->setValor(nome);
        t->campo("email")->setValor(email);
        t->campo("senha")->setValor(senha);
        t->campo("confirma")->setValor(confirma);
    }

private slots:
    void init() { c = std::make_unique<Cenario>(); }
    void cleanup() { c.reset(); }

    void validacao_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("confirma");
        QTest::addColumn<QStringList>("erros");  // nome, email, senha, confirma
        const QString ok = "canhao-forte";
        // The confirmation stays without a message although it is empty: it is not judged until
        // the password itself is acceptable.
        QTest::newRow("all empty") << "" << "" << "" << ""
                                   << QStringList{"Escolha um nome de usuário.", "Digite o seu e-mail.", "Crie uma senha.", ""};
        // Six characters as typed, but only two once the outer spaces are dropped, which is below
        // the minimum of three.
        QTest::newRow("short name, spaces do not count")
            << "  jo  " << "jo@exemplo.com" << ok << ok
            << QStringList{"O nome de usuário precisa ter pelo menos 3 letras.", "", "", ""};
        // Five characters, so the length rule passes and the forbidden signs alone cause the
        // message.
        QTest::newRow("angle brackets") << "jo<b>" << "jo@exemplo.com" << ok << ok
                                        << QStringList{"O nome não pode ter os sinais < e >.", "", "", ""};
        // The two passwords also differ, but only the length is reported, so the user gets one
        // problem to solve at a time.
        QTest::newRow("7-char password hides the confirmation's")
            << "joana" << "jo@exemplo.com" << "1234567" << "outra"
            << QStringList{"", "", "A senha precisa ter pelo menos 8 caracteres.", ""};
        QTest::newRow("empty confirmation") << "joana" << "jo@exemplo.com" << ok << ""
                                            << QStringList{"", "", "", "Digite a senha de novo."};
        QTest::newRow("different confirmation") << "joana" << "jo@exemplo.com" << ok << "canhao-fraco"
                                                << QStringList{"", "", "", "As senhas não são iguais."};
        QTest::newRow("bad address") << "joana" << "jo@exemplo" << ok << ok
                                     << QStringList{"", "E-mail inválido. Exemplo: nome@exemplo.com", "", ""};
        const QString invisivel = "O nome não pode ter caracteres invisíveis.";
        // U+034F draws nothing, so this name would look the same as "demo" on screen. The escape
        // takes exactly four hex digits, so the letters after it stay text.
        QTest::newRow("combining grapheme joiner") << QString::fromUtf16(u"de\u034Fmo") << "jo@exemplo.com" << ok << ok
                                                   << QStringList{invisivel, "", "", ""};
        // Three blanks satisfy the minimum length and are not ordinary spaces, so the trimming and
        // length rules would let them through.
        QTest::newRow("Braille blank") << QString::fromUtf16(u"\u2800\u2800\u2800") << "jo@exemplo.com" << ok << ok
                                       << QStringList{invisivel, "", "", ""};
        QTest::newRow("Hangul filler") << QString::fromUtf16(u"demo\u3164") << "jo@exemplo.com" << ok << ok
                                       << QStringList{invisivel, "", "", ""};
        // U+0585 looks like a Latin "o". The name is refused for mixing alphabets, not for the
        // letter itself.
        QTest::newRow("Armenian o among Latin")
            << QString::fromUtf16(u"dem\u0585") << "jo@exemplo.com" << ok << ok
            << QStringList{"O nome não pode misturar letras de alfabetos diferentes.", "", "", ""};
        // These letters get the general message, as they are neither invisible nor reported as a
        // mix of alphabets.
        QTest::newRow("small capitals") << QString::fromUtf16(u"ᴅᴇᴍᴏ") << "jo@exemplo.com" << ok << ok
                                        << QStringList{"O nome tem caracteres que não podem ser usados.", "", "", ""};
        // U+0435 looks like a Latin "e", so the address rules need the same mixing check as the
        // name.
        QTest::newRow("Cyrillic e in the address")
            << "joana" << QString::fromUtf16(u"jo@ex\u0435mplo.com") << ok << ok
            << QStringList{"", "O e-mail não pode misturar letras de alfabetos diferentes.", "", ""};
        QTest::newRow("zero-width space in the address")
            << "joana" << QString::fromUtf16(u"jo\u200B@exemplo.com") << ok << ok
            << QStringList{"", "O e-mail não pode ter caracteres invisíveis.", "", ""};
    }
    void validacao()
    {
        QFETCH(QString, nome);
        QFETCH(QString, email);
        QFETCH(QString, senha);
        QFETCH(QString, confirma);
        QFETCH(QStringList, erros);
        TelaCadastro* t = tela();
        preencher(t, nome, email, senha, confirma);
        c->tocar(t->botaoCriar());
        const QStringList chaves = {"nome", "email", "senha", "confirma"};
        for (int i = 0; i < 4; ++i) {
            // The screen's own record and the text shown by the field are compared separately, so
            // a message that is stored but not displayed is caught.
            QCOMPARE(t->erro(chaves[i]), erros[i]);
            QCOMPARE(t->campo(chaves[i])->textoErro(), erros[i]);
        }
        QVERIFY(!t->enviando());
        // Runs pending events first, so a request sent by mistake has a chance to show up before
        // the count is taken.
        QCoreApplication::processEvents();
        QCOMPARE(c->pedidos("/api/registerMB"), 0);
        // A rotation keeps the texts and shows the same messages again.
        c->redimensionar(QSize(380, 800));
        QVERIFY(!t->larga());
        // The fields are fetched again by key, because the resize rebuilds the layout.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(t->campo(chaves[i])->textoErro(), erros[i]);
        // The value comes back exactly as entered, outer spaces included: "  jo  " is not trimmed
        // by a refused attempt or by the resize.
        QCOMPARE(t->campo("nome")->valor(), nome);
        QCOMPARE(t->campo("confirma")->valor(), confirma);
    }

    // The name's counter counts what the name rules keep, typed or kept across a rebuild.
    void contadorDoNome_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("contagem");
        // Five characters typed, two counted. Only the outer spaces are dropped, so "jo ana" in
        // the next row counts all six.
        QTest::newRow("spaces around") << "  jo " << "2/30";
        QTest::newRow("space inside counts") << "jo ana" << "6/30";
        QTest::newRow("only spaces") << "   " << "0/30";
    }
    void contadorDoNome()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, contagem);
        TelaCadastro* t = tela();
        Cenario::digitar(t->campo("nome"), digitado);
        // The field keeps the raw text; only the counter ignores the outer spaces.
        QCOMPARE(t->campo("nome")->valor(), digitado);
        QCOMPARE(t->campo("nome")->contador()->text(), contagem);
        c->redimensionar(QSize(380, 800));
        // The rebuilt field must count by the same rule. Counting the raw text would turn "2/30"
        // into "5/30".
        QCOMPARE(t->campo("nome")->contador()->text(), contagem);
    }

    // Once they hold dots, the password fields keep saying which is which.
    void senhasDizemQualEQual()
    {
        TelaCadastro* t = tela();
        for (const char* chave : {"senha", "confirma"}) {
            Campo* f = t->campo(chave);
            // An empty field shows only its guide text. Once something is typed, the guide goes
            // and the caption takes over.
            QVERIFY(!f->legenda()->isVisible());
            Cenario::digitar(f, "canhao-forte");
            QVERIFY(f->legenda()->isVisible());
            QVERIFY(!f->guia()->isVisible());
            // The typed text moves below the caption, still inside the box.
            QVERIFY(f->tf()->y() >= f->legenda()->y() + f->legenda()->textHeight() - 2 * Rotulo::MARGEM);
            QVERIFY(f->tf()->y() + f->tf()->height() <= f->altura());
        }
        QCOMPARE(t->campo("senha")->legenda()->text(), QString("Senha (8 ou mais)"));
        QCOMPARE(t->campo("confirma")->legenda()->text(), QString("Confirme a senha"));
    }

    void email_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valido");
        QTest::newRow("two after the last dot") << "ana@site.com.br" << true;
        QTest::newRow("dots before the at") << "ana.maria@site.io" << true;
        QTest::newRow("one after the last dot") << "ana@site.c" << false;
        QTest::newRow("no dot after the at") << "ana@site" << false;
        QTest::newRow("space before the at") << "an a@site.com" << false;
        QTest::newRow("two at signs") << "ana@@site.com" << false;
    }
    void email()
    {
        QFETCH(QString, email);
        // QTEST compares with the "valido" column of the current row, so that column needs no
        // QFETCH.
        QTEST(TelaCadastro::emailValido(email), "valido");
    }

    void recusaDoServidor_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<QString>("campo");  // empty: the general box
        QTest::addColumn<QString>("mensagem");
        // The reply names no field, so the screen has to work out from the wording that the
        // message belongs under the address.
        QTest::newRow("address taken, English") << 422 << QByteArray(R"({"error":"The email has already been taken."})")
                                                << "email" << "Este e-mail já tem conta. Use \"Entrar\" ou outro e-mail.";
        QTest::newRow("name taken, Portuguese")
            << 422 << QByteArray(R"({"error":"O nome de usuário já está sendo utilizado."})") << "nome"
            << "Este nome de usuário já existe. Escolha outro.";
        // A text with no translation is shown as the server sent it, yet still goes to the
        // password field.
        QTest::newRow("weak password") << 422 << QByteArray(R"({"error":"The password is too weak."})") << "senha"
                                       << "The password is too weak.";
        // The body has no error text, so the message is built from the status code and goes to the
        // general box.
        QTest::newRow("server down") << 503 << QByteArray("{}") << ""
                                     << "O servidor não respondeu agora (erro 503). Tente de novo em instantes.";
    }
    void recusaDoServidor()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, resposta);
        QFETCH(QString, campo);
        QFETCH(QString, mensagem);
        // Must be set before the button is pressed. The lambda copies the status and body, so it
        // does not depend on this function's locals.
        c->site.responder = [=](const HttpFixture::Pedido&) { return Cenario::json(status, resposta); };
        TelaCadastro* t = tela();
        preencher(t, "  joana ", " jo@exemplo.com", "canhao-forte", "canhao-forte");
        c->tocar(t->botaoCriar());
        // The sending state is set by the tap itself. The reply needs the event loop, which first
        // runs at the QTRY below, so the checks in between see a request still under way.
        QVERIFY(t->enviando());
        QVERIFY(t->botaoCriar()->ocupado());
        // While sending, back and "Entrar" stay here.
        QVERIFY(c->stage->key(Qt::Key_Back));
        QCOMPARE(c->app->telaAtual(), static_cast<Tela*>(t));
        QTRY_VERIFY(!t->enviando());
        // Sent without the spaces around the name and the address.
        QCOMPARE(c->corpo("/api/registerMB").value("username").toString(), QString("joana"));
        QCOMPARE(c->corpo("/api/registerMB").value("email").toString(), QString("jo@exemplo.com"));
        if (campo.isEmpty()) {
            QCOMPARE(t->mensagemGeral(), mensagem);
            QVERIFY(t->caixaGeral());
        } else {
            QCOMPARE(t->campo(campo)->textoErro(), mensagem);
            QVERIFY(t->mensagemGeral().isEmpty());
        }
        QVERIFY(!t->botaoCriar()->ocupado());
        // After a valid attempt the name field holds the trimmed text, and the password is kept,
        // so the user can correct one field and try again.
        QCOMPARE(t->campo("nome")->valor(), QString("joana"));
        QCOMPARE(t->campo("senha")->valor(), QString("canhao-forte"));
    }

    void traducao_data()
    {
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("para");
        // Unknown wording passes through untouched, so no server message is lost.
        QTest::newRow("other text unchanged") << "Algo deu errado" << "Algo deu errado";
        QTest::newRow("name taken") << "The name has already been taken." << "Este nome de usuário já existe. Escolha outro.";
        // Upper case, accented letters included, must match the same phrase as lower case.
        QTest::newRow("mail, any case") << "E-MAIL JÁ ESTÁ SENDO UTILIZADO" << "Este e-mail já tem conta. Use \"Entrar\" ou outro e-mail.";
    }
    void traducao()
    {
        QFETCH(QString, de);
        QTEST(TelaCadastro::traduzirErro(de), "para");
    }

    void voltarLevaAoLogin()
    {
        // A remembered account is stored first, so the login screen reached by going back has a
        // user name to fill in.
        Dados::lembrarConta("bia", "Bia", std::nullopt, false);
        tela();
        QVERIFY(c->stage->key(Qt::Key_Back));
        auto* entrar = c->atual<TelaEntrar>();
        QVERIFY(entrar);
        // Going back is not a failed login, so no message may appear.
        QVERIFY(entrar->mensagem().isEmpty());
        QCOMPARE(entrar->usuarioDigitado(), QString("bia"));
    }

    void enterEncadeiaOsCampos()
    {
        // A field can only take keyboard focus in a shown window, and focus arrives through
        // events, hence the QTRY checks.
        c->stage->show();
        TelaCadastro* t = tela();
        t->campo("nome")->focar();
        QTRY_VERIFY(t->campo("nome")->tf()->hasFocus());
        const QStringList ordem = {"nome", "email", "senha", "confirma"};
        // Enter in each field moves to the next: nome, email, senha, confirma.
        for (int i = 1; i < ordem.size(); ++i) {
            c->enter(t->campo(ordem[i - 1]));
            QTRY_VERIFY(t->campo(ordem[i])->tf()->hasFocus());
        }
        // Tab from the last field wraps round to the first.
        c->tab();
        QTRY_VERIFY(t->campo("nome")->tf()->hasFocus());
        t->campo("confirma")->focar();
        QTRY_VERIFY(t->campo("confirma")->tf()->hasFocus());
        // Enter in the last field submits instead of moving on. Nothing was typed, so the empty
        // name must be reported.
        c->enter(t->campo("confirma"));
        c->rt.clock.advance(400);
        // Submitted: the empty form is checked.
        QCOMPARE(t->erro("nome"), QString("Escolha um nome de usuário."));
    }
};

QTEST_MAIN(TstTelaCadastro)
#include "tst_tela_cadastro.moc"
