#pragma once
// The root component of a character's model: the bones the rest of the game attaches things to.

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Transform;
}

// Names the head, foot and right-hand bones of the model.
class CharacterModel : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> headJoint;
    engine::Ref<engine::Transform> footJoint;
    engine::Ref<engine::Transform> rightHand;

    engine::Transform* BoneFoot() const { return footJoint.get(); }
    engine::Transform* BoneHead() const { return headJoint.get(); }
    engine::Transform* BoneRightHand() const { return rightHand.get(); }

    void describe(engine::Fields& f) override;
};
