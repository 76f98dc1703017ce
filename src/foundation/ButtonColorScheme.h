#pragma once
// The four colours of one kind of interface button; a kind without colours leaves them empty.

#include "engine/Math.h"

#include <optional>

struct ButtonColorScheme {
    std::optional<engine::Color> light;
    std::optional<engine::Color> selected;
    std::optional<engine::Color> unavailable;
    std::optional<engine::Color> original;
};
