#pragma once
// Binds extra skinned meshes of a model (clothes, accessories) to the model's own skeleton by bone name.

#include "engine/Component.h"
#include "engine/Object.h"

#include <string_view>
#include <vector>

namespace engine {
class SkinnedMeshRenderer;
}

// Kept on some models; rebinds on request.
class AddChar : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> childSkins;
    // The root of the skeleton to bind to.
    engine::Ref<engine::Transform> parent;

    void describe(engine::Fields& f) override;
    // Each mesh's bone i becomes the transform of the same name in the skeleton (empty when there is none); its
    // root bone becomes the skeleton's "Bip001 Pelvis".
    void ResetBonesForAllchild();
    // Depth first in child order: the root itself when its name matches, else the first match below; null for none.
    static engine::Transform* FindNameInChild(std::string_view name, engine::Transform* root);
};
