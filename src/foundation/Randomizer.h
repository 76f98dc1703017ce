#pragma once
// Base of the components inside track pieces that choose which of their candidate objects appear each time the
// piece is laid.

#include "engine/Component.h"

#include <vector>

namespace engine {
class GameObject;
}

class Randomizer : public engine::Behaviour {
public:
    // Switches every direct child of this object off (run once when the piece is created).
    void InitializeRandomizer();
    // Appends the chosen candidates to objects (the caller switches them on) and switches the others off.
    virtual void PerformRandomizer(std::vector<engine::GameObject*>& objects) = 0;

protected:
    // Keeps candidate k and switches the others off.
    static void Choose(const std::vector<engine::GameObject*>& candidates, int k,
                       std::vector<engine::GameObject*>& objects);
    // A candidate list on storage shared by every randomiser, so a laying gathers its candidates without
    // allocating; a nested laying just starts a list of its own.
    class Candidates {
    public:
        Candidates() : list(std::move(spare())) { list.clear(); }
        ~Candidates() { spare() = std::move(list); }
        Candidates(const Candidates&) = delete;
        Candidates& operator=(const Candidates&) = delete;
        std::vector<engine::GameObject*> list;

    private:
        static std::vector<engine::GameObject*>& spare() {
            static std::vector<engine::GameObject*> kept;
            return kept;
        }
    };
};
