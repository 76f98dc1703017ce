#include "world/PickupModels.h"

#include "engine/Math.h"
#include "engine/render/AssetLibrary.h"
#include "engine/render/Mesh.h"
#include "world/TrackModels.h"

#include <cmath>

using engine::Color;
using engine::Vector3;

namespace {

Color rgb(uint32_t v) {
    return Color::FromBytes(static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                            static_cast<int>(v & 0xFF));
}

const Color kGold = rgb(0xFFC928);
const Color kGoldDeep = rgb(0xD99A12);
const Color kGoldPale = rgb(0xFFE680);
const Color kMagnetRed = rgb(0xE0262C);
const Color kSilver = rgb(0xD8DDE2);
const Color kKeyBlue = rgb(0x39B4F0);
const Color kKeyDeep = rgb(0x1F7FC4);
const Color kShoeRed = rgb(0xF0384E);
const Color kSole = rgb(0xF7F4EC);
const Color kWing = rgb(0xFFF5C2);
const Color kTank = rgb(0xC8CDD2);
const Color kStrap = rgb(0x2E5BB8);
const Color kFlame = rgb(0xFF8A1E);
const Color kSign = rgb(0x7B3FE4);
const Color kSignText = rgb(0xFFF36B);
const Color kChestPurple = rgb(0x6A2FB8);
const Color kChestLid = rgb(0x8547D6);
const Color kSpringGreen = rgb(0x5FD04A);
const Color kGrip = rgb(0x2B2F36);
const Color kPad = rgb(0x2FC2B0);

std::vector<std::string>& names() {
    static std::vector<std::string> n;
    return n;
}

void add(const std::string& name, const ModelBuilder& b) {
    engine::MeshLibrary::Register(name, b.BuildReleased(name));
    names().push_back(name);
}

// A coin standing up, facing the runner: a rim, a raised face and a bar across it on both sides. Sixteen sides
// keep it round at the size it is ever seen, and there are dozens of coins in every frame.
void coin() {
    ModelBuilder b;
    b.Cylinder({0, 0, 0}, 2.6f, 0.7f, kGoldDeep, {90, 0, 0}, 16);
    b.Cylinder({0, 0, 0}, 2.1f, 0.95f, kGold, {90, 0, 0}, 16);
    for (float z : {-0.5f, 0.5f})
        b.Box({0, 0, z}, {0.7f, 2.4f, 0.12f}, kGoldPale);
    add("pickup.coin", b);
}

// A key: a ring of blocks, a shaft and two teeth.
void key() {
    ModelBuilder b;
    const float r = 1.7f;
    for (int i = 0; i < 10; ++i) {
        const float a = static_cast<float>(i) * engine::Mathf::PI * 2 / 10;
        b.Box({std::cos(a) * r, 2.6f + std::sin(a) * r, 0}, {1.2f, 1.2f, 0.8f}, kKeyBlue,
              {0, 0, a * engine::Mathf::Rad2Deg});
    }
    b.Box({0, -0.8f, 0}, {0.9f, 5, 0.8f}, kKeyBlue);
    b.Box({0.9f, -2.4f, 0}, {1.4f, 0.7f, 0.8f}, kKeyDeep);
    b.Box({0.9f, -1.2f, 0}, {1.0f, 0.7f, 0.8f}, kKeyDeep);
    add("pickup.key", b);
}

// A horseshoe magnet with silver poles.
void magnet() {
    ModelBuilder b;
    for (float x : {-1.8f, 1.8f}) {
        b.Box({x, 0.6f, 0}, {1.5f, 4.2f, 1.5f}, kMagnetRed);
        b.Box({x, 3.2f, 0}, {1.55f, 1.1f, 1.55f}, kSilver);
    }
    for (int i = 0; i < 5; ++i) {
        const float a = engine::Mathf::PI * (1 + static_cast<float>(i) / 4);
        b.Box({std::cos(a) * 1.8f, -1.5f + std::sin(a) * 1.2f, 0}, {1.5f, 1.5f, 1.5f}, kMagnetRed);
    }
    add("pickup.magnet", b);
}

// A sneaker with a white sole and wings at the heel.
void shoes() {
    ModelBuilder b;
    b.RoundedBox({0, -0.6f, 0.6f}, {2.8f, 2.0f, 5.4f}, 0.8f, kShoeRed);
    b.RoundedBox({0, 0.9f, -1.0f}, {2.6f, 2.6f, 2.6f}, 0.8f, kShoeRed);
    b.Box({0, -1.8f, 0.5f}, {3.0f, 0.6f, 5.8f}, kSole);
    for (float x : {-1.0f, 1.0f})
        b.Box({x * 2.0f, 1.4f, -1.4f}, {2.4f, 0.3f, 1.4f}, kWing, {0, 0, x * 25});
    add("pickup.shoes", b);
}

// Two tanks on a harness with flames underneath.
void jetpack() {
    ModelBuilder b;
    for (float x : {-1.5f, 1.5f}) {
        b.Cylinder({x, 0.4f, 0}, 1.3f, 5, kTank, {}, 12);
        b.Cone({x, 3.6f, 0}, 1.3f, 1.4f, kMagnetRed, {}, 12);
        b.Cone({x, -3.0f, 0}, 1.0f, 1.8f, kFlame, {180, 0, 0}, 8);
    }
    b.Box({0, 0.8f, 0.4f}, {1.6f, 3.4f, 1.6f}, kStrap);
    add("pickup.jetpack", b);
}

// A purple sign with "x2" in yellow on both faces.
void multiplier() {
    ModelBuilder b;
    b.RoundedBox({0, 0, 0}, {6, 4.4f, 1.2f}, 0.6f, kSign);
    for (float z : {-0.65f, 0.65f}) {
        // "x"
        b.Box({-1.4f, 0, z}, {0.5f, 2.8f, 0.1f}, kSignText, {0, 0, 40});
        b.Box({-1.4f, 0, z}, {0.5f, 2.8f, 0.1f}, kSignText, {0, 0, -40});
        // "2"
        b.Box({1.4f, 1.1f, z}, {1.8f, 0.5f, 0.1f}, kSignText);
        b.Box({2.05f, 0.55f, z}, {0.5f, 1.1f, 0.1f}, kSignText);
        b.Box({1.4f, 0, z}, {1.8f, 0.5f, 0.1f}, kSignText);
        b.Box({0.75f, -0.55f, z}, {0.5f, 1.1f, 0.1f}, kSignText);
        b.Box({1.4f, -1.1f, z}, {1.8f, 0.5f, 0.1f}, kSignText);
    }
    add("pickup.multiplier", b);
}

// A purple chest with gold bands and a gold lock.
void superChest() {
    ModelBuilder b;
    b.Box({0, 1.8f, 0}, {6, 3.6f, 4}, kChestPurple);
    b.RoundedBox({0, 4.1f, 0}, {6.2f, 1.8f, 4.2f}, 0.7f, kChestLid);
    for (float x : {-2.2f, 2.2f})
        b.Box({x, 2.9f, 0}, {0.6f, 5.0f, 4.3f}, kGold);
    b.Box({0, 3.3f, -2.15f}, {1.2f, 1.4f, 0.3f}, kGoldPale);
    add("pickup.superchest", b);
}

// A spring with a grip on top.
void spring() {
    ModelBuilder b;
    for (int i = 0; i < 5; ++i)
        b.Cylinder({0, -2.2f + static_cast<float>(i) * 1.0f, 0}, 1.3f, 0.35f, kSpringGreen, {0, 0, 8}, 12);
    b.Cylinder({0, 0, 0}, 0.35f, 5.5f, kSilver, {}, 8);
    b.Box({0, 3.0f, 0}, {3.2f, 0.6f, 0.6f}, kGrip);
    add("pickup.spring", b);
}

// A round bounce pad on short legs.
void boundPad() {
    ModelBuilder b;
    b.Cylinder({0, 0, 0}, 3.0f, 0.6f, kPad, {}, 20);
    b.Cylinder({0, -0.2f, 0}, 3.3f, 0.4f, kGrip, {}, 20);
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * engine::Mathf::PI / 2 + 0.4f;
        b.Box({std::cos(a) * 2.6f, -1.1f, std::sin(a) * 2.6f}, {0.5f, 1.6f, 0.5f}, kGrip);
    }
    add("pickup.bound", b);
}

} // namespace

void PickupModels::Register() {
    if (!names().empty() && engine::MeshLibrary::Find("pickup.coin")) return;
    names().clear();
    coin();
    key();
    magnet();
    shoes();
    jetpack();
    multiplier();
    superChest();
    spring();
    boundPad();
}

const std::vector<std::string>& PickupModels::Names() {
    return names();
}

namespace {
// Templates are read as scenes load, so the models exist before anything runs.
const bool g_registered = (PickupModels::Register(), true);
} // namespace
