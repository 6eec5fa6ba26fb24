#pragma once
#include "runtime/ClassSpace.h"
#include "runtime/Picture.h"
#include "runtime/Shape.h"
#include "runtime/Text.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"
#include "sdk/sala/CaixaTempo.h"
#include <QPointer>

// The treasure box button's body, shared by the game's SmallBoxButton and
// the app's: the closed box and the countdown inside the tip holder, the
// open box in its hit area, the show types and the countdown text. What a
// version adds after every time update is `aposAtualizar()`.
class BotaoCaixa : public Node {
public:
    static constexpr const char* BOX_MANAGER = "volo.manager.BossBoxManager";

    // Only stores the class space. Building waits for montar, so that a derived class is complete
    // by then and its aposAtualizar is the one called.
    explicit BotaoCaixa(ClassSpace* space, Node* parent = nullptr) : Node(parent), space_(space) {}

    // Follows the box manager's notices through the version's slots
    // onState(QObject*) and onTime(QObject*), then builds for place `ponto`.
    void ligarEMontar(int ponto);
    void aoEstado(QObject* e);
    void aoTempo(QObject* e);

    // Builds the button for place `ponto` (CaixaTempo::HALL_POINT..HOTSPRING_ROOM_POINT).
    void montar(int ponto);

    void showType(int t);
    void updateTime(int segundos);
    void encerrar();

    int tipo() const { return tipo_; }
    int ponto() const { return ponto_; }
    QString textoTempo() const { return texto_ ? texto_->text() : QString(); }
    Node* fundo() const { return fundo_; }
    Text* texto() const { return texto_; }
    Node* fechada() const { return fechada_; }
    Node* contador() const { return contador_; }
    Node* areaAberta() const { return areaAberta_; }
    Node* dica() const { return dica_; }

protected:
    virtual void aposAtualizar() {}
    QObject* gerente() const { return instancia(BOX_MANAGER); }
    QObject* instancia(const char* nome, const char* campo = "Instance") const;
    QPointer<ClassSpace> space_;

private:
    static Node* no(QObject* o);
    Node* figura(Node* pai, const QString& estilo, double largura) const;
    QString traduzir(const char* chave) const;
    void tocado();

    QPointF pontos_[CaixaTempo::POINTS];
    QPointer<Node> dica_, fechada_, contador_, fundo_, aberta_, areaAberta_;
    QPointer<Text> texto_;
    int ponto_ = 0;
    int tipo_ = CaixaTempo::showTypeWait;
    int segundos_ = 0;
    bool montado_ = false;
    bool encerrado_ = false;
};
