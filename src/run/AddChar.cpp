/*
 * Moves extra skinned meshes onto the skeleton under parent, matching bones by object name. The
 * names come from the bones a mesh holds at the time of the call, so those must still be there
 * when ResetBonesForAllchild runs.
 */
#include "run/AddChar.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/render/SkinnedMeshRenderer.h"

ENGINE_REGISTER_COMPONENT(AddChar);

void AddChar::describe(engine::Fields& f) {
    f("childSkins", childSkins)("parent", parent);
}

engine::Transform* AddChar::FindNameInChild(std::string_view name, engine::Transform* root) {
    if (!root) return nullptr;
    if (root->gameObject()->name() == name) return root;
    for (engine::Transform* c : root->children())
        if (engine::Transform* t = FindNameInChild(name, c)) return t;
    return nullptr;
}

void AddChar::ResetBonesForAllchild() {
    for (auto& skin : childSkins) {
        if (!skin) continue;
        // The new list keeps the old size and order, since a mesh's vertex weights refer to bones
        // by index.
        std::vector<engine::Ref<engine::Transform>> bones(skin->bones.size());
        for (size_t i = 0; i < bones.size(); ++i)
            if (skin->bones[i]) bones[i] = FindNameInChild(skin->bones[i]->gameObject()->name(), parent.get());
        skin->rootBone = parent ? parent->Find("Bip001 Pelvis") : nullptr;
        skin->bones = std::move(bones);
    }
}
