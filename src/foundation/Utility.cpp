/*
 * Stateless helpers that compare version strings, count decimal digits and set a layer on a whole
 * object tree.
 */
#include "foundation/Utility.h"

#include "engine/GameObject.h"
#include "foundation/Globals.h"

#include <algorithm>

// Returns the difference of the first unequal parts, held within the int range, so callers should
// test the sign. Parts compare as numbers: "1.10" against "1.9" gives 1. A missing or unreadable
// part counts as 0, which makes "1.2" equal to "1.2.0".
int Utility::CompareVersions(std::string_view left, std::string_view right) {
    const auto a = Globals::Split(left, '.');
    const auto b = Globals::Split(right, '.');
    const size_t n = std::max(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const long long l = i < a.size() ? Globals::TryParseInt(a[i]).value_or(0) : 0;
        const long long r = i < b.size() ? Globals::TryParseInt(b[i]).value_or(0) : 0;
        if (l != r) {
            const long long d = l - r;
            return d > 0 ? static_cast<int>(std::min<long long>(d, 2147483647LL))
                         : static_cast<int>(std::max<long long>(d, -2147483647LL - 1));
        }
    }
    return 0;
}

int Utility::NumberOfDigits(long long n) {
    if (n == 0) return 1;
    // Negating in unsigned arithmetic avoids the overflow that -n has for the smallest long long.
    // The sign is not counted: -120 gives 3.
    unsigned long long u = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    int digits = 0;
    while (u > 0) {
        u /= 10;
        ++digits;
    }
    return digits;
}

void Utility::SetLayerRecursively(engine::Transform* t, int layer) {
    if (!t) return;
    t->gameObject()->SetLayer(layer);
    for (engine::Transform* child : t->children())
        SetLayerRecursively(child, layer);
}
