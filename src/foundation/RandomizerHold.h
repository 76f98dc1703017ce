#pragma once
// Keeps the same child index in every hold randomizer within one band of track, so a theme holds over a stretch
// and changes from band to band and from run to run.

#include "engine/Object.h"
#include "foundation/Randomizer.h"

#include <array>

class RandomizerHold : public Randomizer {
public:
    // A new offset into the index sequence (every run restart and city change).
    static void Initialize();
    // The child index kept at a world z.
    static int IndexAt(float z);

    void PerformRandomizer(std::vector<engine::GameObject*>& objects) override;
    void describe(engine::Fields& f) override;

    std::vector<engine::Ref<engine::GameObject>> children;

    static inline int startIndex = 0;
    static inline float distance = 3000.0f;
    static constexpr std::array<int, 21> randomIndices = {0, 1, 2, 3, 0, 4, 5, 1, 0, 2, 4,
                                                          1, 3, 2, 0, 5, 1, 0, 3, 1, 3};
};
