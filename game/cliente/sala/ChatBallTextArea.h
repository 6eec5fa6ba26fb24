#pragma once
#include "runtime/Clock.h"
#include "sdk/sala/BaloesBase.h"

class GameContext;

// "volo.view.chat.chatBall.ChatBallTextAreaBoss": the boss's words, typed
// at TYPEINTERVAL ms a character; complete() once the whole text shows.
// (its bases are in sdk/sala/BaloesBase.h)
class ChatBallTextAreaBoss : public ChatBallTextAreaNPC {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.view.chat.chatBall.ChatBallTextAreaBoss")
    Q_PROPERTY(bool animation MEMBER animation_)
    Q_PROPERTY(bool typing READ typing)
    Q_PROPERTY(int shownChars READ shownChars)
public:
    static constexpr int TYPEINTERVAL = Balao::TYPEINTERVAL;
    explicit ChatBallTextAreaBoss(GameContext* ctx, Node* parent = nullptr);
    ~ChatBallTextAreaBoss() override;
    void setText(const QString& t) override;
    bool typing() const { return digitando_.active(); }
    int shownChars() const { return digitacao_.contagem(); }
    Q_INVOKABLE void dispose() override;

signals:
    void complete();

private:
    void tick();
    bool animation_ = true;
    Balao::Digitacao digitacao_;
    Handle digitando_;
};
