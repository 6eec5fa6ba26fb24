#pragma once
#include "runtime/Node.h"
#include "runtime/Picture.h"
#include "runtime/Shape.h"
#include "runtime/Text.h"
#include "sdk/sala/ResultadoExp.h"
#include <QPointer>
#include <functional>
#include <vector>

// The results view's scene, shared by the game's view and the app's: the
// veil, the left view, the right view's items and their effects on one
// timeline. Its owner decides how the timeline's time moves (counted frames
// or the clock) and when each blur-shake step runs; the scene only draws
// what a given time means. No state outside the object.
class ExpCena {
public:
    // Each hook may be left empty: montar() then plays no sound, uses a null picture or falls back
    // to the position (400, 96).
    struct Ganchos {
        std::function<QImage(const QString&)> imagem;  // a picture of the game's art
        std::function<void(const QString&)> som;
        std::function<QPointF(const QString&)> posicao;  // a style position
    };
    static constexpr double VEU_S = 0.5;
    static constexpr double DESLIZE_S = 0.5;
    // The seal starts this long before the veil is full: 0.5 - 0.4 = 0.1 s.
    static constexpr double SOBREPOE_SELO_S = 0.4;
    static constexpr double SOBREPOE_TOTAL_S = 1.0;
    static constexpr double ESPERA_S = 2.0;
    static constexpr double ESPERA_ESQUERDA_S = 0.5;

    // Builds the scene under `raiz` for the battle `partida` with the player's
    // record `eu`; false when there is nothing to show (finish at once).
    bool montar(Node* raiz, QObject* partida, QObject* eu, const QString& apelido, int nivel, const Ganchos& g);

    // Draws the scene at `s` seconds of its timeline; true once it is over.
    bool em(double s);

    // Moves every effect to its end.
    void terminar();

    // When the blur shake may start, and one step of it: false once it ended.
    bool tremorPronto() const { return !itens_.empty() && agora_ >= tremorEm_ && tremor_ < 3; }
    bool passoTremor();
    int passosTremor() const { return tremor_; }

    // The left panel's place in the view.
    static constexpr double ESQ_X = 40, ESQ_Y = 96, ESQ_W = 320, ESQ_H = 400;
    // "Continuar", at the foot of the left panel: the player leaves when ready.
    static Node* botaoContinuar(Node* raiz);

    double fim() const { return fim_; }
    int totalExp() const { return totalExp_; }
    int totalFacanha() const { return totalFacanha_; }
    bool soEsquerda() const { return plano_.soEsquerda; }
    bool cartas() const { return plano_.cartas; }
    QStringList vencedores() const { return vencedores_; }
    QStringList perdedores() const { return perdedores_; }
    Node* direita() const { return direita_; }
    Node* esquerdaNo() const { return esquerda_; }

private:
    // The pointer is weak: a node deleted elsewhere turns null and em() skips it.
    struct Item {
        QPointer<Node> no;
        double inicio;
        double destino;
    };

    static Text* texto(Node* pai, const QString& s, double px, QRgb cor, bool negrito = true);
    static Shape* painel(Node* pai, double w, double h);
    Node* figura(Node* pai, const Ganchos& g, const QString& nome, double largura) const;
    Node* linha(Node* pai, const QString& rotulo, int valor, QPointer<Text>* totalOut) const;
    Node* esquerda(Node* raiz, const QString& apelido, int nivel, const Ganchos& g) const;

    // Read only while montar() runs; later calls use the sums taken from it.
    QObject* registro_ = nullptr;
    ResultadoExp::Plano plano_;
    bool vitoria_ = false;
    QPointer<Shape> veu_;
    QPointer<Node> esquerda_;
    QPointer<Node> direita_;
    QPointer<Text> total_;
    std::vector<Item> itens_;
    double tremorEm_ = 0;
    double inicioTotal_ = 0, fimTotal_ = 0;
    double fim_ = 0;
    double agora_ = 0;
    int tremor_ = 0;
    int totalExp_ = 0;
    int totalFacanha_ = 0;
    // Both stay empty unless the plan asks for the sides and every living of the battle is a
    // player.
    QStringList vencedores_, perdedores_;
};
