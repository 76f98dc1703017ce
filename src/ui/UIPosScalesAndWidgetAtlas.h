/*
 * Declares the table as public members with initialisers, so a newly constructed object is
 * complete before any scene data is applied. Code reaches it through Instance and reads the
 * members directly. Since callers share one object, a value written through that pointer changes
 * for all later readers.
 */
#pragma once
// The scene's table of interface layout values: model placements, tutorial finger offsets and sprite names.

#include "engine/Component.h"
#include "engine/Math.h"

#include <string>

// One per scene; Instance finds it on first use (and gives a default table when the scene has none).
class UIPosScalesAndWidgetAtlas : public engine::Behaviour {
public:
    // The pointer is borrowed: the static reference inside keeps track of the object, and callers
    // should not delete it.
    static UIPosScalesAndWidgetAtlas* Instance();

    void describe(engine::Fields& f) override;

    engine::Vector3 characterScreenSelectedButtonPos{0, -145, 0};
    // Placements come in threes, Pos, Scl and Rot, one set per screen use, so moving a model on
    // one screen leaves the others alone.
    engine::Vector3 characterScreenCharacterModelLocalPos{0, -40, 0};
    // Equal factors on the three axes keep the model's proportions.
    engine::Vector3 characterScreenCharacterModelLocalScl{22, 22, 22};
    engine::Vector3 characterScreenCharacterModelLocalRot{0, 180, 0};
    engine::Vector3 helmetScreenCharacterModelLocalPos{0, 0, 0};
    engine::Vector3 helmetScreenCharacterModelLocalScl{22, 22, 22};
    engine::Vector3 helmetScreenCharacterModelLocalRot{20, 154.5f, 358};
    engine::Vector3 celebrationCharacterUnlockCharacterModelLocalPos{0, 0, 0};
    engine::Vector3 celebrationCharacterUnlockCharacterModelLocalScl{22, 22, 22};
    engine::Vector3 celebrationCharacterUnlockCharacterModelLocalRot{0, 180, 0};
    engine::Vector3 celebrationHelmUnlockCharacterModelLocalPos{0, 0, 0};
    engine::Vector3 celebrationHelmUnlockCharacterModelLocalScl{22, 22, 22};
    engine::Vector3 celebrationHelmUnlockCharacterModelLocalRot{0, 160, 0};
    engine::Vector3 celebrationHighScoreCharacterModelLocalPos{0, -90, 0};
    engine::Vector3 celebrationHighScoreCharacterModelLocalScl{22, 22, 22};
    engine::Vector3 celebrationHighScoreCharacterModelLocalRot{0, 60, 0};
    engine::Vector3 tryCharacterModelLocalPos{0, -100, 0};
    // Smaller than the 22 of the other placements: 18 / 22 is about 0.82 of their size.
    engine::Vector3 tryCharacterModelLocalScl{18, 18, 18};
    engine::Vector3 tryCharacterModelLocalRot{0, 180, 0};
    // Each finger offset is paired with a single RotZ number, since the pointer turns about one
    // axis; the two are tuned together.
    engine::Vector3 mainScreenPlayFingerOffset{0, -180, 0};
    float mainScreenPlayFingerRotZ = 100;
    engine::Vector3 mainScreenCharFingerOffset{-66, 194, 0};
    float mainScreenCharFingerRotZ = 120;
    engine::Vector3 mainScreenChestFingerOffset{22, 185, 0};
    float mainScreenChestFingerRotZ = 80;
    engine::Vector3 characterScreenShifterFingerOffset{-105, 69, 0};
    float characterScreenShifterFingerRotZ = 175;
    engine::Vector3 characterScreenSelectFingerOffset{145, -40, 0};
    float characterScreenSelectFingerRotZ = 0;
    engine::Vector3 shopScreenFreeFingerOffset{101, -49, 0};
    float shopScreenFreeFingerRotZ = 0;
    engine::Vector3 chestPopupButtoneFingerOffset{119, -37, 0};
    float chestPopupButtoneFingerRotZ = 0;
    std::string coin = "jinbi";
    std::string key = "diamond";
    std::string fillSpriteNameFormat = "Ux_{0}Btn";
    // {0} marks the place of an argument: filling in 3 gives "Ux_slot3". Text without the marker
    // would give the same name for every slot.
    std::string slotFormat = "Ux_slot{0}";
    engine::Color dayLblActive{1, 1, 1, 1};
    engine::Color rewardLblActive{1, 1, 1, 1};
    // Darker than the active white but with the same alpha of 1, so inactive labels are dimmed,
    // not made transparent.
    engine::Color dayLblInactive{0.55f, 0.55f, 0.6f, 1};
    engine::Color rewardLblInactive{0.55f, 0.55f, 0.6f, 1};
    // Also holds a {0} to fill in, despite lacking "Format" in its name. It starts equal to
    // fillSpriteNameFormat but is separate, so changing one does not change the other.
    std::string achievementCellFillSpriteName = "Ux_{0}Btn";
    int freeViewCoinReward = 400;
    int freeViewGemReward = 2;
};
