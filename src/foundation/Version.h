#pragma once
// The version-check element of the menus; this build has no update service, so it hides itself.

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

class Version : public engine::Behaviour {
public:
    void Awake() override;
    void describe(engine::Fields& f) override;

    void Check() {}
    void CancelUpdate() {}
    void CheckUpdate() {}
    void ShowUpdate() {}
    void GetReward() {}

    engine::Ref<engine::GameObject> child;
};
