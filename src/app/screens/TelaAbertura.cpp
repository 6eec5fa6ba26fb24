#include "app/screens/TelaAbertura.h"
#include "app/Medidas.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "runtime/Text.h"

TelaAbertura::TelaAbertura(VornakCelular* app) : Tela(app)
{
    setEstiloFundo(QStringLiteral("abertura"));
}

void TelaAbertura::passo(const QString& texto, double porcento)
{
    textoPasso_ = texto;
    alvo_ = qMax(alvo_, qMin(100.0, porcento));
    situacao_.clear();
    if (larguraPx() > 0)
        montar(larguraPx(), alturaPx());
}

void TelaAbertura::pronto(const QString& texto)
{
    passo(texto, 100);
    situacao_ = QStringLiteral("ok");
    if (larguraPx() > 0)
        montar(larguraPx(), alturaPx());
}

void TelaAbertura::erro(const QString& texto)
{
    textoPasso_ = texto;
    situacao_ = QStringLiteral("erro");
    if (larguraPx() > 0)
        montar(larguraPx(), alturaPx());
}

void TelaAbertura::montar(int w, int h)
{
    Tela::montar(w, h);
    auto* marca = new Text(this);
    marca->setFont(QString::fromLatin1(Medidas::CINZEL_900), p(46));
    marca->setColor(Medidas::cor(Medidas::OURO));
    marca->setText(QStringLiteral("VORNAK"));
    marca->setPos((w - marca->textWidth()) / 2, h * 0.36 - marca->textHeight() / 2);
    marca->setFilters({Filter::glow(Medidas::cor(Medidas::OURO), 0.45, p(14), p(14), 1.2)});

    const double barraW = qMin<double>(w - p(48), p(420));
    const double y = h - p(64);
    auto* status = new Text(this);
    status->setFont(QString::fromLatin1(Medidas::INTER_500), p(13));
    status->setColor(Medidas::cor(situacao_ == QLatin1String("erro") ? Medidas::ERRO_TEXTO : Medidas::TEXTO_2));
    status->setText(textoPasso_);
    status->setPos((w - status->textWidth()) / 2, y - status->textHeight() - p(8));

    auto* trilho = new Shape(this);
    trilho->beginFill(Medidas::cor(Medidas::LINHA), Medidas::LINHA_ALFA);
    trilho->drawRoundRect(0, 0, barraW, p(6), p(3));
    trilho->setPos((w - barraW) / 2, y);
    auto* cheio = new Shape(trilho);
    cheio->beginFill(Medidas::cor(situacao_ == QLatin1String("erro") ? Medidas::ERRO : Medidas::OURO));
    cheio->drawRoundRect(0, 0, qMax<double>(p(6), barraW * alvo_ / 100.0), p(6), p(3));
}

void TelaAbertura::fechar()
{
    aoTentar = nullptr;
    aoSairApp = nullptr;
    Tela::fechar();
}
