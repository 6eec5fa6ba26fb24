#pragma once

class LanguageMgr;

// The VIP window's texts, added to the game's language table.
namespace VipTexts {
void addTo(LanguageMgr& texts);
}
