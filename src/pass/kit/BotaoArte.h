#pragma once
#include "runtime/Node.h"
#include <QImage>
#include <QPointer>
#include <functional>

class ArtePasse;
class Picture;
class RotuloPasse;
class Stage;

// A button made of one picture, with an optional label over it: brightens
// under the pointer, sinks one unit while pressed, greys out when disabled.
class BotaoArte : public Node {
    Q_OBJECT
public:
    BotaoArte(ArtePasse& kit, const QImage& arte, std::function<void()> aoClicar, double x = 0, double y = 0,
              RotuloPasse* rotulo = nullptr);
    ~BotaoArte() override;
    static BotaoArte* daArte(ArtePasse& kit, const QString& nome, std::function<void()> aoClicar, double x = 0,
                             double y = 0, RotuloPasse* rotulo = nullptr);

    bool habilitado() const { return habilitado_; }
    void setHabilitado(bool on);
    Picture* arte() const { return arte_; }
    RotuloPasse* rotulo() const { return rotulo_; }
    bool sobre() const { return sobre_; }
    Q_INVOKABLE void dispose();

private:
    void entrar();
    void sair();
    void clicar(PointerEvent& e);
    QPointer<ArtePasse> kit_;
    Picture* arte_ = nullptr;
    RotuloPasse* rotulo_ = nullptr;
    std::function<void()> aoClicar_;
    bool habilitado_ = true;
    bool sobre_ = false;
    bool encerrado_ = false;
    double yRepouso_ = 0;
    QPointer<Stage> palco_;
    int ouvinte_ = 0;
};
