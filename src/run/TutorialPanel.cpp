#include "run/TutorialPanel.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(TutorialPanel);

void TutorialPanel::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("mParent", mParent)("mFinger", mFinger);
}

void TutorialPanel::DestroyCopy() {
    if (_tutorialButton) engine::Destroy(_tutorialButton.get());
    _tutorialButton = nullptr;
}

void TutorialPanel::Ready() {
    DestroyCopy();
    if (mFinger) mFinger->SetPosition({10, 10, 10});
}

void TutorialPanel::Show(engine::GameObject* go, engine::Vector3 offset, float angle) {
    DestroyCopy();
    if (!go) {
        if (mFinger) {
            mFinger->SetLocalPosition(offset);
            mFinger->SetLocalRotation(engine::Quaternion::AngleAxis(angle, engine::Vector3::forward()));
        }
        return;
    }
    _tutorialButton = go;
    engine::Transform* t = go->transform();
    if (mParent) t->SetParent(mParent.get());
    engine::Vector3 local = t->localPosition();
    local.z = 0;
    t->SetLocalPosition(local);
    t->SetLocalScale(engine::Vector3::one());
    if (mFinger) {
        mFinger->SetPosition(t->position() + offset);
        mFinger->SetLocalRotation(engine::Quaternion::AngleAxis(angle, engine::Vector3::forward()));
    }
}

void TutorialPanel::Hide() {
    DestroyCopy();
    UIBaseScreen::Hide();
}
