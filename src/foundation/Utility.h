#pragma once
// Version comparison, digit counting and layer setting over a hierarchy.

#include <string_view>

namespace engine {
class Transform;
}

class Utility {
public:
    // Compares dotted versions part by part (a missing part counts as 0): left part minus right part at the
    // first difference, or 0. A part that is not a number counts as 0.
    static int CompareVersions(std::string_view left, std::string_view right);
    // 1 for 0, else the decimal digits of |n|.
    static int NumberOfDigits(long long n);
    // Sets the layer of t's object and of all its descendants.
    static void SetLayerRecursively(engine::Transform* t, int layer);
};
