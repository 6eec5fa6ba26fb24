#include "Cenario.h"
#include "runtime/Picture.h"

class TstTelaPersonagem : public QObject {
    Q_OBJECT
    std::unique_ptr<Cenario> c;

    // Built on each call because the address belongs to the fixture of the current test.
    Servidor servidor()
    {
        Servidor s;
        s.serverName = "Vale das Brasas";
        s.requestUrl = c->site.base() + "/s1/";
        s.areaId = 7;
        return s;
    }
    TelaPersonagem* tela() { return c->mostrar(new TelaPersonagem(c->app.get(), servidor())); }

private slots:
    void init()
    {
        c = std::make_unique<Cenario>();
        c->app->conta().entrou("t", "h", {}, {}, {}, 0);
    }
    void cleanup() { c.reset(); }

    void apelidoLocal_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("erro");
        QTest::newRow("spaces only") << "    " << "Digite um apelido.";
        QTest::newRow("empty") << "" << "Digite um apelido.";
        QTest::newRow("variation selector") << QString::fromUtf16(u"Rival\uFE0F") << "O apelido não pode ter caracteres invisíveis.";
        QTest::newRow("Hangul filler") << QString::fromUtf16(u"\u3164") << "O apelido não pode ter caracteres invisíveis.";
        QTest::newRow("small capitals") << QString::fromUtf16(u"ʀɪᴠᴀʟ") << "O apelido tem caracteres que não podem ser usados.";
        QTest::newRow("Cyrillic i among Latin") << QString::fromUtf16(u"R\u0456val")
                                                << "O apelido não pode misturar letras de alfabetos diferentes.";
    }
    void apelidoLocal()
    {
        QFETCH(QString, digitado);
        TelaPersonagem* t = tela();
        t->apelido()->setValor(digitado);
        c->tocar(t->botaoCriar());
        QTEST(t->apelido()->textoErro(), "erro");
        QVERIFY(!t->enviando());
        // A local problem is only shown on the field: gone after a rebuild.
        c->redimensionar(QSize(700, 400));
        QVERIFY(t->apelido()->textoErro().isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(c->pedidos("/api/createCharacter"), 0);
    }

    void campoParaEm14()
    {
        TelaPersonagem* t = tela();
        // Types 17 letters; the field keeps the first 14, up to "n".
        c->digitar(t->apelido(), "abcdefghijklmnopq");
        QCOMPARE(t->apelido()->valor(), QString("abcdefghijklmn"));
    }

    // A refusal from the site stays on the field through a rebuild, unlike a local error. The
    // nickname is sent without its outer blanks, and the field shows "Lobo" afterwards.
    void recusaSobreviveARotacao()
    {
        c->site.responder = [](const HttpFixture::Pedido&) {
            return Cenario::json(422, R"({"error":"Esse apelido já existe."})");
        };
        TelaPersonagem* t = tela();
        t->apelido()->setValor("  Lobo  ");
        c->tocar(t->botaoCriar());
        QVERIFY(t->enviando());
        QVERIFY(t->botaoCriar()->ocupado());
        // While sending, back does nothing here.
        QVERIFY(c->stage->key(Qt::Key_Back));
        QCOMPARE(c->app->telaAtual(), static_cast<Tela*>(t));
        QTRY_VERIFY(!t->enviando());
        const QJsonObject corpo = c->corpo("/api/createCharacter");
        QCOMPARE(corpo.value("nickname").toString(), QString("Lobo"));
        // The look travels as the text "true", not as a JSON boolean; the boy is the default
        // choice.
        QCOMPARE(corpo.value("sex").toString(), QString("true"));
        QCOMPARE(t->apelido()->textoErro(), QString("Esse apelido já existe."));
        QVERIFY(!t->botaoCriar()->ocupado());
        c->redimensionar(QSize(400, 700));
        QVERIFY(!t->larga());
        QCOMPARE(t->apelido()->valor(), QString("Lobo"));
        QCOMPARE(t->apelido()->textoErro(), QString("Esse apelido já existe."));
    }

    void escolhaDoVisual()
    {
        TelaPersonagem* t = tela();
        QVERIFY(t->menino());
        QVERIFY(t->cartaoMenino()->escolhido());
        QVERIFY(!t->cartaoMenina()->escolhido());
        // The resting height, taken before the tap, is what the hop has to return to.
        const double repouso = t->cartaoMenina()->figura()->y();
        c->tocar(t->cartaoMenina());
        QVERIFY(!t->menino());
        QVERIFY(t->cartaoMenina()->escolhido());
        QVERIFY(!t->cartaoMenino()->escolhido());
        QCOMPARE(t->cartaoMenina()->figura()->alpha(), 1.0);
        QCOMPARE(t->cartaoMenino()->figura()->alpha(), 0.5);
        // The hop: dropped, then back in place.
        QVERIFY(t->cartaoMenina()->figura()->y() > repouso);
        c->rt.clock.advance(400);
        QCOMPARE(t->cartaoMenina()->figura()->y(), repouso);
        // The choice survives a rebuild.
        c->redimensionar(QSize(400, 700));
        QVERIFY(t->cartaoMenina()->escolhido());
    }

    // The look chosen at creation is the one home shows, before any list is read again.
    void visualEscolhidoApareceNoInicio()
    {
        c->site.responder = [](const HttpFixture::Pedido& p) {
            return p.caminho == "/api/createCharacter" ? Cenario::json(200, "{}") : Cenario::json(500, "{}");
        };
        TelaPersonagem* t = tela();
        c->tocar(t->cartaoMenina());
        t->apelido()->setValor("Lia");
        c->tocar(t->botaoCriar());
        QTRY_COMPARE(c->app->conta().personagemApelido(), QString("Lia"));
        QCOMPARE(c->corpo("/api/createCharacter").value("sex").toString(), QString("false"));
        QVERIFY(!c->app->conta().personagemMenino());
        c->app->mostrarInicio();
        c->rt.clock.advance(1000);
        auto* inicio = c->atual<TelaInicio>();
        QVERIFY(inicio);
        QVERIFY(Cenario::nomeado(inicio, "avatarMenina"));
        QVERIFY(!Cenario::nomeado(inicio, "avatar"));
    }

    // Without a server the text falls back to the general "no Vornak.", and even a valid nickname
    // is not sent; the field shows an error instead.
    void semServidorDizVornak()
    {
        auto* t = c->mostrar(new TelaPersonagem(c->app.get(), std::nullopt));
        QVERIFY(t->linhaServidor().endsWith("no Vornak."));
        t->apelido()->setValor("Lobo");
        c->tocar(t->botaoCriar());
        QVERIFY(!t->enviando());
        QVERIFY(!t->apelido()->textoErro().isEmpty());
    }

    void voltarVaiParaOInicio()
    {
        tela();
        // Here the key is handled by going to TelaInicio; compare the sending case, where it is
        // swallowed.
        QVERIFY(c->stage->key(Qt::Key_Back));
        QVERIFY(c->atual<TelaInicio>());
    }
};

QTEST_MAIN(TstTelaPersonagem)
#include "tst_tela_personagem.moc"
