#include "ui/CelebrationModels.h"

#include "engine/Math.h"
#include "engine/render/AssetLibrary.h"
#include "engine/render/Mesh.h"
#include "world/TrackModels.h"

#include <algorithm>
#include <cmath>

using engine::Color;
using engine::Vector3;

namespace {

Color rgb(uint32_t v) {
    return Color::FromBytes(static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                            static_cast<int>(v & 0xFF));
}

std::vector<std::string>& names() {
    static std::vector<std::string> n;
    return n;
}

// The popups draw these without the scene's light: a light from the upper left front is baked into the colours.
void add(const std::string& name, const ModelBuilder& b) {
    std::shared_ptr<engine::Mesh> mesh = b.Build(name);
    const Vector3 light = Vector3(-0.4f, 0.8f, -0.6f).normalized();
    for (size_t i = 0; i < mesh->colors.size() && i < mesh->normals.size(); ++i) {
        const float lit = 0.45f + 0.6f * std::max(0.0f, Vector3::Dot(mesh->normals[i], light));
        Color& c = mesh->colors[i];
        c = Color(std::min(1.0f, c.r * lit), std::min(1.0f, c.g * lit), std::min(1.0f, c.b * lit), c.a);
    }
    mesh->MarkChanged();
    engine::MeshLibrary::Register(name, mesh);
    names().push_back(name);
}

// A chest in two parts about 10 units wide: the body (with its lock, centred on its middle) and the lid, whose
// origin is the hinge at the back of the body's top, so that turning it about x opens the chest.
void chest(const std::string& name, Color body, Color lid, Color band, Color lock, float s) {
    ModelBuilder b;
    b.RoundedBox({0, -1.2f * s, 0}, {10 * s, 5.6f * s, 6.4f * s}, 0.5f * s, body);
    for (float x : {-3.3f, 3.3f})
        b.Box({x * s, -1.2f * s, 0}, {1.0f * s, 5.8f * s, 6.6f * s}, band);
    b.Box({0, 0.9f * s, -3.3f * s}, {1.8f * s, 2.2f * s, 0.5f * s}, lock);
    b.Box({0, 0.6f * s, -3.6f * s}, {0.5f * s, 0.8f * s, 0.2f * s}, rgb(0x3A2A10));
    add(name + ".body", b);
    ModelBuilder l;
    const Vector3 hinge{0, 1.6f * s, 3.2f * s};
    l.RoundedBox(Vector3(0, 2.6f * s, 0) - hinge, {10.4f * s, 2.8f * s, 6.8f * s}, 1.1f * s, lid);
    for (float x : {-3.3f, 3.3f})
        l.Box(Vector3(x * s, 2.6f * s, 0) - hinge, {1.0f * s, 3.0f * s, 7.0f * s}, band);
    add(name + ".lid", l);
}

// A pile of three stacked coins, facing the viewer.
void coins() {
    ModelBuilder b;
    const Color rim = rgb(0xD99A12), face = rgb(0xFFC928), bar = rgb(0xFFE680);
    const Vector3 at[] = {{-2.2f, -1.6f, 0.4f}, {2.2f, -1.6f, 0.4f}, {0, 1.6f, 0}};
    for (const Vector3& c : at) {
        b.Cylinder(c, 2.6f, 0.7f, rim, {90, 0, 0}, 20);
        b.Cylinder(c, 2.1f, 0.95f, face, {90, 0, 0}, 20);
        b.Box(c + Vector3(0, 0, -0.5f), {0.7f, 2.4f, 0.12f}, bar);
    }
    add("celebration.coins", b);
}

void key() {
    ModelBuilder b;
    const Color blue = rgb(0x39B4F0), deep = rgb(0x1F7FC4);
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * engine::Mathf::PI * 2 / 12;
        b.Box({std::cos(a) * 2.0f, 2.4f + std::sin(a) * 2.0f, 0}, {1.3f, 1.3f, 0.9f}, blue,
              {0, 0, a * engine::Mathf::Rad2Deg});
    }
    b.Box({0, -1.4f, 0}, {1.0f, 5.6f, 0.9f}, blue);
    b.Box({1.0f, -3.4f, 0}, {1.6f, 0.8f, 0.9f}, deep);
    b.Box({1.0f, -2.0f, 0}, {1.2f, 0.8f, 0.9f}, deep);
    add("celebration.key", b);
}

// A round token with a star-like mark in the character's colour.
void token(const std::string& name, Color rim, Color mark) {
    ModelBuilder b;
    b.Cylinder({0, 0, 0}, 3.6f, 0.9f, rim, {90, 0, 0}, 24);
    b.Cylinder({0, 0, 0}, 3.0f, 1.1f, rgb(0xFFF4D8), {90, 0, 0}, 24);
    for (int i = 0; i < 5; ++i)
        b.Box({0, 0, -0.6f}, {0.9f, 4.2f, 0.2f}, mark, {0, 0, static_cast<float>(i) * 36});
    add(name, b);
}

// A power-up box with a symbol on its front.
void powerupBox(const std::string& name, Color box, Color symbol, bool arrow) {
    ModelBuilder b;
    b.RoundedBox({0, 0, 0}, {6.4f, 6.4f, 6.4f}, 0.9f, box);
    if (arrow) {
        b.Box({0, -0.8f, -3.3f}, {1.2f, 3.4f, 0.2f}, symbol);
        b.Box({-0.8f, 1.0f, -3.3f}, {1.0f, 2.0f, 0.2f}, symbol, {0, 0, -45});
        b.Box({0.8f, 1.0f, -3.3f}, {1.0f, 2.0f, 0.2f}, symbol, {0, 0, 45});
    } else {
        b.Box({0, 0, -3.3f}, {3.6f, 1.0f, 0.2f}, symbol);
        b.Box({0, 0, -3.3f}, {1.0f, 3.6f, 0.2f}, symbol);
    }
    add(name, b);
}

// The podium of the new-high-score panel: a gold cup on a step.
void trophy() {
    ModelBuilder b;
    const Color gold = rgb(0xFFC928), deep = rgb(0xD99A12);
    b.Box({0, -3.6f, 0}, {6, 1.4f, 4}, rgb(0x5A3FB0));
    b.Cylinder({0, -2.2f, 0}, 0.7f, 1.6f, deep, {}, 12);
    b.Cone({0, 1.2f, 0}, 2.8f, 4.4f, gold, {180, 0, 0}, 20);
    for (float x : {-3.0f, 3.0f})
        b.Box({x, 1.6f, 0}, {0.6f, 2.0f, 0.6f}, deep);
    add("celebration.trophy", b);
}

} // namespace

void CelebrationModels::Register() {
    if (!names().empty() && engine::MeshLibrary::Find("celebration.chest.body")) return;
    names().clear();
    chest("celebration.chest", rgb(0x9C5A2A), rgb(0xB86E34), rgb(0xE8B43C), rgb(0xFFE680), 1.0f);
    chest("celebration.superchest", rgb(0x6A2FB8), rgb(0x8547D6), rgb(0xFFC928), rgb(0xFFF36B), 1.0f);
    chest("celebration.minichest", rgb(0x3E8FD0), rgb(0x5AA8E6), rgb(0xD8DDE2), rgb(0xFFFFFF), 0.7f);
    coins();
    key();
    token("celebration.token.lee", rgb(0xE0262C), rgb(0xF05A28));
    token("celebration.token.turtlefok", rgb(0x2FA84F), rgb(0x5FD04A));
    powerupBox("celebration.headstart", rgb(0x2E5BB8), rgb(0xFFF36B), true);
    powerupBox("celebration.scorebooster", rgb(0x7B3FE4), rgb(0xFFF36B), false);
    trophy();
}

const std::vector<std::string>& CelebrationModels::Names() {
    return names();
}

namespace {
// Templates are read as scenes load, so the models exist before anything runs.
const bool g_registered = (CelebrationModels::Register(), true);
} // namespace
