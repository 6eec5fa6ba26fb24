/*
 * Holds the game's texts in one hash, filled here and extended or overridden by add(), and answers
 * lookups by key. The shorter overloads with arguments pass through the longest one, which
 * replaces the numbered placeholders; the overload with a key alone returns the text with its
 * placeholders untouched. No lookup fails: an unknown key comes back as its own text.
 */
#include "LanguageMgr.h"
#include <QVariant>

LanguageMgr::LanguageMgr(QObject* parent) : QObject(parent)
{
    // Built per load: the module keeps no static tables.
    const QPair<const char*, const char*> table[] = {
        {"ok", "OK"},
        {"cancel", "Cancelar"},
        {"money", "cupons"},
        {"AlertDialog.Info", "Aviso"},
        {"tank.view.comon.lack", "Você não tem cupons suficientes. Quer recarregar agora?"},
        {"hall.grade", "Nv {0}"},
        {"hall.notice.title", "Avisos do servidor"},
        {"hall.exit", "Sair"},
        {"hall.exit.confirm", "Sair do jogo e voltar à tela de entrada?"},
        {"hall.clock", "Horário do servidor"},
        {"hall.icon.loja", "Loja"},
        {"hall.icon.missoes", "Missões"},
        {"hall.icon.guilda", "Guilda"},
        {"hall.icon.ranking", "Ranking"},
        {"hall.icon.amigos", "Amigos"},
        {"hall.play", "BATALHAR"},
        {"hall.icon.soon", "Esta parte do salão abre em breve."},
        {"hall.play.soon", "As salas de batalha abrem em breve neste servidor."},
        {"toolbar.shortcut", "Atalhos"},
        {"toolbar.complain", "Fale conosco"},
        {"feedback.title", "Fale conosco"},
        {"feedback.text", "Conte o que aconteceu: a equipe responde por aqui em até dois dias."},
        {"smallLoading.text", "Carregando…"},
        {"volo.vip.vipIcon.upGradDays", "Faltam {0} pontos de VIP para o nível {1}."},
        {"volo.vip.vipIcon.upGradFull", "Você está no nível VIP mais alto."},
        {"volo.vip.vipView.expiredTrue", "Seu VIP venceu. Renove para voltar aos privilégios."},
        {"volo.vip.vipFrame.youarenovip", "Você ainda não é VIP."},
        {"volo.vip.vipIcon.otherVipTip", "VIP nível {0}"},
        {"volo.vip.dueTime.tip", "Faltam {0} pontos de VIP para o nível {1}."},
        {"volo.vip.vipIcon.reduceVipExp", "Sem VIP ativo, a experiência VIP diminui a cada dia."},
        {"volo.vip.dueDateFontTxt", "Vence em:"},
        {"volo.vip.vipFrameHead.VipPrivilegeTxt", "Privilégios"},
        {"volo.vip.PrivilegeViewItem.TimesUnit", "vezes"},
        {"volo.vip.PrivilegeViewItem.DiscountUnit", "% de desconto"},
        {"tank.game.smallmap.simple", "Fácil"},
        {"tank.game.smallmap.normal", "Normal"},
        {"tank.game.smallmap.difficulty", "Difícil"},
        {"tank.game.smallmap.hero", "Herói"},
        {"volo.dungeonRoom.level4", "Épico"},
        {"tank.game.smallmap.simple1", "Fácil"},
        {"tank.game.smallmap.normal1", "Normal"},
        {"tank.game.smallmap.difficulty1", "Difícil"},
        {"tank.game.smallmap.difficulty2", "Muito difícil"},
        {"volo.game.consortiaBattle.txt", "Batalha de guildas"},
        {"volo.ringstation.titleInfo", "Arena"},
        {"tanl.timebox.tipMes", "Fique on-line para abrir o baú."},
        {"church.weddingRoom.frame.AddWeddingRoomFrame.minute", "min"},
        {"tank.timebox.second", "s"},
    };
    // Keys are plain ASCII and go in as Latin-1, but the texts carry accents and must be read as
    // UTF-8, or "Missões" would come out garbled. A key listed twice keeps its last text.
    for (const auto& [k, v] : table)
        texts_.insert(QString::fromLatin1(k), QString::fromUtf8(v));
}

QString LanguageMgr::GetTranslation(const QString& key) const
{
    return texts_.value(key, key);
}

QString LanguageMgr::GetTranslation(const QString& key, const QVariant& a0) const
{
    // The empty QVariants are written out so that the call can only match the longest overload.
    // They count as absent there: "hall.grade" with 12 gives "Nv 12".
    return GetTranslation(key, a0, QVariant(), QVariant(), QVariant());
}

QString LanguageMgr::GetTranslation(const QString& key, const QVariant& a0, const QVariant& a1) const
{
    return GetTranslation(key, a0, a1, QVariant(), QVariant());
}

QString LanguageMgr::GetTranslation(const QString& key, const QVariant& a0, const QVariant& a1, const QVariant& a2,
                                    const QVariant& a3) const
{
    // A working copy, since replace() edits in place and the stored text must keep its
    // placeholders for the next call.
    QString t = texts_.value(key, key);
    const QVariant args[] = {a0, a1, a2, a3};
    // Arguments go in by index over the text filled so far. With 30 and 4, "Faltam {0} pontos de
    // VIP para o nível {1}." first gets 30 for {0}, then 4 for {1}.
    for (int i = 0; i < 4; ++i) {
        // An invalid argument leaves its placeholder visible, while a valid but empty string
        // removes it. Every occurrence of the placeholder is replaced.
        if (args[i].isValid())
            t.replace(QStringLiteral("{%1}").arg(i), args[i].toString());
    }
    return t;
}
