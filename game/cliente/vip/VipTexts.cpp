/*
 * Fills the language table with the VIP window's Portuguese texts, one add() for each pair of key
 * and text. Code elsewhere asks for them by the same literal keys, as BaglockedManager does with
 * "vip.bag.locked", so a key has to be renamed on both sides.
 */
#include "VipTexts.h"
#include "LanguageMgr.h"

void VipTexts::addTo(LanguageMgr& texts)
{
    // {0} and {1} mark where values go, and VipViewBase::text() can pass two: with "3 meses" and
    // 500 the confirmation reads "Comprar 3 meses de VIP por 500 cupons?". The trailing space in
    // the MayneRand text is all that sets it apart from the VIPBenediction one.
    const QPair<const char*, const char*> table[] = {
        {"volo.vip.LevelPrivilegeView.TitleTxt", "Privilégio"},
        // Short units: a cell is 40 px wide.
        {"volo.vip.PrivilegeViewItem.TimesUnit", "x"},
        {"volo.vip.PrivilegeViewItem.DiscountUnit", "%"},
        {"volo.vip.PrivilegeViewItem.VIPRwardInfo", "Baú do nível"},
        {"volo.vip.PrivilegeViewItem.VIPRateForGP", "Bônus de experiência"},
        {"volo.vip.PrivilegeViewItem.VIPStrengthenEx", "Chance extra de fortalecer"},
        {"volo.vip.PrivilegeViewItem.VIPQuestStar", "Estrelas nas missões"},
        {"volo.vip.PrivilegeViewItem.VIPBruiedStar", "Estrelas no tesouro"},
        {"volo.vip.PrivilegeViewItem.VIPExtraBindMoneyUpper", "Cupons extras por dia"},
        {"volo.vip.PrivilegeViewItem.VIPTakeCardDisCount", "Desconto nas cartas"},
        {"volo.vip.PrivilegeViewItem.VIPLotteryNoTime", "Sorteio sem espera"},
        {"volo.vip.PrivilegeViewItem.VIPBossBattle", "Chefe VIP"},
        {"volo.vip.PrivilegeViewItem.CanBuyFert", "Adubo na fazenda"},
        {"volo.vip.PrivilegeViewItem.FarmAssistant", "Ajudante da fazenda"},
        {"volo.vip.PrivilegeViewItem.PetFifthSkill", "5ª habilidade do mascote"},
        {"volo.vip.PrivilegeViewItem.LoginSysNotice", "Aviso de entrada"},
        {"volo.vip.PrivilegeViewItem.VIPMetalRelieve", "Alívio de medalhas"},
        {"volo.vip.PrivilegeViewItem.VIPWeekly", "Presente semanal"},
        {"volo.vip.PrivilegeViewItem.VIPBenediction", "Bênção"},
        {"volo.vip.PrivilegeViewItem.VIPRingStation", "Estação dos anéis"},
        {"volo.vip.PrivilegeViewItem.MayneRand", "Bênção "},
        {"volo.vip.vipView.confirmforSelf", "Comprar {0} de VIP por {1} cupons?"},
        {"volo.vip.vipFrame.ConfirmTitle", "Comprar VIP"},
        {"vip.frame.title", "VIP"},
        {"vip.bag.locked", "Sua mochila está trancada. Destranque-a para comprar."},
        {"vip.chest.take", "Abrir baú"},
        {"volo.vip.vipChestName", "Baú VIP {0}"},
    };
    // The keys are plain ASCII, but the texts hold accents in UTF-8; read as Latin-1, each
    // accented letter would become two characters.
    for (const auto& [k, v] : table)
        texts.add(QString::fromLatin1(k), QString::fromUtf8(v));
}
