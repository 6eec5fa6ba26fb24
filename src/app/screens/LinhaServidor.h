#pragma once
#include "net/Servidor.h"
#include "runtime/Node.h"
#include "ui/Botao.h"
#include <QPointer>
#include <functional>

class Rotulo;
class Shape;

// One server row of the home screen: shield, name, live status and "Jogar".
// A server in maintenance keeps its button in place, plain and disabled, with
// the row dimmed: it would only answer that the server is closed.
class LinhaServidor : public Node {
    Q_OBJECT
public:
    LinhaServidor(const Servidor& servidor, double larguraPx, double alturaDp = 64, Node* parent = nullptr);

    // Run by a tap on "Jogar" while the server may be played.
    std::function<void()> aoJogar;
    // While another entry is in flight every row waits; a busy button keeps its spinner.
    void travar(bool travar);

    // Paints the status of this server's current record; true the first time it shows up.
    bool pintarEstado(const Servidor& atual);
    static QString textoEstado(const Servidor& s, bool curto);

    QString requestUrl() const { return requestUrl_; }
    Botao* botao() const { return botao_; }
    Shape* ponto() const { return ponto_; }
    Rotulo* texto() const { return texto_; }
    Rotulo* nome() const { return nome_; }
    bool curto() const { return curto_; }
    bool emManutencao() const { return parado_; }
    bool pulsando() const { return pulsando_; }
    double raio() const { return raio_; }

private:
    Botao* criarBotao(bool parado);
    void mostrarParado(bool parado);

    QString requestUrl_;
    QPointer<Botao> botao_;
    Shape* ponto_ = nullptr;
    Rotulo* texto_ = nullptr;
    Rotulo* nome_ = nullptr;
    double raio_ = 0;
    bool curto_ = false;
    bool pulsando_ = false;
    quint32 corPonto_ = 0;
    bool parado_ = false;
    bool travada_ = false;
    double alturaBotao_ = 40;
    Node* escudo_ = nullptr;
};
