/*
 * Shows the achievements as a scrolling list drawn by a fixed set of reused cells, and lets the
 * player claim finished ones. Init builds the cells; each Show fetches the order, writes it into
 * the view and returns to the top. The view's RefreshUI passes a cell the achievement index to
 * display. A cell caches that index and ignores a repeat, so RefreshOrder must clear the caches
 * before rows can be filled anew. Whatever depends on the claim state is set by ResetBtn, which
 * also runs after a claim.
 */
#include "ui/AchievementScreen.h"

#include "engine/Assets.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "progression/Achievements.h"
#include "progression/TasksManager.h"
#include "progression/TextFormat.h"
#include "services/MySDKManager.h"
#include "ui/UIPosScalesAndWidgetAtlas.h"
#include "widgets/EventDelegate.h"
#include "widgets/UICollider.h"
#include "widgets/UILabel.h"
#include "widgets/UIProgressBar.h"
#include "widgets/UISprite.h"
#include "widgets/UITweener.h"

#include <cstdio>

ENGINE_REGISTER_COMPONENT(AchievementCell);
ENGINE_REGISTER_COMPONENT(AchievementScrollView);
ENGINE_REGISTER_COMPONENT(AchievementScreen);
WIDGETS_REGISTER_METHOD(AchievementCell, OnClick);

namespace {
void SetActive(engine::GameObject* go, bool on) {
    // Switches only on a real change, so repeated refreshes do not activate an object again.
    if (go && go->activeSelf() != on) go->SetActive(on);
}
void Enable(widgets::UISprite* s, bool on) {
    if (s) s->SetEnabled(on);
}
std::string Fill(const std::string& format, const std::string& word) {
    return FormatText(format, {word});
}
} // namespace

void AchievementCell::describe(engine::Fields& f) {
    f("getRewardLbl", getRewardLbl)("context", context)("progressLabel", progressLabel);
    f("hasGetRewardLbl", hasGetRewardLbl)("rewardLbl", rewardLbl)("fillWhilte", fillWhilte)("fillGreen", fillGreen);
    f("iconSpr", iconSpr)("checkMark", checkMark)("rewardIconSpr", rewardIconSpr)("rewardFillSpr", rewardFillSpr);
    f("getRewardBtn", getRewardBtn)("hasGetReward", hasGetReward)("progressSlider", progressSlider);
    f("unColor", unColor)("getColor", getColor)("unConcentColor", unConcentColor);
    f("getContentColor", getContentColor)("ts", ts);
}

void AchievementCell::RefreshUI(int newIndex) {
    // New progress for the same index is not picked up here; set index to -1 first to force a
    // refill.
    if (newIndex == index) return;
    // Achievements start three places into the task numbering: index 0 reads task info 3.
    TaskInfo info = TasksManager::Instance().GetTaskInfo(newIndex + 3);
    const AchievementInfo* achievement = Achievements::GetInfo(newIndex);
    const TaskTemplate* t = TasksData::GetTemplate(info.task.type);
    if (!achievement || !t) {
        engine::Log::Error("Error: Achievement taskInfo.task or achievementInfo is null for index " +
                               std::to_string(newIndex),
                           gameObject());
        return;
    }
    // Stored only once the data is known to exist. A failed row keeps its former index and
    // content, and the next call for the new index tries again.
    index = newIndex;
    UIPosScalesAndWidgetAtlas* atlas = UIPosScalesAndWidgetAtlas::Instance();
    if (iconSpr) iconSpr->SetSpriteName(achievement->icon);
    if (rewardLbl) rewardLbl->SetText(std::to_string(achievement->rewardAmount));
    // Every reward type other than keys gets the coin icon.
    if (rewardIconSpr)
        rewardIconSpr->SetSpriteName(achievement->rewardType == RewardType::keys ? atlas->key : atlas->coin);
    const int goal = info.task.aim;
    if (context) context->SetText(FormatText(Strings::Get(t->ultraShortDescription), {std::to_string(goal)}));
    if (getRewardLbl) getRewardLbl->SetText(Strings::Get("UI_POPUP_DAILY_BUTTON_GET"));
    if (progressLabel)
        progressLabel->SetText(info.complete ? Strings::Get("UI_POPUP_ACHIEVEMENT_COMPLETED")
                                             : std::to_string(info.progress) + "/" + std::to_string(goal));
    // The casts keep the fraction: 3 of 4 gives 0.75, where integer division would give 0. A goal
    // of 0 or less shows a full bar and avoids dividing by zero.
    if (progressSlider)
        progressSlider->SetValue(goal > 0 ? static_cast<float>(info.progress) / static_cast<float>(goal) : 1.0f);
    if (hasGetRewardLbl) hasGetRewardLbl->SetText(Strings::Get("UI_POPUP_ACHIEVEMENT_COMPLETED_GOTTENLABEL"));
    ResetBtn();
}

void AchievementCell::ResetBtn() {
    // A negative index means the cell is not filled. That can also happen when a claim's callback
    // arrives after RefreshOrder has cleared the cache.
    if (index < 0) return;
    const int state = AchievementScreen::GetState(index);
    widgets::UISprite* btnSprite = getRewardBtn ? getRewardBtn->GetComponent<widgets::UISprite>() : nullptr;
    const std::string& fill = UIPosScalesAndWidgetAtlas::Instance()->achievementCellFillSpriteName;
    if (state == Achievements::Claimed) {
        Enable(checkMark.get(), true);
        if (ts) ts->SetEnabled(false);
        SetActive(getRewardBtn.get(), false);
        SetActive(hasGetReward.get(), true);
        Enable(fillGreen.get(), true);
        Enable(fillWhilte.get(), false);
        Enable(rewardIconSpr.get(), false);
        // RefreshUI writes the amount before it calls ResetBtn, so a cell reused for an unclaimed
        // row shows its amount again.
        if (rewardLbl) rewardLbl->SetText("");
        if (context) context->SetColor(getContentColor);
        return;
    }
    // Cells move between rows, so what the claimed branch changed has to be set back here and in
    // the two branches below.
    Enable(checkMark.get(), false);
    SetActive(getRewardBtn.get(), true);
    SetActive(hasGetReward.get(), false);
    Enable(rewardIconSpr.get(), true);
    if (context) context->SetColor(unConcentColor);
    if (state == Achievements::Claimable) {
        if (btnSprite) btnSprite->SetSpriteName(Fill(fill, "yellow"));
        if (ts) ts->PlayForward();
        Enable(fillGreen.get(), true);
        Enable(fillWhilte.get(), false);
        if (getRewardLbl) getRewardLbl->SetColor(getColor);
    } else {
        if (ts) {
            ts->SetEnabled(false);
            ts->ResetToBeginning();
        }
        if (btnSprite) btnSprite->SetSpriteName(Fill(fill, "gray"));
        if (getRewardLbl) getRewardLbl->SetColor(unColor);
        Enable(fillWhilte.get(), true);
        Enable(fillGreen.get(), false);
    }
}

void AchievementCell::OnClick() {
    // The state is read again at the tap, so an unfilled cell or an unfinished or already claimed
    // row does nothing.
    if (index < 0 || AchievementScreen::GetState(index) != Achievements::Claimable) return;
    widgets::UICollider* collider = getRewardBtn ? getRewardBtn->GetComponent<widgets::UICollider>() : nullptr;
    // Blocks further taps on this button until the popup's callback switches the collider on
    // again.
    if (collider) collider->SetEnabled(false);
    // The screen may be destroyed while the popup is open, so the callback tests both references
    // before using them.
    engine::Ref<AchievementCell> self(this);
    engine::Ref<widgets::UICollider> col(collider);
    // Paid and marked claimed at once; the popup only shows it and calls back when it closes.
    Achievements::ClaimReward(index, [self, col] {
        // The cell may show another row by now. The collider belongs to the cell and is switched
        // on regardless, and ResetBtn works from the current index.
        if (col) col->SetEnabled(true);
        if (self) self->ResetBtn();
    });
    // The claim is already recorded, so the row takes its claimed look without waiting for the
    // popup to close.
    ResetBtn();
}

void AchievementScrollView::RefreshUI(int cellIndex, const int& item) {
    // cellIndex is the slot among the built cells, item the achievement index to show. A slot may
    // be empty when Init could not make its cell.
    if (AchievementCell* cell = monos[static_cast<size_t>(cellIndex)].get()) cell->RefreshUI(item);
}

void AchievementScreen::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("titleLbl", titleLbl)("scrollView", scrollView)("achievementCellPrefab", achievementCellPrefab);
}

int AchievementScreen::GetState(int index) {
    return static_cast<int>(Achievements::GetState(index));
}

void AchievementScreen::Init() {
    UIBaseScreen::Init();
    AchievementScrollView* view = scrollView.get();
    // Without the view or the prefab no cells are built.
    if (!view || !achievementCellPrefab) return;
    for (int i = 0; i < view->MaxCellCount(); ++i) {
        engine::GameObject* go = engine::Instantiate(achievementCellPrefab, view->transform());
        if (!go) continue;
        char name[16];
        // Padding to three digits makes the names sort in numeric order: "002" comes before "010".
        // Sixteen bytes hold any 32-bit int with its terminator.
        std::snprintf(name, sizeof name, "%03d", i);
        go->SetName(name);
        AchievementCell* cell = go->GetComponent<AchievementCell>();
        if (!cell) {
            engine::Log::Error("The achievementCellPrefab has no class - AchievementCell.", gameObject());
            // The slot stays empty and the remaining cells are still built; RefreshUI and
            // RefreshOrder skip empty slots.
            continue;
        }
        view->SetCell(cell, i);
    }
}

void AchievementScreen::Show() {
    UIBaseScreen::Show();
    MySDKManager::Track("UI", {{"scene", "achievement"}, {"ui_action", "show"}});
    // Run on each Show, so progress and claims made since the last one reach the cells.
    RefreshOrder();
    if (titleLbl) titleLbl->SetText(Strings::Get("UI_POPUP_ACHIEVEMENT_TITLE"));
}

void AchievementScreen::Hide() {
    MySDKManager::Track("UI", {{"scene", "achievement"}, {"ui_action", "click_hide"}});
    UIBaseScreen::Hide();
}

void AchievementScreen::RefreshOrder() {
    AchievementScrollView* view = scrollView.get();
    if (!view) return;
    const std::vector<int> order = Achievements::ListOrder();
    // The list only grows. If it holds 10 entries and the new order has 8, the last two keep old
    // values and validCount becomes 8 to mark how many are current.
    if (view->orders().size() < order.size()) view->Init(static_cast<int>(order.size()));
    for (size_t i = 0; i < order.size(); ++i)
        view->orders()[i] = order[i];
    view->validCount = static_cast<int>(order.size());
    // Rows keep their index cache; a new order must fill them again.
    for (auto& cell : view->monos)
        if (cell) cell->index = -1;
    // Comes last, so that a refill it sets off finds the new order, the count and the cleared
    // caches in place.
    view->ResetToTop();
}
