#pragma once
#include "runtime/Clock.h"
#include "sdk/sala/BaloesBase.h"

// The app's boss balloon, over the game's base and NPC text areas
// (sdk/sala/BaloesBase.h), which the module carries as its bases.

// "volo.view.chat.chatBall.ChatBallTextAreaBoss": typed at TYPEINTERVAL ms
// a character, with a reserve timer (_reserva) of TYPEINTERVAL x the text's
// length + 1 s that shows it all when the typing timer was starved (a low
// frame rate, a busy frame): complete() comes once per text either way.
class ChatBallTextAreaBoss : public ChatBallTextAreaNPC {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.view.chat.chatBall.ChatBallTextAreaBoss")
    Q_PROPERTY(bool animation MEMBER animation_)
    Q_PROPERTY(bool typing READ typing)
    Q_PROPERTY(int shownChars READ shownChars)
    Q_PROPERTY(bool reserveActive READ reserveActive)
    Q_PROPERTY(bool imageShown READ imageShown)
public:
    static constexpr int TYPEINTERVAL = Balao::TYPEINTERVAL;
    static constexpr int RESERVA_EXTRA_MS = 1000;
    ChatBallTextAreaBoss(ClassSpace* espaco, ModuleServices* servicos, Node* parent = nullptr);
    ~ChatBallTextAreaBoss() override;
    void setText(const QString& t) override;
    bool typing() const { return digitando_.active(); }
    int shownChars() const { return digitacao_.contagem(); }
    bool reserveActive() const { return _reserva.active(); }
    bool imageShown() const { return digitacao_.imagemVisivel(); }
    Q_INVOKABLE void mostrarTudo();
    Q_INVOKABLE void pararReserva();
    Q_INVOKABLE void dispose() override;

signals:
    void complete();

private:
    void tick();
    void reservaVenceu();
    void terminar();
    bool animation_ = true;
    bool anunciado_ = false;
    Balao::Digitacao digitacao_;
    Handle digitando_;
    Handle _reserva;
};
