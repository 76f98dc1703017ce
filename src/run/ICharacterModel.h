#pragma once
// The bones of a character model that attachments and companions follow.

namespace engine {
class Transform;
}

// Implemented by the character model and by the developer tools' sample model.
class ICharacterModel {
public:
    virtual ~ICharacterModel() = default;
    virtual engine::Transform* BoneHead() const = 0;
    virtual engine::Transform* BoneHelmet() const = 0;
    virtual engine::Transform* BoneRightHand() const = 0;
};
