/*
 * Builds the battle results scene and draws it as a function of time. montar() reads the battle's
 * record into a plan, creates the nodes and fixes the start time of each effect; em() then places
 * everything for a given second and reports the end. The seal's shake is stepped separately by
 * passoTremor(), which the owner calls once tremorPronto() allows it. terminar() jumps both to
 * their final state. The seal must stay the first entry of itens_, because the shake acts on the
 * front item.
 */
#include "sdk/sala/ExpCena.h"
#include <cmath>

bool ExpCena::montar(Node* raiz, QObject* partida, QObject* eu, const QString& apelido, int nivel, const Ganchos& g)
{
    registro_ = partida ? partida->property("expInfo").value<QObject*>() : nullptr;
    const int tipoSala = ResultadoExp::numero(partida, "roomType");
    plano_ = ResultadoExp::plano(ResultadoExp::numero(registro_, "gameOverType"), tipoSala);
    vitoria_ = eu && eu->property("isWin").toBool();
    // The sound, the recorded sides and the fixed veil come before the `nada` exit, so they can
    // take effect even when the result is false.
    if (plano_.som && g.som)
        g.som(vitoria_ ? QStringLiteral("063") : QStringLiteral("064"));
    if (plano_.registrarLados)
        ResultadoExp::lados(partida, vencedores_, perdedores_);
    if (plano_.veu) {
        auto* veu = new Shape(raiz);
        veu->beginFill(Qt::black, 0.6);
        veu->drawRect(-2, -2, 1002, 602);
        veu->endFill();
        veu->setInteractive(false);
    }
    if (plano_.nada)
        return false;
    veu_ = new Shape(raiz);
    veu_->beginFill(Qt::black);
    veu_->drawRect(-2, -2, 1002, 602);
    veu_->endFill();
    veu_->setAlpha(0);
    esquerda_ = esquerda(raiz, apelido, nivel, g);
    esquerda_->setAlpha(0);
    // With the left view alone the scene ends at 0.5 + 0.5 = 1 s. itens_ stays empty, so the shake
    // never becomes ready.
    if (plano_.soEsquerda) {
        fim_ = VEU_S + ESPERA_ESQUERDA_S;
        return true;
    }
    totalExp_ = ResultadoExp::totalExp(registro_, plano_);
    totalFacanha_ = ResultadoExp::totalFacanha(registro_, plano_);
    direita_ = new Node(raiz);
    direita_->setPos(g.posicao ? g.posicao(QStringLiteral("experience.RightViewPos")) : QPointF(400, 96));
    double t = VEU_S - SOBREPOE_SELO_S;
    auto item = [&](Node* n, double y) {
        n->setY(y);
        // The resting x is saved before the item moves to its starting point at x = 1000 of the
        // view; em() slides it back from there.
        itens_.push_back({n, t, n->x()});
        n->setX(1000 - direita_->x());
        t += DESLIZE_S;
    };
    item(figura(direita_, g, vitoria_ ? QStringLiteral("exp_selo_vitoria") : QStringLiteral("exp_selo_derrota"), 150), 0);
    tremorEm_ = t;
    item(figura(direita_, g, QStringLiteral("asset.experience.rightViewTitleBg"), 440), 120);
    inicioTotal_ = t;
    item(linha(direita_, QStringLiteral("Experiência de combate"), ResultadoExp::soma(registro_, plano_.luta), &total_), 184);
    item(linha(direita_, QStringLiteral("Bônus de experiência"), ResultadoExp::soma(registro_, plano_.anexos), nullptr), 240);
    if (!plano_.facanha.isEmpty())
        item(linha(direita_, QStringLiteral("Façanha"), totalFacanha_, nullptr), 296);
    fimTotal_ = inicioTotal_ + SOBREPOE_TOTAL_S;
    fim_ = t + ESPERA_S;
    return true;
}

bool ExpCena::em(double s)
{
    agora_ = s;
    auto fracao = [s](double de, double dura) { return qBound(0.0, (s - de) / dura, 1.0); };
    if (veu_)
        veu_->setAlpha(0.8 * fracao(0, VEU_S));
    if (esquerda_)
        esquerda_->setAlpha(fracao(0, VEU_S));
    for (const Item& i : itens_) {
        const double f = fracao(i.inicio, DESLIZE_S);
        // Halfway through the slide f is 0.5 and e is 0.75, so an item coming from 600 to 0 is
        // already at 150.
        const double e = 1 - (1 - f) * (1 - f);  // eases out
        if (i.no)
            i.no->setX(i.destino + (1000 - direita_->x() - i.destino) * (1 - e));
    }
    // Counts up to totalExp_ between 1.1 and 2.1 s, dropping fractions: a total of 301 shows 150
    // at 1.6 s.
    if (total_ && fimTotal_ > inicioTotal_)
        total_->setText(QString::number(int(totalExp_ * fracao(inicioTotal_, fimTotal_ - inicioTotal_))));
    return s >= fim_;
}

void ExpCena::terminar()
{
    // The shake goes after em(), which rewrites the seal's x and would wipe out a step's offset.
    // The loop ends at the third step, or at once if there is no seal.
    em(fim_);
    if (tremor_ < 3)
        while (passoTremor()) {
        }
}

bool ExpCena::passoTremor()
{
    if (tremor_ >= 3 || itens_.empty() || !itens_.front().no)
        return false;
    // Offsets are taken from the resting place, not the current one, so steps don't add up. The
    // third step still runs but returns false.
    const ResultadoExp::PassoTremor p = ResultadoExp::passoTremor(tremor_);
    Node* selo = itens_.front().no;
    selo->setProperty("blurX", p.blurX);
    selo->setProperty("blurY", p.blurY);
    selo->setPos(itens_.front().destino + p.dx, p.dy);
    selo->setScaleXY(p.escalaX, p.escalaY);
    ++tremor_;
    return tremor_ < 3;
}

Text* ExpCena::texto(Node* pai, const QString& s, double px, QRgb cor, bool negrito)
{
    auto* t = new Text(pai);
    t->setFont(QString::fromLatin1(negrito ? "VK Inter 700" : "VK Inter 600"), px);
    t->setColor(QColor(cor));
    t->setText(s);
    t->setInteractive(false);
    return t;
}

Shape* ExpCena::painel(Node* pai, double w, double h)
{
    auto* s = new Shape(pai);
    s->beginGradientFill(Gradient::linear({0, 0}, {0, h}, {{0, QColor(0xFFE9A0)}, {1, QColor(0x8A6420)}}));
    s->drawRoundRect(0, 0, w, h, 12);
    s->endFill();
    // The inner panel is inset by 2 px on each side, which leaves the first gradient visible as a
    // border.
    s->beginGradientFill(Gradient::linear({0, 2}, {0, h - 2}, {{0, QColor(0x1C264C)}, {1, QColor(0x0A0F1F)}}));
    s->drawRoundRect(2, 2, w - 4, h - 4, 10);
    s->endFill();
    return s;
}

Node* ExpCena::figura(Node* pai, const Ganchos& g, const QString& nome, double largura) const
{
    const QImage img = g.imagem ? g.imagem(nome) : QImage();
    auto* p = new Picture(img, pai);
    // Without a picture the node still gets a height of 60.
    const double h = img.isNull() ? 60 : largura * img.height() / qMax(1, img.width());
    p->setSize(largura, h);
    p->setInteractive(false);
    return p;
}

Node* ExpCena::linha(Node* pai, const QString& rotulo, int valor, QPointer<Text>* totalOut) const
{
    auto* n = new Node(pai);
    painel(n, 440, 48);
    texto(n, rotulo, 17, 0xF4EEDC)->setPos(18, 13);
    Text* v = texto(n, QStringLiteral("+") + QString::number(valor), 20, 0xFFE9A0);
    v->setPos(300, 11);
    // A line whose value is animated starts at "0" and hands its text out, for em() to fill in;
    // the others show `valor` at once.
    if (totalOut) {
        v->setText(QStringLiteral("0"));
        *totalOut = v;
    }
    n->setInteractive(false);
    return n;
}

Node* ExpCena::esquerda(Node* raiz, const QString& apelido, int nivel, const Ganchos& g) const
{
    auto* n = new Node(raiz);
    n->setPos(ESQ_X, ESQ_Y);
    painel(n, ESQ_W, ESQ_H);
    // The football plan shows one picture in place of the result, nickname and level.
    if (plano_.futebol) {
        Node* f = figura(n, g, QStringLiteral("fightFootballTime.expView.shuoming"), 280);
        f->setPos(20, 20);
        return n;
    }
    Text* r = texto(n, vitoria_ ? QStringLiteral("VITÓRIA") : QStringLiteral("DERROTA"), 34, vitoria_ ? 0xFFE9A0 : 0xE06A50);
    r->setFont(QStringLiteral("VK Cinzel 700"), 34);
    // Centred in the panel's 320 px and floored to a whole pixel: a width of 101 gives 109. The
    // font is changed first because the measured width depends on it.
    r->setPos(std::floor((320 - r->textWidth()) / 2), 40);
    Text* a = texto(n, apelido, 22, 0xF4EEDC);
    a->setPos(std::floor((320 - a->textWidth()) / 2), 120);
    Text* nv = texto(n, QStringLiteral("Nível %1").arg(nivel), 16, 0xA9B3D1, false);
    nv->setPos(std::floor((320 - nv->textWidth()) / 2), 158);
    return n;
}

Node* ExpCena::botaoContinuar(Node* raiz)
{
    constexpr double W = 180, H = 44;
    auto* b = new Node(raiz);
    b->setName(QStringLiteral("continuar"));
    painel(b, W, H);
    Text* t = texto(b, QStringLiteral("Continuar"), 18, 0xFFE9A0);
    t->setPos(std::round((W - t->textWidth()) / 2), std::round((H - t->textHeight()) / 2));
    b->setChildrenInteractive(false);
    // Centred at the panel's foot, in the view's coordinates: x = 40 + 70 = 110, y = 96 + 400 - 44
    // - 28 = 424.
    b->setPos(std::round(ESQ_X + (ESQ_W - W) / 2), ESQ_Y + ESQ_H - H - 28);
    return b;
}
