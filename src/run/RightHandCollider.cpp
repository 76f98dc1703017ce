/*
 * Keeps a touch target inactive until Enable() hangs it on the hand bone, then turns press
 * callbacks into events.
 */
#include "run/RightHandCollider.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "run/CharacterModel.h"

ENGINE_REGISTER_COMPONENT(RightHandCollider);

void RightHandCollider::describe(engine::Fields& f) {
    f("_characterModel", _characterModel);
}

void RightHandCollider::Awake() {
    gameObject()->SetActive(false);
}

void RightHandCollider::Enable() {
    gameObject()->SetActive(true);
    engine::Transform* hand = _characterModel ? _characterModel->BoneRightHand() : nullptr;
    // The pose below is local, so parenting comes first; without a bone the object keeps its
    // parent and takes the pose there.
    if (hand) transform()->SetParent(hand, false);
    transform()->SetLocalPosition({0.8f, 0, 0});
    transform()->SetLocalRotation(engine::Quaternion::identity());
    transform()->SetLocalScale(engine::Vector3::one());
}

void RightHandCollider::OnPress(bool pressed) {
    if (pressed)
        OnHi5Pressed.Raise();
    else
        OnHi5Released.Raise();
}
