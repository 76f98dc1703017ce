/*
 * Carries out a choice already made by index: the candidate at that index is collected for the
 * caller and the rest are switched off.
 */
#include "foundation/Randomizer.h"

#include "engine/GameObject.h"

void Randomizer::InitializeRandomizer() {
    for (engine::Transform* child : transform()->children())
        child->gameObject()->SetActive(false);
}

void Randomizer::Choose(const std::vector<engine::GameObject*>& candidates, int k,
                        std::vector<engine::GameObject*>& objects) {
    for (int i = 0; i < static_cast<int>(candidates.size()); ++i) {
        engine::GameObject* go = candidates[static_cast<size_t>(i)];
        if (!go) continue;
        // An index matching no live candidate appends nothing, yet the others still go off.
        if (i == k)
            objects.push_back(go);
        else
            go->SetActive(false);
    }
}
