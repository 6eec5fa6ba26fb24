#pragma once
#include "app/screens/Janela.h"
#include "runtime/Clock.h"
#include "ui/Animacao.h"
#include <QPointer>
#include <functional>
#include <memory>

#include "ui/Botao.h"
#include "ui/Rotulo.h"
#include "runtime/Shape.h"

// The window over a game that lost its connection. "atualizacao" (a server
// update or the player's internet dropped) polls the server's status and
// enables "Entrar" once it was found up twice in a row; "aviso" shows the
// game's message with "Entrar" enabled from the start. Neither the backdrop
// nor the back key closes it.
class TelaQueda : public Janela {
    Q_OBJECT
public:
    static constexpr qint64 INTERVALO_MS = 5000;
    static constexpr int VEZES_PARA_VOLTAR = 2;

    // How the status of a server is asked; Api::estado unless a test puts another.
    using Consulta = std::function<void(const QString& endereco, std::function<void(bool noAr)> fim)>;

    TelaQueda(QString tipo, QString mensagem, QString enderecoEstado, Consulta consulta = {});
    ~TelaQueda() override;

    std::function<void()> aoEntrar;
    std::function<void()> aoSair;

    QString tipo() const { return tipo_; }
    bool entrarLigado() const { return entrarLigado_; }
    bool servidorDeVolta() const { return deVolta_; }
    int vezesNoAr() const { return vezesNoAr_; }
    bool consultando() const { return timer_.active() || esperandoResposta_; }
    QString textoEstado() const;
    QString titulo() const;
    QString texto() const;

    void montarCartao(double largura, double altura) override;
    void fechar() override;
    // A tap on "Entrar", when it is enabled (test key F9).
    void tocarEntrar();
    void tocarSair();

    Botao* botaoEntrar() const { return entrar_; }
    Botao* botaoSair() const { return sair_; }
    Shape* girador() const { return girador_; }

private:
    void agendar();
    void consultar();
    void servidorVoltou();
    void pararConsulta();

    QString tipo_, mensagem_, endereco_;
    Consulta consulta_;
    bool entrarLigado_ = false;
    bool deVolta_ = false;
    bool esperandoResposta_ = false;
    int vezesNoAr_ = 0;
    Handle timer_;
    Passo giro_;
    // Shared with answers in flight: a late answer after the polling stopped finds it false.
    std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
    QPointer<Botao> entrar_, sair_;
    QPointer<Rotulo> estado_;
    QPointer<Shape> girador_;
};
