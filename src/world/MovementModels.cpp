/*
 * Makes meshes, textures and materials in code and shares them by name. Each builder goes through
 * cached, so the first call does the work and later ones get the same object from the library. The
 * stripes and cloud materials call their texture builders themselves, which lets Register and
 * single callers run in any order. Meshes carry their colours in their vertices, while the two
 * textures are white with the pattern in alpha.
 */
#include "world/MovementModels.h"

#include "engine/Math.h"
#include "engine/render/AssetLibrary.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "foundation/Shaders.h"
#include "world/TrackModels.h"

#include <algorithm>
#include <cmath>

using engine::Color;
using engine::Vector3;

namespace {
// Unpacks 0xRRGGBB into the range 0 to 1: 0xFF7A1A becomes about (1, 0.48, 0.10).
Color rgb(uint32_t v, float a = 1) {
    return Color(static_cast<float>((v >> 16) & 0xFF) / 255.0f, static_cast<float>((v >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(v & 0xFF) / 255.0f, a);
}

// The library is kept per type, so "powerup_stripes" can name both a texture and a material.
// Callers share the result, so changing it changes it for every user of that name.
template <class T, class Make> std::shared_ptr<T> cached(const std::string& name, Make make) {
    if (auto found = engine::NamedLibrary<T>::Find(name)) return found;
    std::shared_ptr<T> made = make();
    made->name = name;
    engine::NamedLibrary<T>::Register(name, made);
    return made;
}

// Every triangle again with the opposite winding, so that a flat shape shows from both sides.
void DoubleSided(engine::Mesh& m) {
    std::vector<uint32_t> tris = m.triangles();
    // Taken before the loop appends anything, so the new triangles are not themselves reversed
    // again.
    const size_t n = tris.size();
    for (size_t i = 0; i + 2 < n; i += 3) {
        tris.push_back(tris[i]);
        tris.push_back(tris[i + 2]);
        tris.push_back(tris[i + 1]);
    }
    m.SetTriangles(std::move(tris));
}
} // namespace

const std::vector<std::string>& MovementModels::Names() {
    // Lists the five meshes, not the materials. The strings repeat those in the builders and must
    // be kept in step with them by hand.
    static const std::vector<std::string> names = {"powerup_jetpack", "powerup_flame", "powerup_pogo",
                                                   "powerup_dashtrail", "powerup_arrow"};
    return names;
}

void MovementModels::Register() {
    Jetpack();
    Flame();
    Pogo();
    DashTrail();
    Arrow();
    GlowMaterial();
    StripesMaterial();
    CloudMaterial();
}

std::shared_ptr<engine::Mesh> MovementModels::Jetpack() {
    return cached<engine::Mesh>("powerup_jetpack", [] {
        ModelBuilder b;
        b.RoundedBox({0, 0, 0}, {4.6f, 5.2f, 0.8f}, 0.3f, rgb(0x3A3F47));
        for (float x : {-1.25f, 1.25f}) {
            b.Cylinder({x, 0.2f, -1.3f}, 1.05f, 5.0f, rgb(0xD8342C));
            b.Sphere({x, 2.7f, -1.3f}, 1.05f, rgb(0xE8E2D4), {1, 0.6f, 1});
            // The half turn about x points the nozzle down.
            b.Cone({x, -2.9f, -1.3f}, 0.8f, 1.0f, rgb(0x2B2B30), {180, 0, 0});
            b.Box({x, 1.4f, -1.3f}, {2.2f, 0.3f, 2.2f}, rgb(0xF2C230));
        }
        b.Box({0, 1.8f, 0.7f}, {4.0f, 0.5f, 0.6f}, rgb(0x2B2B30));
        b.Box({0, -1.6f, 0.7f}, {4.0f, 0.5f, 0.6f}, rgb(0x2B2B30));
        return b.BuildReleased("powerup_jetpack");
    });
}

std::shared_ptr<engine::Mesh> MovementModels::Flame() {
    return cached<engine::Mesh>("powerup_flame", [] {
        ModelBuilder b;
        b.Cone({0, -0.5f, 0}, 0.55f, 1.0f, rgb(0xFF7A1A), {180, 0, 0});
        // Both cones begin at y = 0, since -0.5 + 0.5 and -0.35 + 0.35 are zero. Stretching the
        // flame in y therefore lengthens it away from the nozzle without detaching it; the inner
        // cone ends at -0.7, inside the outer one.
        b.Cone({0, -0.35f, 0}, 0.3f, 0.7f, rgb(0xFFE07A), {180, 0, 0});
        return b.BuildReleased("powerup_flame");
    });
}

std::shared_ptr<engine::Mesh> MovementModels::Pogo() {
    return cached<engine::Mesh>("powerup_pogo", [] {
        ModelBuilder b;
        b.Cylinder({0, 0.6f, 0}, 0.35f, 1.2f, rgb(0x2B2B30)); // the rubber tip
        // Stacked rings stand in for a coil: y runs from 1.4 to 4.55 in eight steps. The top two,
        // at 4.1 and 4.55, overlap the sleeve, which starts at 3.9, so no gap shows.
        for (float y = 1.4f; y < 4.6f; y += 0.45f)            // the spring
            b.Cylinder({0, y, 0}, 0.75f, 0.18f, rgb(0xC9CED6));
        b.Cylinder({0, 5.0f, 0}, 0.55f, 2.2f, rgb(0x2F7DE1));             // the sleeve
        b.Box({0, 2.0f, 0}, {6.0f, 0.35f, 1.0f}, rgb(0x2B2B30));          // the foot pegs
        b.Cylinder({0, 9.2f, 0}, 0.28f, 8.0f, rgb(0xB9BEC6));             // the shaft
        // Cylinders stand upright, so a quarter turn about z lays this one along x.
        b.Cylinder({0, 13.2f, 0}, 0.3f, 4.0f, rgb(0xD8342C), {0, 0, 90}); // the handle bar
        return b.BuildReleased("powerup_pogo");
    });
}

std::shared_ptr<engine::Mesh> MovementModels::DashTrail() {
    return cached<engine::Mesh>("powerup_dashtrail", [] {
        ModelBuilder b;
        const Vector3 streaks[] = {{-2.6f, 2.5f, 0}, {2.6f, 3.5f, 0}, {-1.4f, 7.5f, 0}, {1.6f, 8.8f, 0}, {0, 5.5f, 0}};
        float length = 22;
        for (const Vector3& s : streaks) {
            // The centre moves back by half the length, so each streak starts at z = -3 however
            // long it is: the first, 22 long, reaches from -3 to -25.
            b.Box({s.x, s.y, -3 - length / 2}, {0.25f, 0.25f, length}, rgb(0x7FE8FF));
            // Varies the lengths without random numbers: 22, 19, 16, 13, then 24.
            length = length > 14 ? length - 3 : 24;
        }
        return b.BuildReleased("powerup_dashtrail");
    });
}

std::shared_ptr<engine::Mesh> MovementModels::Arrow() {
    return cached<engine::Mesh>("powerup_arrow", [] {
        auto m = std::make_shared<engine::Mesh>();
        m->vertices = {{-0.5f, -2, 0},   {0.5f, -2, 0},   {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0},
                       {-1.4f, 0.5f, 0}, {1.4f, 0.5f, 0}, {0, 2, 0}};
        m->colors.assign(m->vertices.size(), rgb(0xFFE04A));
        m->uv = {{0.3f, 0}, {0.7f, 0}, {0.7f, 0.6f}, {0.3f, 0.6f}, {0, 0.6f}, {1, 0.6f}, {0.5f, 1}};
        // Two triangles make the shaft and one the head. The head has its own base corners, wider
        // than the shaft's top.
        m->SetTriangles({0, 3, 2, 0, 2, 1, 4, 6, 5});
        DoubleSided(*m);
        m->RecalculateNormals();
        m->RecalculateBounds();
        return m;
    });
}

std::shared_ptr<engine::Texture2D> MovementModels::StripesTexture() {
    return cached<engine::Texture2D>("powerup_stripes", [] {
        constexpr int w = 128, h = 256;
        // Drawn when read (the upload), so the pixels are not kept beside the driver's copy.
        return std::make_shared<engine::Texture2D>(w, h, [](std::vector<engine::Color32>& px) {
            // Thin rays from the middle, fading in towards the edges; their angles are fixed so the look is stable.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // The half samples each pixel at its centre, so u stays strictly between -1
                    // and 1.
                    const float u = (static_cast<float>(x) + 0.5f) / w * 2 - 1;
                    // Runs from -2 to 2 because the texture is twice as high as wide, which keeps
                    // the ray angles undistorted. The radius below divides this by 2 again, so r
                    // is about 1 at the middle of all four edges.
                    const float v = ((static_cast<float>(y) + 0.5f) / h * 2 - 1) * 2;
                    const float r = std::sqrt(u * u + v * v / 4);
                    const float angle = std::atan2(v, u);
                    // The high power leaves only narrow peaks: a sine of 0.9 already falls to
                    // about 0.015. The inner sine shifts the phase so that the rays are unevenly
                    // spaced.
                    const float ray =
                        std::pow(std::fabs(std::sin(angle * 23.0f + std::sin(angle * 7.0f) * 2.0f)), 40.0f);
                    // Zero up to r = 0.45 and full from 0.95. It is squared below for a softer
                    // start: at r = 0.7 it is 0.5, which gives a quarter of the ray's alpha.
                    const float edge = std::clamp((r - 0.45f) / 0.5f, 0.0f, 1.0f);
                    px[static_cast<size_t>(y) * w + x] = engine::Color32::From(Color(1, 1, 1, ray * edge * edge));
                }
        });
    });
}

std::shared_ptr<engine::Texture2D> MovementModels::CloudTexture() {
    return cached<engine::Texture2D>("powerup_clouds", [] {
        constexpr int n = 128;
        auto t = std::make_shared<engine::Texture2D>(n, n, [](std::vector<engine::Color32>& px) {
            struct Puff {
                float x, y, r;
            };
            // Centres and radii are fractions of the tile, independent of its size in pixels.
            const Puff puffs[] = {{0.2f, 0.3f, 0.16f},   {0.32f, 0.36f, 0.12f}, {0.7f, 0.7f, 0.18f},
                                  {0.82f, 0.64f, 0.11f}, {0.55f, 0.12f, 0.1f},  {0.1f, 0.85f, 0.09f}};
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) {
                    float a = 0;
                    for (const Puff& p : puffs)
                        for (int dx = -1; dx <= 1; ++dx) // the neighbouring tiles, so the pattern repeats seamlessly
                            for (int dy = -1; dy <= 1; ++dy) {
                                const float ux = (static_cast<float>(x) + 0.5f) / n - (p.x + dx);
                                const float uy = (static_cast<float>(y) + 0.5f) / n - (p.y + dy);
                                const float d = std::sqrt(ux * ux + uy * uy) / p.r;
                                // Alpha is 0.75 at a puff's centre, 0.56 halfway out and 0 at its
                                // rim. Taking the maximum instead of the sum keeps overlapping
                                // puffs from going above 0.75.
                                if (d < 1) a = std::max(a, (1 - d * d) * 0.75f);
                            }
                    px[static_cast<size_t>(y) * n + x] = engine::Color32::From(Color(1, 1, 1, a));
                }
        });
        // Needed because the cloud plane's uvs run past 1, to 3; the pattern has to tile there.
        t->wrapMode = engine::TextureWrapMode::Repeat;
        return t;
    });
}

std::shared_ptr<engine::Material> MovementModels::GlowMaterial() {
    return cached<engine::Material>("powerup_glow", [] {
        // One material serves both the flames and the dash trail, with their colours coming from
        // the meshes.
        auto m = engine::Material::Create("Additive", Color::white());
        return m;
    });
}

std::shared_ptr<engine::Material> MovementModels::StripesMaterial() {
    return cached<engine::Material>("powerup_stripes", [] {
        auto m = engine::Material::Create("Glow", Color::white());
        m->SetMainTexture(StripesTexture());
        m->SetColor(Shaders::Instance().TintColor, Color(0.85f, 0.93f, 1.0f, 0.65f));
        m->SetFloat(Shaders::Instance().Falloff, 0);
        return m;
    });
}

std::shared_ptr<engine::Material> MovementModels::CloudMaterial() {
    return cached<engine::Material>("powerup_clouds", [] {
        auto m = engine::Material::Create("Transparent", Color(1, 1, 1, 0.8f));
        m->SetMainTexture(CloudTexture());
        return m;
    });
}
