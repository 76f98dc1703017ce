#pragma once
// The looks of the movement power-ups, made by code: the jetpack with its flames, the pogo stick, the speed-up's
// dash streaks, the wall hint arrow, and the textures of the speed stripes and the flight's cloud layer.

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Material;
class Mesh;
class Texture2D;
} // namespace engine

// Registered by name for templates and scenes ("powerup_jetpack", ...); every builder is idempotent.
class MovementModels {
public:
    static void Register();
    // The names Register adds, for the data test.
    static const std::vector<std::string>& Names();

    // Two tanks on a back plate, nozzles down; the origin is the middle of the plate.
    static std::shared_ptr<engine::Mesh> Jetpack();
    // A flame along -y from the origin, one unit long.
    static std::shared_ptr<engine::Mesh> Flame();
    // A pogo stick standing on its tip at the origin, about 14 units tall, pegs at height 2.
    static std::shared_ptr<engine::Mesh> Pogo();
    // Light streaks trailing back (-z) from the origin.
    static std::shared_ptr<engine::Mesh> DashTrail();
    // A flat arrow pointing up (+y), 4 units long, seen from both sides.
    static std::shared_ptr<engine::Mesh> Arrow();

    // Streaks from the middle to the edges, clear in the middle (rgb white, the pattern in alpha).
    static std::shared_ptr<engine::Texture2D> StripesTexture();
    // Soft puffs on clear, repeating in both directions.
    static std::shared_ptr<engine::Texture2D> CloudTexture();

    // Additive light in vertex colours (flames, streaks).
    static std::shared_ptr<engine::Material> GlowMaterial();
    // The speed stripes' template material: the stripes texture, tinted, drawn by the glow shader.
    static std::shared_ptr<engine::Material> StripesMaterial();
    // The cloud layer's material: the cloud texture, alpha blended.
    static std::shared_ptr<engine::Material> CloudMaterial();
};
