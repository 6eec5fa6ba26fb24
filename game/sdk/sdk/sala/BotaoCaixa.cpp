/*
 * Builds the treasure box button out of factory components and pictures, then keeps it in step
 * with the box manager. ligarEMontar() connects to the manager first and then builds; later
 * notices reach aoEstado() and aoTempo(), which pass the show type and remaining seconds to
 * showType() and updateTime(). A click on either the closed or the open box goes through tocado()
 * back to the manager, which opens the box window. encerrar() undoes the connections and the tip
 * before the node is destroyed.
 */
#include "sdk/sala/BotaoCaixa.h"

void BotaoCaixa::ligarEMontar(int ponto)
{
    if (QObject* m = gerente()) {
        // The connections go by slot name, so the concrete class has to declare onState and onTime
        // as slots. UniqueConnection keeps a second call from delivering each notice twice.
        QObject::connect(m, SIGNAL(update_smallBoxButton_state(QObject*)), this, SLOT(onState(QObject*)),
                         Qt::UniqueConnection);
        QObject::connect(m, SIGNAL(updateTimeCount(QObject*)), this, SLOT(onTime(QObject*)), Qt::UniqueConnection);
    }
    montar(ponto);
}

void BotaoCaixa::aoEstado(QObject* e)
{
    if (!e)
        return;
    showType(e->property("boxButtonShowType").toInt());
    updateTime(e->property("delaySumTime").toInt());
}

void BotaoCaixa::aoTempo(QObject* e)
{
    if (e)
        updateTime(e->property("delaySumTime").toInt());
}

void BotaoCaixa::montar(int ponto)
{
    // Only the first call builds; a later one with another place changes nothing.
    if (montado_)
        return;
    montado_ = true;
    // Clamped because it indexes pontos_ at the end: 9 becomes 6, -1 becomes 0.
    ponto_ = qBound(0, ponto, CaixaTempo::POINTS - 1);
    QObject* f = instancia(GameName::ComponentFactory);
    for (int i = 0; i < CaixaTempo::POINTS; ++i)
        pontos_[i] = GameSpace::call<QVariant>(f, "creatCustomObject", QVariant(),
                                               QStringLiteral("smallBoxbutton.point%1").arg(i))
                         .toPointF();

    dica_ = no(GameSpace::call<QObject*>(f, "creatComponentByStylename", nullptr, QStringLiteral("TimeBox.TimeTip")));
    // A plain node stands in when the factory gives none, since the closed box and the countdown
    // need a parent.
    if (!dica_)
        dica_ = new Node;
    addChild(dica_);
    dica_->setProperty("tipData", traduzir("tanl.timebox.tipMes"));
    if (ponto_ == CaixaTempo::HALL_POINT)
        dica_->setProperty("tipGapH", CaixaTempo::HALL_TIP_GAP);
    fechada_ = figura(dica_, QStringLiteral("bossbox.closeBox"), 62);
    contador_ = new Node(dica_);
    contador_->setPos(0, 50);
    contador_->setChildrenInteractive(false);
    fundo_ = figura(contador_, QStringLiteral("asset.timeBox.timeBGAsset"), 80);
    fundo_->setScaleX(1);
    texto_ = qobject_cast<Text*>(no(GameSpace::call<QObject*>(f, "creatComponentByStylename", nullptr,
                                                               QStringLiteral("bossbox.TimeBoxStyle"))));
    if (texto_)
        contador_->addChild(texto_);
    GameSpace::invoke(instancia(GameName::ShowTipManager), "addTip", static_cast<QObject*>(dica_.data()));

    // The fill has zero alpha: it draws nothing but gives the area a 115 by 70 shape to click. The
    // picture inside is not interactive, so the area itself takes the click.
    auto* area = new Shape(this);
    area->beginFill(Qt::white, 0);
    area->drawRect(-22, -2, 115, 70);
    area->endFill();
    areaAberta_ = area;
    aberta_ = figura(area, QStringLiteral("bossbox.openBox"), 70);
    aberta_->setPos(-4, -2);
    aberta_->setInteractive(false);

    auto tocar = [this](PointerEvent&) { tocado(); };
    dica_->on(PointerType::Click, tocar);
    areaAberta_->on(PointerType::Click, tocar);

    // Reads the manager's present values, as a notice sent before the connection was missed.
    // Without a manager the button waits at zero seconds.
    QObject* m = gerente();
    showType(m ? m->property("boxButtonShowType").toInt() : CaixaTempo::showTypeWait);
    updateTime(m ? m->property("delaySumTime").toInt() : 0);
    aposAtualizar();
    setPos(pontos_[ponto_]);
}

void BotaoCaixa::showType(int t)
{
    tipo_ = t;
    // The type is kept even before the pictures exist. Type 3 swaps the closed box and countdown
    // for the open box, while 4 hides the whole button.
    if (!fechada_ || !aberta_)
        return;
    const bool aberto = t == CaixaTempo::showTypeOpenbox;
    setVisible(t != CaixaTempo::showTypeHide);
    fechada_->setVisible(!aberto);
    contador_->setVisible(!aberto);
    areaAberta_->setVisible(aberto);
}

void BotaoCaixa::updateTime(int segundos)
{
    segundos_ = segundos;
    if (texto_)
        texto_->setText(CaixaTempo::texto(segundos, traduzir("church.weddingRoom.frame.AddWeddingRoomFrame.minute"),
                                          traduzir("tank.timebox.second")));
    aposAtualizar();
}

void BotaoCaixa::encerrar()
{
    if (encerrado_)
        return;
    encerrado_ = true;
    if (QObject* m = gerente())
        m->disconnect(this);
    if (dica_)
        GameSpace::invoke(instancia(GameName::ShowTipManager), "removeTip", static_cast<QObject*>(dica_.data()));
    clearListeners();
    destroy();
}

QObject* BotaoCaixa::instancia(const char* nome, const char* campo) const
{
    return GameSpace::instance(space_, nome, campo);
}

Node* BotaoCaixa::no(QObject* o)
{
    Node* n = qobject_cast<Node*>(o);
    // An object that is not a Node is deleted here, so the caller must not use `o` after a null
    // result.
    if (!n)
        delete o;
    return n;
}

Node* BotaoCaixa::figura(Node* pai, const QString& estilo, double largura) const
{
    const QImage img = GameSpace::call<QImage>(instancia(GameName::ComponentFactory), "image", QImage(), estilo);
    auto* p = new Picture(img, pai);
    // Height follows the picture's proportions: 124x100 at width 62 gives 50. With no picture it
    // is 0.3 of the width, 18.6 here.
    p->setSize(largura, img.isNull() ? largura * 0.3 : largura * img.height() / qMax(1, img.width()));
    return p;
}

QString BotaoCaixa::traduzir(const char* chave) const
{
    QObject* lang = space_ ? space_->classObject(QString::fromLatin1(GameName::LanguageMgr)) : nullptr;
    const QString k = QString::fromLatin1(chave);
    return GameSpace::call<QString>(lang, "GetTranslation", k, k);
}

void BotaoCaixa::tocado()
{
    if (encerrado_)
        return;
    GameSpace::invoke(instancia(GameName::SoundManager, "instance"), "play", QStringLiteral("008"));
    GameSpace::invoke(gerente(), "showTimeBox");
}
