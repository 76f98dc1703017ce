/*
 * Supplies the interface layout table and exposes its values by name. Instance keeps what it finds
 * in a static reference, so later calls skip the search while that reference holds; when the
 * search finds nothing, it builds an object that carries a table of its own. describe hands the
 * members to a field visitor under string keys. Neither function checks or converts a value, so
 * readers get the members just as they stand.
 */
#include "ui/UIPosScalesAndWidgetAtlas.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(UIPosScalesAndWidgetAtlas);

UIPosScalesAndWidgetAtlas* UIPosScalesAndWidgetAtlas::Instance() {
    // Shared by all callers and kept between calls. It is tested again on each call, so a
    // reference that has become empty leads to a new search instead of an old pointer.
    static engine::Ref<UIPosScalesAndWidgetAtlas> cached;
    if (!cached) cached = engine::FindObjectOfType<UIPosScalesAndWidgetAtlas>(true);
    if (!cached) {
        // Without a scene table the constructor's values serve.
        engine::GameObject* go = engine::GameObject::Create("UIPosScalesAndWidgetAtlas");
        // Caching the made table keeps the next call from creating a second object. While it is
        // held, no search runs, so a scene table that turns up later is not picked up.
        cached = go->AddComponent<UIPosScalesAndWidgetAtlas>();
    }
    return cached.get();
}

// The keys are plain strings, so renaming a member leaves its key as it was, and changing a key
// breaks the match with data stored under the old one. A new member needs an entry here too;
// without one the visitor never sees it and it keeps its initial value.
void UIPosScalesAndWidgetAtlas::describe(engine::Fields& f) {
    f("characterScreenSelectedButtonPos", characterScreenSelectedButtonPos);
    f("characterScreenCharacterModelLocalPos", characterScreenCharacterModelLocalPos);
    f("characterScreenCharacterModelLocalScl", characterScreenCharacterModelLocalScl);
    f("characterScreenCharacterModelLocalRot", characterScreenCharacterModelLocalRot);
    f("helmetScreenCharacterModelLocalPos", helmetScreenCharacterModelLocalPos);
    f("helmetScreenCharacterModelLocalScl", helmetScreenCharacterModelLocalScl);
    f("helmetScreenCharacterModelLocalRot", helmetScreenCharacterModelLocalRot);
    f("celebrationCharacterUnlockCharacterModelLocalPos", celebrationCharacterUnlockCharacterModelLocalPos);
    f("celebrationCharacterUnlockCharacterModelLocalScl", celebrationCharacterUnlockCharacterModelLocalScl);
    f("celebrationCharacterUnlockCharacterModelLocalRot", celebrationCharacterUnlockCharacterModelLocalRot);
    f("celebrationHelmUnlockCharacterModelLocalPos", celebrationHelmUnlockCharacterModelLocalPos);
    f("celebrationHelmUnlockCharacterModelLocalScl", celebrationHelmUnlockCharacterModelLocalScl);
    f("celebrationHelmUnlockCharacterModelLocalRot", celebrationHelmUnlockCharacterModelLocalRot);
    f("celebrationHighScoreCharacterModelLocalPos", celebrationHighScoreCharacterModelLocalPos);
    f("celebrationHighScoreCharacterModelLocalScl", celebrationHighScoreCharacterModelLocalScl);
    f("celebrationHighScoreCharacterModelLocalRot", celebrationHighScoreCharacterModelLocalRot);
    // The call on f returns something that can be called again, so two entries can share a
    // statement; they are still visited from left to right.
    f("tryCharacterModelLocalPos", tryCharacterModelLocalPos)("tryCharacterModelLocalScl", tryCharacterModelLocalScl);
    f("tryCharacterModelLocalRot", tryCharacterModelLocalRot);
    f("mainScreenPlayFingerOffset", mainScreenPlayFingerOffset)("mainScreenPlayFingerRotZ", mainScreenPlayFingerRotZ);
    f("mainScreenCharFingerOffset", mainScreenCharFingerOffset)("mainScreenCharFingerRotZ", mainScreenCharFingerRotZ);
    f("mainScreenChestFingerOffset", mainScreenChestFingerOffset);
    f("mainScreenChestFingerRotZ", mainScreenChestFingerRotZ);
    f("characterScreenShifterFingerOffset", characterScreenShifterFingerOffset);
    f("characterScreenShifterFingerRotZ", characterScreenShifterFingerRotZ);
    f("characterScreenSelectFingerOffset", characterScreenSelectFingerOffset);
    f("characterScreenSelectFingerRotZ", characterScreenSelectFingerRotZ);
    f("shopScreenFreeFingerOffset", shopScreenFreeFingerOffset)("shopScreenFreeFingerRotZ", shopScreenFreeFingerRotZ);
    f("chestPopupButtoneFingerOffset", chestPopupButtoneFingerOffset);
    f("chestPopupButtoneFingerRotZ", chestPopupButtoneFingerRotZ);
    // Strings, colours and whole numbers go through the same call as the vectors, with the
    // member's type choosing the handling.
    f("coin", coin)("key", key)("fillSpriteNameFormat", fillSpriteNameFormat)("slotFormat", slotFormat);
    f("dayLblActive", dayLblActive)("rewardLblActive", rewardLblActive)("dayLblInactive", dayLblInactive);
    f("rewardLblInactive", rewardLblInactive)("achievementCellFillSpriteName", achievementCellFillSpriteName);
    f("freeViewCoinReward", freeViewCoinReward)("freeViewGemReward", freeViewGemReward);
}
