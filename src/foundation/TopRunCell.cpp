/*
 * Draws one ranking row from a TopRun and the player details looked up for it. RefreshUI skips an
 * entry equal to the one shown, asks ServerManager for the details, and then shows one widget of
 * each pair and hides the other according to the rank. A row can be refreshed with a different
 * rank, so both branches set the visibility of the same widgets and leave nothing of the earlier
 * look.
 */
#include "foundation/TopRunCell.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "foundation/Strings.h"
#include "services/ImageManager.h"
#include "services/ServerManager.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"
#include "widgets/UITexture.h"

ENGINE_REGISTER_COMPONENT(TopRunCell);

namespace {
// An unset widget reference is passed over, so a row may lack some of its widgets.
template <class W> void show(const engine::Ref<W>& w, bool on) {
    if (w) w->gameObject()->SetActive(on);
}
// Two missing entries count as equal, a missing and a present one do not; two present ones must
// match in user, score and rank.
bool sameEntry(const std::optional<TopRun>& shown, const TopRun* next) {
    if (!shown || !next) return !shown && !next;
    return shown->userId == next->userId && shown->highestScore == next->highestScore && shown->rank == next->rank;
}
} // namespace

void TopRunCell::describe(engine::Fields& f) {
    f("rankSpr", rankSpr)("rankLbl", rankLbl)("fillTopSpr", fillTopSpr)("fillSpr", fillSpr)(
        "avatarTopSpr", avatarTopSpr)("avatarSpr", avatarSpr)("headTopTxt", headTopTxt)("headTxt", headTxt)(
        "playerNameToplbl", playerNameToplbl)("playerNamelbl", playerNamelbl)("scroeTopLbl", scroeTopLbl)(
        "scroeLbl", scroeLbl)("playerLevelLbl", playerLevelLbl)("countrySpr", countrySpr);
}

void TopRunCell::RefreshUI(const TopRun* topRun) {
    if (sameEntry(_data, topRun)) return;
    // Keeps a copy, so the next comparison does not depend on how long the caller's object lives.
    _data = topRun ? std::optional<TopRun>(*topRun) : std::nullopt;
    // A failed lookup is logged and leaves _info null. The row then still shows its rank and
    // score, with the placeholder name "----" and level "1" of a default TopRunInfo.
    try {
        _info = Network::ServerManager::Instance().GetTopRunInfo(topRun);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("The ranking service could not be reached: ") + e.what());
        _info = nullptr;
    }
    if (!topRun) {
        engine::Destroy(gameObject(), 0.1f);
        return;
    }
    const int rank = topRun->rank;
    // Rank 3 is the last to use the top widgets. Rank 4 is the first plain row and, being even,
    // shows fillSpr.
    const bool top = rank < 4;
    const std::string score = std::to_string(topRun->highestScore);
    if (top) {
        show(rankSpr, true);
        if (rankSpr) {
            if (rank == 1) rankSpr->SetSpriteName(goldSpriteName);
            if (rank == 2) rankSpr->SetSpriteName(sliverSpriteName);
            if (rank == 3) rankSpr->SetSpriteName(bronzeSpriteName);
        }
        show(rankLbl, false);
        if (scroeTopLbl) scroeTopLbl->SetText(score);
        show(scroeTopLbl, true);
        show(scroeLbl, false);
        show(fillSpr, false);
        show(fillTopSpr, true);
    } else {
        show(rankSpr, false);
        if (rankLbl) rankLbl->SetText(std::to_string(rank));
        show(rankLbl, true);
        if (scroeLbl) scroeLbl->SetText(score);
        show(scroeLbl, true);
        show(scroeTopLbl, false);
        show(fillTopSpr, false);
        // Alternating row shading.
        show(fillSpr, rank % 2 == 0);
    }

    const TopRunInfo info = _info ? *_info : TopRunInfo();
    const engine::Ref<widgets::UILabel>& nameLabel = rank <= 3 ? playerNameToplbl : playerNamelbl;
    const engine::Ref<widgets::UILabel>& otherName = rank <= 3 ? playerNamelbl : playerNameToplbl;
    if (nameLabel) nameLabel->SetText(info.playerName);
    show(nameLabel, true);
    show(otherName, false);

    // The sprite name is the country code plus a fixed ending, so the default details ask for
    // "NotSet@2x".
    if (countrySpr) countrySpr->SetSpriteName(info.countryCode + "@2x");

    show(avatarTopSpr, top);
    show(headTopTxt, top);
    show(avatarSpr, !top);
    show(headTxt, !top);
    const engine::Ref<widgets::UITexture>& head = top ? headTopTxt : headTxt;
    if (head) head->SetMainTexture(ImageManager::Instance().GetTexture(info.pictureUrl.value_or("")));

    if (playerLevelLbl) {
        std::string text = Strings::Get(LanguageKey::RANK_SCREEN_LV_LABEL);
        const std::string level = info.playerLevel;
        // The search goes on behind the inserted level, so the inserted text is not searched
        // again. With level "12", a label text of "Lv {0}" becomes "Lv 12".
        for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + level.size()))
            text.replace(at, 3, level);
        playerLevelLbl->SetText(text);
    }
}
