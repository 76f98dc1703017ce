#pragma once
// A colour ramp over 0..1 made of colour keys and alpha keys, blended linearly between neighbouring keys.

#include "engine/Math.h"

#include <vector>

namespace engine {

class Fields;

struct GradientColorKey {
    Color color = Color::white();
    float time = 0;
    void describe(Fields& f);
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
    void describe(Fields& f);
};

// Designer form: {"colorKeys": [{"color": "#FF0000FF", "time": 0}, ...], "alphaKeys": [{"alpha": 1, "time": 0}]}.
// A new gradient is plain opaque white from 0 to 1.
class Gradient {
public:
    Gradient();
    Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);

    // Keys need not be sorted; before the first key and after the last one the end key holds. Without colour keys
    // the colour is white, without alpha keys the alpha is 1.
    Color Evaluate(float time) const;

    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    void describe(Fields& f);
};

} // namespace engine
