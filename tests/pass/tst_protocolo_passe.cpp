/*
 * Each test builds a packet body, delivers it through the fake game's socket and then checks three
 * outputs: the model's fields, its signals and the log lines. Bodies come from a reply builder
 * whose season, progress and purchases a test may edit first, or are written by hand when they
 * have to be malformed. The last tests go the other way and inspect the requests the fake game
 * recorded. Game and builder are rebuilt before every test and data row, so edits to either do not
 * carry over.
 */
#include "JogoFalso.h"
#include "ProtocoloPasse.h"
#include "RespostasPasse.h"
#include "protocol/PacketWriter.h"
#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <limits>

// Packet 765 both ways: every reply the demo server writes, read into the
// model through the game's socket; broken bodies; the requests' bytes.
class TstProtocoloPasse : public QObject {
    Q_OBJECT

    std::unique_ptr<JogoFalso> jogo;
    // Builds the reply bodies. Tests change its temporada, progresso or compras before asking for
    // a body, and compare the model with those same values afterwards.
    RespostasPasse r;

    // Looked up through jogo on each call because init() replaces the game, and a stored reference
    // would dangle. Data functions cannot use it: QtTest runs them before init(), when jogo is
    // null.
    ModeloPasse& m() { return jogo->passe->modelo(); }

    // What a broken packet must leave alone.
    QString retrato()
    {
        // The snapshot is one string, so a single comparison before and after a packet covers all
        // the fields in it. Missions, progress and shop go in as counts, the level rewards in
        // detail.
        const ModeloPasse& x = m();
        QStringList s{QString::number(x.estado), QString::number(x.versaoServidor), QString::number(x.versaoConfig),
                      QString::number(x.nivel), QString::number(x.pontosLoja), QString::number(x.semanas),
                      QString::number(x.premium), x.inicio.toString(Qt::ISODate)};
        s << QString::number(x.niveis.size()) << QString::number(x.missoes.size())
          << QString::number(x.progresso.size()) << QString::number(x.loja.size());
        // A reward without a binding flag is written as -1, which keeps it distinct from false (0)
        // and true (1). Free rewards come before premium ones within a level.
        for (const NivelPasse& n : x.niveis)
            for (const PremioPasse& p : n.gratis + n.premium)
                s << QStringLiteral("%1/%2/%3/%4").arg(p.id).arg(p.qtd).arg(p.dias).arg(p.vinc ? int(*p.vinc) : -1);
        return s.join(QLatin1Char(' '));
    }

    // Counts free and paid rewards together. The configuration body ends with one flag byte per
    // reward, so this is also the length of that flag block in bytes.
    int premiosDe(const PassSeason& s)
    {
        int n = 0;
        for (const PassLevel& l : s.levels)
            n += int(l.free.size() + l.paid.size());
        return n;
    }

private slots:
    // Runs before every data row too, not just once per test function. The pass enters the hall
    // here, so the packets each test delivers arrive after that step.
    void init()
    {
        jogo = std::make_unique<JogoFalso>();
        r = RespostasPasse();
        jogo->passe->entrouNoSalao(nullptr);
    }
    void cleanup() { jogo.reset(); }

    void estadoCompleto()
    {
        // Two spies, because one state packet must raise the general change signal once and the
        // state signal once; a reader that signalled per field would fail the counts below.
        QSignalSpy eventos(&m(), &ModeloPasse::mudou);
        QSignalSpy estado(&m(), &ModeloPasse::passeEstado);
        const QByteArray corpo = r.estado();
        QCOMPARE(jogo->entregar(corpo), 20);  // the game finds the packet where it was
        // The body was built from this season, so dates and week counts are compared with their
        // source instead of being repeated as literals.
        const PassSeason& s = r.temporada;
        QCOMPARE(m().temporada, s.temporada);
        QCOMPARE(m().estado, 1);
        QCOMPARE(m().nivel, 12);
        QCOMPARE(m().pontosNoNivel, 50);
        QCOMPARE(m().pontosPorNivel, 100);
        QCOMPARE(m().nivelMax, 30);
        // Consistent with the fields above: 12 levels of 100 points plus 50 in the current level
        // make 1250.
        QCOMPARE(m().pontosTotais, 1250);
        QCOMPARE(m().pontosLoja, 300);
        QCOMPARE(m().premium, 0);
        QCOMPARE(m().resgatadoGratis, 8);
        QCOMPARE(m().semanaAtual, 2);
        QCOMPARE(m().semanas, s.semanas);
        QCOMPARE(m().inicio.toMSecsSinceEpoch(), s.inicio);
        QCOMPARE(m().fim.toMSecsSinceEpoch(), s.fim());
        QCOMPARE(m().fimResgate.toMSecsSinceEpoch(), s.fimResgate());
        QCOMPARE(m().precoHeroi, 1500);
        QCOMPARE(m().precoLenda, 4000);
        QCOMPARE(m().bonusHeroi, 20);
        QCOMPARE(m().bonusLenda, 50);
        QCOMPARE(m().brindeLenda, 500);
        QCOMPARE(m().compraNivelLigada, true);
        QCOMPARE(m().precoNivel, 300);
        QVERIFY(m().temEstado);
        QCOMPARE(estado.count(), 1);
        QCOMPARE(eventos.count(), 1);
        QCOMPARE(jogo->linhas(QStringLiteral("passe: recebido 765/2 (%1 bytes) estado 1").arg(corpo.size())).size(), 1);
    }

    // campo is the position of the integer replaced in the state body, counted from 0. Weeks are
    // held to 1..7, so 12 becomes 7 and 0 becomes 1; points per level and the top level are raised
    // to at least 1. The premium row shows a value that is kept as sent, 3 included.
    void estadoLimitado_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<int>("valor");
        QTest::addColumn<int>("guardado");
        QTest::newRow("semanas 0") << 12 << 0 << 1;
        QTest::newRow("semanas 12") << 12 << 12 << 7;
        QTest::newRow("semanas 3") << 12 << 3 << 3;
        QTest::newRow("pontosPorNivel 0") << 4 << 0 << 1;
        QTest::newRow("nivelMax -3") << 5 << -3 << 1;
        QTest::newRow("premium 3 as sent") << 8 << 3 << 3;
    }
    void estadoLimitado()
    {
        QFETCH(int, campo);
        QFETCH(int, valor);
        QFETCH(int, guardado);
        jogo->entregar(r.estadoCom(campo, valor));
        // The order here must match the positions estadoCom() uses, since campo indexes both: 4 is
        // pontosPorNivel, 5 nivelMax, 8 premium and 12 semanas. Moving an entry would compare the
        // wrong field.
        const int lido[] = {m().temporada, m().estado, m().nivel, m().pontosNoNivel, m().pontosPorNivel, m().nivelMax,
                            m().pontosTotais, m().pontosLoja, m().premium, m().resgatadoGratis, m().resgatadoPremium,
                            m().semanaAtual, m().semanas};
        QCOMPARE(lido[campo], guardado);
    }

    // This short reply is a type byte and two 4-byte integers, hence the 9 bytes in the log. It
    // updates state and server version and fires the state signal, yet temEstado stays false
    // because the full state has not arrived.
    void abertoGuardaEstadoEVersao()
    {
        QSignalSpy estado(&m(), &ModeloPasse::passeEstado);
        jogo->entregar(PassReplies::open(2, 7));
        QCOMPARE(m().estado, 2);
        QCOMPARE(m().versaoServidor, 7);
        QVERIFY(!m().temEstado);
        QCOMPARE(estado.count(), 1);
        QCOMPARE(jogo->linhas(QStringLiteral("passe: recebido 765/1 (9 bytes) estado 2")).size(), 1);
    }

    void missoesTrocamOProgresso()
    {
        // Planted entry for a mission the reply does not contain; its disappearance is what proves
        // the map was replaced.
        m().progresso.insert(999, {5, true, false});
        QSignalSpy missoes(&m(), &ModeloPasse::passeMissoes);
        // Reads back below as progress 3, completed and claimed. 3 is also this mission's target,
        // as configuracaoComVinculos shows.
        r.progresso[102] = {3, true};
        jogo->entregar(r.missoes());
        // The reply covers every mission of the season, including untouched ones: 101 is present
        // with progress 0.
        QCOMPARE(m().progresso.size(), r.temporada.missions.size());
        QVERIFY(!m().progresso.contains(999));  // replaced, not merged
        QCOMPARE(m().progresso[101].progresso, 0);
        QVERIFY(!m().progresso[101].concluida);
        QCOMPARE(m().progresso[102].progresso, 3);
        QVERIFY(m().progresso[102].concluida);
        QVERIFY(m().progresso[102].resgatada);
        QVERIFY(m().temMissoes);
        QCOMPARE(missoes.count(), 1);
    }

    void lojaNaOrdem()
    {
        QSignalSpy loja(&m(), &ModeloPasse::passeLoja);
        // One purchase of shop item 2. It must come back as comprados 1 on that item, which sits
        // at index 1 because the list keeps the order sent.
        r.compras.insert(2, 1);
        jogo->entregar(r.loja());
        // The shop reply carries the point balance as well as the items, so this is set without
        // any state packet.
        QCOMPARE(m().pontosLoja, 300);
        QCOMPARE(m().loja.size(), r.temporada.shop.size());
        const ItemLojaPasse& e = m().loja[1];
        QCOMPARE(e.lojaId, 2);
        QCOMPARE(e.templateId, 12001);
        QCOMPARE(e.qtd, 1);
        QCOMPARE(e.dias, 7);
        QCOMPARE(e.preco, 400);
        QCOMPARE(e.limite, 3);
        QCOMPARE(e.comprados, 1);
        QVERIFY(m().temLoja);
        QCOMPARE(loja.count(), 1);
    }

    void configuracaoComVinculos()
    {
        QSignalSpy config(&m(), &ModeloPasse::passeConfig);
        jogo->entregar(r.configuracao());
        QCOMPARE(m().versaoConfig, r.temporada.versao);
        QCOMPARE(m().niveis.size(), 30);
        QCOMPARE(m().missoes.size(), r.temporada.missions.size());
        const MissaoPasse& x = m().missoes[1];
        QCOMPARE(x.id, 102);
        QCOMPARE(x.semana, 0);
        QCOMPARE(x.alvo, 3);
        QCOMPARE(x.texto, QStringLiteral("Jogue 3 batalhas"));
        QCOMPARE(m().missoes.last().texto, r.temporada.missions.last().texto);
        // nivelInfo() searches by level number, not list index, and returns a pointer, so it is
        // verified before being dereferenced.
        const NivelPasse* dez = m().nivelInfo(10);
        QVERIFY(dez);
        QCOMPARE(dez->gratis.size(), 1);
        QCOMPARE(dez->premium.size(), 2);
        QCOMPARE(dez->premium[1].id, 11020);
        QCOMPARE(dez->premium[1].qtd, 5);
        // Comparing with an optional tells a flag that was read as false from one that is absent.
        // Mixed values across levels 3, 4 and 10 would expose flags assigned in the wrong order.
        QCOMPARE(dez->premium[1].vinc, std::optional<bool>(false));
        QCOMPARE(dez->gratis[0].vinc, std::optional<bool>(true));
        QCOMPARE(m().nivelInfo(3)->premium[0].vinc, std::optional<bool>(false));
        QCOMPARE(m().nivelInfo(4)->premium[0].vinc, std::optional<bool>(true));
        QVERIFY(m().temConfig);
        QCOMPARE(config.count(), 1);
        QVERIFY(jogo->linhas(QStringLiteral("vinculo")).isEmpty());
    }

    // The binding flags are optional and may stop short: a reward without one counts as bound.
    void vinculosIncompletos_data()
    {
        // The tail of the body is a 4-byte marker followed by one byte per reward. Cutting premios
        // + 4 bytes removes all of it, cutting premios leaves the marker alone, and cutting 5
        // leaves premios - 5 flags.
        QTest::addColumn<int>("cortar");    // bytes taken off the end
        QTest::addColumn<bool>("marcaAlheia");
        QTest::addColumn<int>("lidos");     // flags that stay
        // Counted on a separate demo season, which must have as many rewards as the one init()
        // gives the builder, or the cuts would land in the wrong place.
        const int premios = premiosDe(PassSeason::demo(RespostasPasse::AGORA));
        QTest::newRow("ends after the missions") << premios + 4 << false << 0;
        QTest::newRow("marker only") << premios << false << 0;
        QTest::newRow("five flags short") << 5 << false << premios - 5;
        QTest::newRow("another int after the missions") << 0 << true << 0;
    }
    void vinculosIncompletos()
    {
        QFETCH(int, cortar);
        QFETCH(bool, marcaAlheia);
        QFETCH(int, lidos);
        QByteArray b = r.configuracao();
        const int premios = premiosDe(r.temporada);
        // The marker starts premios + 4 bytes from the end. Overwriting it with another integer
        // leaves the flag bytes in place, but they must no longer be read as flags.
        if (marcaAlheia)
            qToBigEndian(qint32(12345), b.data() + b.size() - premios - 4);
        b.chop(cortar);
        jogo->entregar(b);
        QVERIFY(m().temConfig);
        QCOMPARE(m().niveis.size(), 30);
        int comFlag = 0, semFlag = 0;
        // Flags are handed out from the front, so a short block may leave just the last rewards
        // without one. A flagged reward found after an unflagged one turns this false.
        bool ordem = true;  // every reward with a flag comes before every reward without
        for (const NivelPasse& n : m().niveis) {
            for (const PremioPasse& p : n.gratis + n.premium) {
                if (p.vinc) {
                    ++comFlag;
                    ordem = ordem && semFlag == 0;
                } else {
                    ++semFlag;
                    QVERIFY(p.vinculado());
                }
            }
        }
        QCOMPARE(comFlag, lidos);
        QVERIFY(ordem);
        // A missing or short flag block is a valid form of the reply, so it must produce neither a
        // binding message nor a read error.
        QVERIFY(jogo->linhas(QStringLiteral("vinculo")).isEmpty());
        QVERIFY(jogo->linhas(QStringLiteral("erro ao ler")).isEmpty());
    }

    // Sends 31 level records for 30 levels, with two records for level 5. The later one wins, and
    // the flags of the replaced record must still be consumed, or each following reward would take
    // a flag belonging to an earlier one.
    void nivelRepetidoFicaOUltimo()
    {
        PassLevel outro;
        outro.nivel = 5;
        outro.free.append({777, 9, 3, false});
        r.temporada.levels.insert(5, outro);  // after level 5, before level 6
        jogo->entregar(r.configuracao());
        QCOMPARE(m().niveis.size(), 30);
        QCOMPARE(m().nivelInfo(5)->gratis[0].id, 777);
        QCOMPARE(m().nivelInfo(5)->gratis[0].vinc, std::optional<bool>(false));
        // The flags after the repeated record still line up with their rewards.
        QCOMPARE(m().nivelInfo(6)->premium[0].vinc, std::optional<bool>(false));
        QCOMPARE(m().nivelInfo(7)->premium[0].vinc, std::optional<bool>(true));
        QCOMPARE(m().nivelInfo(30)->premium[1].vinc, std::optional<bool>(false));
    }

    void tipoDesconhecido()
    {
        // Loads real values first, so the snapshot would reveal a reset to defaults as well as a
        // wrong write.
        jogo->entregar(r.estado());
        const QString antes = retrato();
        QSignalSpy eventos(&m(), &ModeloPasse::mudou);
        jogo->entregar(PacketWriter().writeByte(7).writeInt(1).writeInt(2).body());
        QCOMPARE(jogo->linhas(QStringLiteral("passe: 765/7 desconhecido (ignorado)")).size(), 1);
        QCOMPARE(retrato(), antes);
        QCOMPARE(eventos.count(), 0);
    }

    // The same valid state body delivered under code 10: the pass must not read it, log it or move
    // the packet's position.
    void outroCodigoNaoEDoPasse()
    {
        const int antes = int(jogo->log.size());
        QCOMPARE(jogo->entregar(r.estado(), 10), 20);
        QVERIFY(!m().temEstado);
        QCOMPARE(int(jogo->log.size()), antes);
    }

    // Every body cut short at every byte: logged, nothing of the model changed, no event.
    void corpoCortado_data()
    {
        // The data rows use their own builder because init() has not run yet when QtTest collects
        // them.
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<int>("opcional");  // trailing bytes that may be missing
        RespostasPasse x;
        // Fewer levels and missions keep the configuration body short, as the test delivers it
        // once for each possible length.
        x.temporada.levels = x.temporada.levels.mid(0, 4);
        x.temporada.missions = x.temporada.missions.mid(0, 5);
        QTest::newRow("aberto") << PassReplies::open(1, 3) << 0;
        QTest::newRow("estado") << x.estado() << 0;
        QTest::newRow("missoes") << x.missoes() << 0;
        QTest::newRow("loja") << x.loja() << 0;
        // The marker and flags may be absent, so cuts inside that tail are not errors and the loop
        // stops before reaching them.
        QTest::newRow("configuracao") << x.configuracao() << premiosDe(x.temporada) + 4;
        QTest::newRow("resultado") << PassReplies::result(6, 0, QStringLiteral("Passe ativado")) << 0;
    }
    void corpoCortado()
    {
        QFETCH(QByteArray, corpo);
        QFETCH(int, opcional);
        // Fills all the lists before the snapshot, so a reader that cleared or partly filled one
        // before failing would change the result. The spy is created afterwards and counts just
        // the broken packets.
        jogo->entregar(r.estado());
        jogo->entregar(r.configuracao());
        jogo->entregar(r.missoes());
        jogo->entregar(r.loja());
        const QString antes = retrato();
        QSignalSpy eventos(&m(), &ModeloPasse::mudou);
        // Goes from the empty body up to one byte less than the shortest valid one. The log is
        // cleared on each pass so that exactly one error per cut can be required, and n is the
        // failure message.
        for (int n = 0; n < corpo.size() - opcional; ++n) {
            jogo->log.clear();
            QCOMPARE(jogo->entregar(corpo.left(n)), 20);
            QVERIFY2(jogo->linhas(QStringLiteral("passe: erro ao ler o 765: ")).size() == 1, qPrintable(QString::number(n)));
            QVERIFY2(retrato() == antes, qPrintable(QString::number(n)));
        }
        QCOMPARE(eventos.count(), 0);
        QVERIFY(jogo->dicas->textos.isEmpty());  // a broken result shows nothing
    }

    // Two separate checks are exercised. 2001, 70000 and negative counts fail the range check;
    // 2000 passes it but fails the next one, since the 4 bytes that follow cannot hold 2000
    // missions.
    void contagensRuins_data()
    {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("erro");
        QTest::newRow("missions 2001") << PacketWriter().writeByte(3).writeInt(2001).body()
                                       << QStringLiteral("lista com tamanho invalido (2001)");
        QTest::newRow("missions -1") << PacketWriter().writeByte(3).writeInt(-1).body()
                                     << QStringLiteral("lista com tamanho invalido (-1)");
        QTest::newRow("missions 2000 without data") << PacketWriter().writeByte(3).writeInt(2000).writeInt(1).body()
                                                    << QStringLiteral("lista de 2000 maior que o pacote");
        // The points, 999, precede the bad count, so they have already been read when the error
        // occurs and must still not reach the model.
        QTest::newRow("shop -5") << PacketWriter().writeByte(4).writeInt(999).writeInt(-5).body()
                                 << QStringLiteral("lista com tamanho invalido (-5)");
        QTest::newRow("levels 2001") << PacketWriter().writeByte(20).writeInt(9).writeInt(2001).body()
                                     << QStringLiteral("lista com tamanho invalido (2001)");
        // Here the bad count is nested: one level is announced, and its reward list claims 70000
        // entries. Inner lists follow the same limit as outer ones.
        QTest::newRow("rewards 70000")
            << PacketWriter().writeByte(20).writeInt(9).writeInt(1).writeInt(1).writeInt(70000).writeInt(0).body()
            << QStringLiteral("lista com tamanho invalido (70000)");
        QTest::newRow("empty body") << QByteArray() << QStringLiteral("o pacote acabou antes de o tipo");
    }
    void contagensRuins()
    {
        QFETCH(QByteArray, corpo);
        QFETCH(QString, erro);
        jogo->entregar(r.estado());
        jogo->entregar(r.missoes());
        jogo->entregar(r.loja());
        const QString antes = retrato();
        jogo->entregar(corpo);
        QCOMPARE(jogo->linhas(QStringLiteral("passe: erro ao ler o 765: ") + erro).size(), 1);
        QCOMPARE(retrato(), antes);  // the shop's points too: nothing of a broken reply is kept
    }

    // Request values are doubles reduced to 32-bit integers: the fraction is dropped towards zero,
    // the rest wraps modulo 2^32 and NaN becomes 0. So 4294967297 gives 1, and -2147483649 plus
    // 2^32 gives 2147483647. A plain C++ cast is undefined for such out-of-range values.
    void inteirosDoPedido_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<int>("enviado");
        QTest::newRow("fraction cut") << 1.9 << 1;
        QTest::newRow("negative fraction cut") << -1.9 << -1;
        QTest::newRow("2^32 + 1 wraps") << 4294967297.0 << 1;
        QTest::newRow("2^31 wraps negative") << 2147483648.0 << std::numeric_limits<int>::min();
        QTest::newRow("-2^31 - 1 wraps") << -2147483649.0 << std::numeric_limits<int>::max();
        QTest::newRow("not a number") << double(NAN) << 0;
    }
    void inteirosDoPedido()
    {
        QFETCH(double, valor);
        QFETCH(int, enviado);
        // Drops whatever was recorded before this point, so the size and index checks below
        // concern this request alone.
        jogo->pedidos().clear();
        ProtocoloPasse::enviar(&jogo->espaco, {}, 8, {valor});
        QCOMPARE(jogo->pedidos().size(), 1);
        QCOMPARE(jogo->pedidos()[0].codigo, 765);
        QCOMPARE(jogo->pedidos()[0].valores, QList<int>{enviado});
    }

    // The log line is the code and subtype, followed by the values joined with commas. With no
    // values it ends right after the subtype, without a trailing space.
    void pedidosNoLog()
    {
        jogo->log.clear();
        jogo->pedidos().clear();
        auto log = [this](const QString& l) { jogo->log.append(l); };
        ProtocoloPasse::enviar(&jogo->espaco, log, ProtocoloPasse::PEDIR_LOJA);
        ProtocoloPasse::enviar(&jogo->espaco, log, ProtocoloPasse::PEGAR_MISSOES, {2, 12, 40});
        QCOMPARE(jogo->log, (QStringList{QStringLiteral("passe: enviado 765/9"), QStringLiteral("passe: enviado 765/5 2,12,40")}));
        QCOMPARE(jogo->pedidos()[0].sub, 9);
        QVERIFY(jogo->pedidos()[0].valores.isEmpty());
        QCOMPARE(jogo->pedidos()[1].sub, 5);
        QCOMPARE(jogo->pedidos()[1].valores, (QList<int>{2, 12, 40}));
    }

    // Two ways sending can fail, both reported as ErroPasse: a class space with no game classes in
    // it, and a socket output that refuses the packet. The refusal flag needs no restoring because
    // init() builds a new game.
    void semClassesDoJogoNaoEnvia()
    {
        ClassSpace vazio;
        QVERIFY_THROWS_EXCEPTION(ErroPasse, ProtocoloPasse::enviar(&vazio, {}, 1, {0}));
        jogo->socket->saida.aceitar = false;
        QVERIFY_THROWS_EXCEPTION(ErroPasse, ProtocoloPasse::enviar(&jogo->espaco, {}, 1, {0}));
    }
};

// Provides main() for the test. The .moc include after it is required because the Q_OBJECT class
// is defined in a .cpp file, not in a header.
QTEST_MAIN(TstProtocoloPasse)
#include "tst_protocolo_passe.moc"
