/*
 * Copies the target's z plus an offset after the frame's updates, leaving x and y alone.
 */
#include "run/FollowZ.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(FollowZ);

void FollowZ::describe(engine::Fields& f) {
    f("target", target)("zOffset", zOffset)("translationTime", translationTime);
}

void FollowZ::Awake() {
    mTrans = transform();
    transform()->SetRotation(engine::Quaternion::identity());
    initPos = transform()->position();
    // Comes after initPos is stored, because OnDisable writes that position back to the transform.
    SetEnabled(false);
}

void FollowZ::LateUpdate() {
    if (!target || !mTrans) return;
    const engine::Vector3 p = mTrans->position();
    mTrans->SetPosition({p.x, p.y, target->position().z + zOffset});
}

void FollowZ::OnDisable() {
    if (mTrans) mTrans->SetPosition(initPos);
}
