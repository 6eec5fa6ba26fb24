// The battle pass inside a real session against the in-process demo site:
// the hall presence, claiming, buying, activating, the state read back from
// the server, and nothing of the pass left once the session ends.
#include "AppNoSalao.h"
#include "runtime/Node.h"
#include <QtTest>

class TstPasseSessao : public QObject {
    Q_OBJECT

    std::unique_ptr<TestRuntime> rt;
    std::unique_ptr<SiteDeJogo> site;
    std::unique_ptr<AppNoSalao> jogo;

    Sessao* sessao() const { return jogo->sessao(); }
    QObject* instancia(const char* nome) const
    {
        QObject* c = sessao()->dominio()->classObject(QString::fromLatin1(nome));
        return c ? c->property("Instance").value<QObject*>() : nullptr;
    }
    Node* camada(int n) const
    {
        QObject* l = nullptr;
        QMetaObject::invokeMethod(instancia("com.lumenfold.ui.LayerManager"), "getLayerByType", Qt::DirectConnection,
                                  Q_RETURN_ARG(QObject*, l), Q_ARG(int, n));
        return qobject_cast<Node*>(l);
    }
    // Answers the game's alert on top of layer 2 (the pass's confirmations) with yes.
    bool confirmar()
    {
        Node* c = camada(2);
        if (!c || c->childCount() == 0)
            return false;
        return QMetaObject::invokeMethod(c->childAt(c->childCount() - 1), "answer", Qt::DirectConnection, Q_ARG(int, 3));
    }
    int campo(QObject* m, const char* nome) const { return m->property(nome).toInt(); }
    int linhas(const QString& trecho) const { return int(Log::ultimas().filter(trecho).size()); }

private slots:
    void init() { montarComSite(rt, site); }
    void cleanup()
    {
        desmontarComSite(rt, site, [this] { jogo.reset(); });
    }

    void claimBuyActivateAndLeaveNothing()
    {
        jogo = std::make_unique<AppNoSalao>(*rt, QSize(1280, 720));
        QVERIFY(jogo->entrar());

        QPointer<QObject> passe = sessao()->dominio()->classObject(QStringLiteral("vornak.pass.Passe"));
        QVERIFY(passe);
        QVERIFY(QMetaObject::invokeMethod(passe, "entrouNoSalao", Qt::DirectConnection, Q_ARG(QObject*, nullptr)));
        QObject* m = passe->property("modelo").value<QObject*>();
        QVERIFY(m);
        QVERIFY(esperarJogo(*rt, [&] {
            return m->property("temEstado").toBool() && m->property("temConfig").toBool() && m->property("temMissoes").toBool();
        }));
        QCOMPARE(campo(m, "estado"), 1);
        QCOMPARE(campo(m, "nivel"), 12);
        QCOMPARE(campo(m, "resgatadoGratis"), 8);
        QCOMPARE(campo(m, "premium"), 0);
        QVERIFY(campo(m, "quantasMissoesProntas") > 0);
        QPointer<Node> icone = qobject_cast<Node*>(passe->property("icone").value<QObject*>());
        QVERIFY(icone);
        QCOMPARE(icone->parentNode(), camada(4));
        QVERIFY(linhas("passe: icone no salao em (") >= 1);

        // Claim the free rewards of levels 9 to 12.
        QVERIFY(QMetaObject::invokeMethod(passe, "pegarNiveis", Qt::DirectConnection));
        QVERIFY(esperarJogo(*rt, [&] { return campo(m, "resgatadoGratis") == 12; }));
        QVERIFY(esperarJogo(*rt, [&] { return linhas("passe: recebido 765/21 (") >= 1; }));
        QCOMPARE(linhas(" acao 4 codigo 0"), 1);

        // Buy one level: asked first, then the coupons checked.
        QVERIFY(QMetaObject::invokeMethod(passe, "comprarNivel", Qt::DirectConnection));
        QVERIFY(confirmar());
        QVERIFY(esperarJogo(*rt, [&] { return campo(m, "nivel") == 13; }));

        // Activate Hero with coupons: checked, then asked.
        rt->clock.advance(700);
        QVERIFY(QMetaObject::invokeMethod(passe, "pedirAtivacao", Qt::DirectConnection, Q_ARG(int, 1)));
        QVERIFY(confirmar());
        QVERIFY(esperarJogo(*rt, [&] { return campo(m, "premium") == 1; }));
        QVERIFY(esperarJogo(*rt, [&] { return linhas(" acao 6 codigo 0") == 1; }));

        // The VIP track is open now, levels already reached included; the free level bought comes along.
        rt->clock.advance(700);
        QVERIFY(QMetaObject::invokeMethod(passe, "pegarNiveis", Qt::DirectConnection));
        QVERIFY(esperarJogo(*rt, [&] { return campo(m, "resgatadoPremium") == 13; }));

        // The shop: asked for, then read back.
        QVERIFY(QMetaObject::invokeMethod(passe, "pedirLoja", Qt::DirectConnection));
        QVERIFY(esperarJogo(*rt, [&] { return m->property("temLoja").toBool(); }));
        QVERIFY(campo(m, "quantosNaLoja") > 0);

        // The server kept all of it: a fresh state request reads it back.
        QVERIFY(QMetaObject::invokeMethod(passe, "pedirEstado", Qt::DirectConnection));
        const int recebidos = linhas("passe: recebido 765/2 (");
        QVERIFY(esperarJogo(*rt, [&] { return linhas("passe: recebido 765/2 (") > recebidos; }));
        QCOMPARE(campo(m, "nivel"), 13);
        QCOMPARE(campo(m, "premium"), 1);
        QCOMPARE(campo(m, "resgatadoGratis"), 13);
        QCOMPARE(campo(m, "resgatadoPremium"), 13);
        QCOMPARE(linhas("passe: erro"), 0);

        // The session's end takes the controller, its timer, its listeners and its icon along.
        const int timersAntes = rt->clock.pendingTimers();
        sessao()->encerrar(QStringLiteral("teste"));
        QVERIFY(!passe);
        QVERIFY(!icone);
        QVERIFY(rt->clock.pendingTimers() < timersAntes);
        const int passeLinhas = linhas("passe: ");
        rt->clock.advance(5000);
        QCOMPARE(linhas("passe: "), passeLinhas);
    }
};

QTEST_MAIN(TstPasseSessao)
#include "tst_passe_sessao.moc"
