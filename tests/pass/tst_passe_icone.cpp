#include "JanelaFalsa.h"
#include "JogoFalso.h"
#include "PasseIcone.h"
#include "RespostasPasse.h"
#include <QtTest>

// The game's "Atividades e Premiacoes" icon, as the placement looks for it.
class AtividadesFalsa : public Node {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "ddt.Novice.Hall::Icon")
};

// The hall icon beside the game's left column: where it stands, how it
// follows the column's model, and its click.
class TstPasseIcone : public QObject {
    Q_OBJECT

    std::unique_ptr<JogoFalso> jogo;
    RespostasPasse r;
    std::unique_ptr<JanelaFalsa> janela;

    PasseIcone* icone() const { return jogo->passe->icone(); }
    QPointF onde() const { return icone() ? icone()->pos() : QPointF(-1, -1); }

    // The game's column on layer 4 (inside `dentro` when given), following the icon model.
    ColunaFalsa* coluna(const QPointF& em, Node* dentro = nullptr)
    {
        auto* c = new ColunaFalsa(&jogo->icones->modelo);
        (dentro ? dentro : jogo->camada(4))->addChild(c);
        c->setPos(em);
        return c;
    }
    void entrar()
    {
        jogo->passe->entrouNoSalao(nullptr);
        jogo->entregar(r.estado());
    }
    QStringList lugares() const { return jogo->linhas(QStringLiteral("passe: icone no salao em (")); }

private slots:
    void init()
    {
        jogo = std::make_unique<JogoFalso>();
        r = RespostasPasse();
        jogo->icones->modelo.icones = {QStringLiteral("loja"), QStringLiteral("missoes"), QStringLiteral("guilda"),
                                       QStringLiteral("ranking"), QStringLiteral("amigos")};
    }
    void cleanup()
    {
        jogo.reset();
        janela.reset();
    }

    void lugar_data()
    {
        QTest::addColumn<bool>("comColuna");
        QTest::addColumn<QPointF>("colunaEm");
        QTest::addColumn<bool>("visivel");
        QTest::addColumn<int>("fundo");       // 1: on layer 4 itself; 2: inside a container; 3: deeper
        QTest::addColumn<bool>("atividades");  // the activities icon on layer 3 at (20, 400)
        QTest::addColumn<QPointF>("lugar");
        QTest::addColumn<QString>("motivo");
        const QString acima = QStringLiteral("acima de Atividades e Premiacoes");
        const QString topo = QStringLiteral("no topo da coluna (a coluna do jogo ocupa a casa acima de Atividades e Premiacoes)");
        QTest::newRow("alone") << false << QPointF() << true << 1 << false << QPointF(10, 180) << acima;
        QTest::newRow("column covers the slot") << true << QPointF(10, 100) << true << 1 << false << QPointF(10, 25) << topo;
        QTest::newRow("column near the top") << true << QPointF(10, 40) << true << 1 << false << QPointF(10, 0) << topo;
        QTest::newRow("column below the slot") << true << QPointF(10, 260) << true << 1 << false << QPointF(10, 180) << acima;
        QTest::newRow("column ends above the slot") << true << QPointF(10, -200) << true << 1 << false << QPointF(10, 180) << acima;
        QTest::newRow("hidden column") << true << QPointF(10, 100) << false << 1 << false << QPointF(10, 180) << acima;
        QTest::newRow("column in a container") << true << QPointF(10, 100) << true << 2 << false << QPointF(10, 25) << topo;
        QTest::newRow("column too deep") << true << QPointF(10, 100) << true << 3 << false << QPointF(10, 180) << acima;
        QTest::newRow("activities icon") << false << QPointF() << true << 1 << true << QPointF(20, 325) << acima;
        QTest::newRow("activities icon and the column")
            << true << QPointF(10, 300) << true << 1 << true << QPointF(20, 225) << topo;
    }
    void lugar()
    {
        QFETCH(bool, comColuna);
        QFETCH(QPointF, colunaEm);
        QFETCH(bool, visivel);
        QFETCH(int, fundo);
        QFETCH(bool, atividades);
        QFETCH(QString, motivo);
        if (comColuna) {
            Node* dentro = jogo->camada(4);
            for (int i = 1; i < fundo; ++i) {
                auto* caixa = new Node(dentro);
                caixa->setPos(0, 0);
                dentro = caixa;
            }
            coluna(colunaEm, dentro)->setVisible(visivel);
        }
        if (atividades) {
            auto* a = new AtividadesFalsa;
            jogo->camada(3)->addChild(a);
            a->setPos(20, 400);
        }
        entrar();
        QTEST(onde(), "lugar");
        QFETCH(QPointF, lugar);
        QCOMPARE(lugares(), QStringList{QStringLiteral("passe: icone no salao em (%1,%2), ").arg(lugar.x()).arg(lugar.y()) + motivo});
    }

    void segueOModeloDaColuna()
    {
        jogo->icones->modelo.icones.clear();
        coluna(QPointF(10, 100));
        entrar();
        QCOMPARE(onde(), QPointF(10, 180));  // an empty column covers nothing
        // Icons added: the column grows over the slot and the pass moves at once, without a tick.
        jogo->icones->modelo.mudar({QStringLiteral("loja"), QStringLiteral("missoes")});
        QCOMPARE(onde(), QPointF(10, 25));
        jogo->icones->modelo.mudar({});
        QCOMPARE(onde(), QPointF(10, 180));
        QCOMPARE(lugares().size(), 3);
        // One icon ends above the slot: the icon keeps its place.
        jogo->icones->modelo.mudar({QStringLiteral("loja")});
        QCOMPARE(onde(), QPointF(10, 180));
    }

    void umaLinhaPorLugar()
    {
        ColunaFalsa* c = coluna(QPointF(10, 100));
        entrar();
        jogo->relogio.advance(5000);
        QCOMPARE(lugares().size(), 1);
        c->setPos(10, 60);  // the game moved its column: the next tick follows it
        jogo->relogio.advance(1000);
        QCOMPARE(onde(), QPointF(10, 0));
        QCOMPARE(lugares().size(), 2);
        jogo->relogio.advance(3000);
        QCOMPARE(lugares().size(), 2);
    }

    void chegaPorCimaSemTomarOLugarDosAvisos()
    {
        new Node(jogo->camada(4));
        entrar();
        QCOMPARE(jogo->camada(4)->childNodes().last(), icone());
        // A notice the game puts on layer 4 afterwards stays over the icon through the watch's ticks.
        Node* aviso = new Node(jogo->camada(4));
        jogo->relogio.advance(3000);
        QCOMPARE(jogo->camada(4)->childNodes().last(), aviso);
        // Taken off by the game, the icon comes back on top.
        icone()->removeFromParent();
        QPointer<PasseIcone> solto = icone();
        jogo->relogio.advance(1000);
        QCOMPARE(jogo->camada(4)->childNodes().last(), icone());
        QCOMPARE(icone(), solto.data());
    }

    void oCliqueAbreAJanela()
    {
        jogo->passe->setFabricaJanela([this](Passe& p, int aba) -> Node* {
            janela = std::make_unique<JanelaFalsa>(p, aba);
            return janela.get();
        });
        entrar();
        QVERIFY(icone());
        QCOMPARE(icone()->name(), QStringLiteral("passeDeBatalha"));
        QCOMPARE(icone()->cursorShape(), Qt::PointingHandCursor);
        QVERIFY(!icone()->childrenInteractive());
        PointerEvent e;
        e.type = PointerType::Click;
        icone()->dispatch(e);
        QCOMPARE(jogo->som->tocados, QStringList{QStringLiteral("008")});
        QVERIFY(janela);
        QCOMPARE(janela->abas, QList<int>{0});
        QCOMPARE(jogo->passe->janelaAberta(), janela.get());
    }

    void semEventosDaColuna()
    {
        jogo->espaco.classObject(QString::fromLatin1(GameName::HallIconManager))->setProperty("instance", QVariant());
        entrar();
        QVERIFY(icone());  // the icon still shows, moved by the watch and the packets
        QCOMPARE(jogo->linhas(QStringLiteral("passe: sem os eventos da coluna da esquerda do salao (")).size(), 1);
    }

    void semCamadaNenhumIcone()
    {
        jogo->passe->entrouNoSalao(nullptr);
        auto* camadas = jogo->camadas;
        delete camadas->camadas[4];
        camadas->camadas[4] = nullptr;
        jogo->entregar(r.estado());
        QVERIFY(!icone());
    }
};

QTEST_MAIN(TstPasseIcone)
#include "tst_passe_icone.moc"
