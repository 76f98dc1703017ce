#include "run/CharacterModel.h"

#include "engine/Fields.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(CharacterModel);

void CharacterModel::describe(engine::Fields& f) {
    f("headJoint", headJoint)("footJoint", footJoint)("rightHand", rightHand);
}
