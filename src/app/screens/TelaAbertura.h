#pragma once
#include "app/screens/Tela.h"
#include <functional>

class Shape;
class Text;

// The first screen: the brand, a status line and a progress bar that the
// launch flow drives step by step.
class TelaAbertura : public Tela {
    Q_OBJECT
public:
    explicit TelaAbertura(VornakCelular* app);

    std::function<void()> aoTentar;
    std::function<void()> aoSairApp;

    void passo(const QString& texto, double porcento);
    void erro(const QString& texto);
    void pronto(const QString& texto = QStringLiteral("Pronto"));
    QString textoPasso() const { return textoPasso_; }
    double alvoPorcento() const { return alvo_; }
    QString situacao() const { return situacao_; }

    void montar(int largura, int altura) override;
    void fechar() override;

private:
    QString textoPasso_ = QStringLiteral("Iniciando…");
    double alvo_ = 0;
    QString situacao_;
};
