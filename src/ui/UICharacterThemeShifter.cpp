/*
 * Builds and updates a column of look buttons, where index 0 is the base look and index n is the
 * nth outfit in priority order. MakeCustomThemesAvailable sorts the outfits, reuses or clones
 * buttons and fills them in; presses travel from a button's event through the picker to its own
 * listeners. Two marks are kept apart: selectedMarker sits on the look being viewed, while a
 * button's select sprite shows the look being played. Awake must run first, since it measures the
 * button spacing and enters the template as the first outfit button.
 */
#include "ui/UICharacterThemeShifter.h"

#include "engine/Assets.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/anim/Animation.h"
#include "foundation/PlayerInfo.h"
#include "progression/CharacterThemes.h"
#include "progression/Characters.h"
#include "ui/UIModelController.h"
#include "widgets/UISprite.h"

#include <algorithm>
#include <climits>

ENGINE_REGISTER_COMPONENT(CharacterThemeButton);
ENGINE_REGISTER_COMPONENT(UICharacterThemeShifter);

namespace {
void ShowSprite(widgets::UISprite* s, bool on) {
    if (s) s->SetEnabled(on);
}
// True when this look is the one in the player's profile; both the character and the outfit index
// have to match.
bool Played(const std::string& charType, int outfit) {
    PlayerInfo& profile = PlayerInfo::Instance();
    return profile.currentCharacter() == charType && profile.currentThemeIndex() == outfit;
}
} // namespace

// ---------------------------------------------------------------- one button

void CharacterThemeButton::describe(engine::Fields& f) {
    f("background", background)("icon", icon)("locked", locked)("select", select)("anim", anim)("index", index);
}

// Sets the mark directly and leaves the animation alone, unlike OnSelected, so filling a button in
// does not start its select animation.
void CharacterThemeButton::SetColors(const std::string& bgColor, const std::string& iconColor, int newIndex,
                                     bool unlock, bool selected) {
    if (background) background->SetSpriteName(bgColor);
    if (icon) icon->SetSpriteName(iconColor);
    index = newIndex;
    ShowSprite(locked.get(), !unlock);
    ShowSprite(select.get(), selected);
    isSelected = selected;
}

void CharacterThemeButton::Refresh(bool unlock, bool selected) {
    ShowSprite(locked.get(), !unlock);
    // This has an effect only when selected is true and isSelected is false. In the opposite case
    // OnSelected returns at its first line, which leaves an existing mark in place.
    if (selected != isSelected) OnSelected();
}

void CharacterThemeButton::OnSelected() {
    // A repeated call must not restart the animation of a button that is already marked.
    if (isSelected) return;
    isSelected = true;
    if (select) {
        select->transform()->SetLocalScale(engine::Vector3::one());
        select->SetEnabled(true);
    }
    if (anim) anim->Play();
}

void CharacterThemeButton::UnSelect() {
    if (!isSelected) return;
    isSelected = false;
    if (select) {
        select->transform()->SetLocalScale(engine::Vector3::one());
        select->SetEnabled(false);
    }
    if (anim) anim->Stop();
}

// Returns the id that RemoveOnPressListener takes, or 0 when the handler is empty and nothing was
// added.
uint64_t CharacterThemeButton::AddOnPressListener(std::function<void(int)> handler) {
    return handler ? onPress.Add(std::move(handler)) : 0;
}

// ---------------------------------------------------------------- the picker

void UICharacterThemeShifter::describe(engine::Fields& f) {
    f("defaultCharacterThemeButton", defaultCharacterThemeButton)("customCharacterThemeButton",
                                                                  customCharacterThemeButton);
    f("selectedMarker", selectedMarker)("bg", bg);
}

// Passes a button's presses on to the picker's own event. The handler holds a Ref and tests it
// before use, so a press arriving after the picker is gone does nothing. The subscription is kept
// in presses_ for the life of the picker.
void UICharacterThemeShifter::listen(CharacterThemeButton* button) {
    if (!button) return;
    engine::Ref<UICharacterThemeShifter> self(this);
    presses_.push_back(button->onPress.Subscribe([self](int index) {
        if (self) self->ThemeButtonPressed(index);
    }));
}

void UICharacterThemeShifter::Awake() {
    // The gap between the two buttons laid out in the template becomes the step for the cloned
    // ones.
    if (defaultCharacterThemeButton && customCharacterThemeButton)
        distanceBetweenButtons = customCharacterThemeButton->transform()->localPosition() -
                                 defaultCharacterThemeButton->transform()->localPosition();
    customButtons.clear();
    // The template takes slot 0, so customButtons[n] stands for outfit n + 1 throughout this
    // class.
    if (customCharacterThemeButton) customButtons.push_back(customCharacterThemeButton);
    listen(defaultCharacterThemeButton.get());
    listen(customCharacterThemeButton.get());
    SelectButton(0);
}

void UICharacterThemeShifter::MakeCustomThemesAvailable(const std::string& charType,
                                                        const std::vector<CharacterTheme>& themes) {
    if (!themes.empty()) {
        // A selection sort that keeps the list order of equal priorities.
        sortedThemes.clear();
        // Priorities 2, 1, 2 are taken in the order of positions 1, 0, 2: the strict comparison
        // lets the earlier of two equals win.
        std::vector<bool> taken(themes.size(), false);
        for (size_t n = 0; n < themes.size(); ++n) {
            int best = INT_MAX;
            // themes.size() stands for nothing picked yet. The first free entry is accepted on
            // that test alone, so even a priority of INT_MAX gets picked and taken[pick] stays in
            // range.
            size_t pick = themes.size();
            for (size_t i = 0; i < themes.size(); ++i)
                if (!taken[i] && (pick == themes.size() || themes[i].uiPriority < best)) {
                    best = themes[i].uiPriority;
                    pick = i;
                }
            taken[pick] = true;
            sortedThemes.push_back(themes[pick]);
        }
    }
    // Buttons are hidden first and shown again one by one below, so those left over from a
    // character with more outfits stay hidden.
    for (auto& b : customButtons)
        if (b) b->gameObject()->SetActive(false);
    const int count = std::min(static_cast<int>(themes.size()), MAX_NUMBER_OF_CUSTOM_THEMES);
    // One 125 high row per outfit plus one for the base look: no outfits gives 125, three give
    // 500.
    if (bg) bg->SetHeight(count * 125 + 125);

    PlayerInfo& profile = PlayerInfo::Instance();
    CharacterDatabase* db = Characters::Database();
    const CharacterData* record = db ? db->GetCharacterData(charType) : nullptr;
    if (defaultCharacterThemeButton)
        defaultCharacterThemeButton->SetColors("", record ? record->buttonIconSpriteName : std::string(), 0,
                                               profile.IsCollectionComplete(charType), Played(charType, 0));
    if (themes.empty()) return;
    for (int a = 0; a < count && a < static_cast<int>(sortedThemes.size()); ++a) {
        CharacterThemeButton* button = nullptr;
        // Buttons made for an earlier character are reused; a clone is made only when the list is
        // too short.
        if (a < static_cast<int>(customButtons.size())) {
            button = customButtons[static_cast<size_t>(a)].get();
        } else if (customCharacterThemeButton) {
            engine::Transform* original = customCharacterThemeButton->transform();
            engine::GameObject* copy = engine::Instantiate(customCharacterThemeButton->gameObject(), transform());
            if (!copy) continue;
            // Slot 0 is the template itself, so the clone for a = 1 lies one step from it and the
            // one for a = 2 lies two steps away.
            copy->transform()->SetLocalPosition(original->localPosition() +
                                                distanceBetweenButtons * static_cast<float>(a));
            copy->transform()->SetLocalScale(engine::Vector3::one());
            copy->SetName(std::to_string(a + 1) + "CharThemeBtn");
            button = copy->GetComponent<CharacterThemeButton>();
            if (!button) continue;
            // Entering the clone in the list makes the next call reuse it, and listening here, at
            // creation, keeps a reused button from reporting one press twice.
            customButtons.emplace_back(button);
            listen(button);
        }
        if (!button) continue;
        const CharacterTheme& theme = sortedThemes[static_cast<size_t>(a)];
        // The number handed to the profile is the place in the sorted list plus one, so a change
        // of priorities changes which number an outfit goes by.
        button->SetColors(theme.buttonBgSpriteName, theme.buttonIconSpriteName, a + 1,
                          profile.IsThemeUnlockedForCharacter(charType, a + 1), Played(charType, a + 1));
        button->gameObject()->SetActive(true);
    }
}

// Moves the marker to the look being viewed and records that look as seen. A call with the
// character and outfit already held returns early and records nothing.
void UICharacterThemeShifter::UpdateUIForCharacter(const std::string& charType, int outfitIndex) {
    if (charType == cachedCharacter && outfitIndex == activeTheme) return;
    UIModelController* viewer = UIModelController::Instance();
    // The model the viewer reports takes precedence; charType counts only while there is no
    // viewer.
    cachedCharacter = viewer ? viewer->currentCharacterModelShown() : charType;
    activeTheme = outfitIndex;
    PlayerInfo::Instance().ThemeSeen(cachedCharacter, outfitIndex);
    SelectButton(outfitIndex);
}

// Index 0 is the base button and index 1 is customButtons[0]. An index with no button leaves the
// marker where it was.
void UICharacterThemeShifter::SelectButton(int index) {
    if (!selectedMarker) return;
    CharacterThemeButton* target = nullptr;
    if (index == 0)
        target = defaultCharacterThemeButton.get();
    else if (index >= 1 && index <= static_cast<int>(customButtons.size()))
        target = customButtons[static_cast<size_t>(index - 1)].get();
    if (target) selectedMarker->SetPosition(target->transform()->position());
}

void UICharacterThemeShifter::UpdateUIForSelectCharacter(int outfitIndex) {
    if (gameObject()->activeInHierarchy()) SelectedCharacter(outfitIndex);
}

// Moves the select mark to one look. For outfitIndex 2 the base button and customButtons[0] are
// unmarked and customButtons[1] is marked. Buttons beyond the sorted outfits are not touched.
void UICharacterThemeShifter::SelectedCharacter(int outfitIndex) {
    const size_t outfits = sortedThemes.size();
    if (outfitIndex == 0) {
        if (defaultCharacterThemeButton) defaultCharacterThemeButton->OnSelected();
    } else if (defaultCharacterThemeButton) {
        defaultCharacterThemeButton->UnSelect();
    }
    for (size_t a = 0; a < customButtons.size() && a < outfits; ++a) {
        CharacterThemeButton* b = customButtons[a].get();
        if (!b) continue;
        if (static_cast<int>(a) + 1 == outfitIndex)
            b->OnSelected();
        else
            b->UnSelect();
    }
}

// Reads locks and the played look for cachedCharacter, so InitValues or UpdateUIForCharacter has
// to have set that first.
void UICharacterThemeShifter::Refresh() {
    PlayerInfo& profile = PlayerInfo::Instance();
    if (defaultCharacterThemeButton)
        defaultCharacterThemeButton->Refresh(profile.IsCollectionComplete(cachedCharacter), Played(cachedCharacter, 0));
    for (size_t a = 0; a < customButtons.size() && a < sortedThemes.size(); ++a)
        if (CharacterThemeButton* b = customButtons[a].get())
            b->Refresh(profile.IsThemeUnlockedForCharacter(cachedCharacter, static_cast<int>(a) + 1),
                       Played(cachedCharacter, static_cast<int>(a) + 1));
}

uint64_t UICharacterThemeShifter::AddOnChangeThemeListener(std::function<void(int)> handler) {
    return handler ? onThemeButtonPressed.Add(std::move(handler)) : 0;
}

// Clones the template on its own at x 0 with index 1. The clone is not entered in customButtons,
// so the picker does not hide, fill in or mark it, although its presses are reported like the
// others.
engine::GameObject* UICharacterThemeShifter::Instantiate() {
    if (!customCharacterThemeButton) return nullptr;
    engine::Transform* original = customCharacterThemeButton->transform();
    engine::GameObject* copy = engine::Instantiate(customCharacterThemeButton->gameObject(), transform());
    if (!copy) return nullptr;
    copy->transform()->SetLocalPosition({0, original->localPosition().y, 0});
    copy->transform()->SetLocalScale(engine::Vector3::one());
    copy->SetName("CharThemeBtn");
    if (auto* button = copy->GetComponent<CharacterThemeButton>()) {
        button->SetIndex(1);
        listen(button);
    }
    return copy;
}
