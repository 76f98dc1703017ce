#include "engine/render/RenderSystem.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class RenderSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        rs = eng.GetSystem<RenderSystem>();
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        cam = go->AddComponent<Camera>();
        cam->farClipPlane = 500;
    }
    MeshRenderer* box(Vector3 pos, std::shared_ptr<Material> m, int layer = 0, const char* name = "box") {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->SetLayer(layer);
        go->AddComponent<MeshFilter>()->sharedMesh = Mesh::Box();
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(m));
        return r;
    }
    Engine eng;
    RenderSystem* rs = nullptr;
    Camera* cam = nullptr;
    std::shared_ptr<Material> lit = Material::Create("Lit");
    std::shared_ptr<Material> glass = Material::Create("Transparent");
};

TEST_F(RenderSystemTest, CountsDrawsTrianglesAndCameras) {
    for (int i = 0; i < 5; ++i)
        box({0, 0, 5.0f + i * 2}, lit);
    eng.Step();
    EXPECT_EQ(rs->stats().cameras, 1);
    EXPECT_EQ(rs->stats().drawCalls, 5);
    EXPECT_EQ(rs->stats().triangles, 60);
    EXPECT_TRUE(rs->headless());
    auto& dev = static_cast<HeadlessRenderDevice&>(rs->device());
    EXPECT_EQ(dev.frames, 1);
    EXPECT_EQ(dev.draws, 5);
    EXPECT_EQ(dev.triangles, 60);
}

TEST_F(RenderSystemTest, CullsByMaskDistanceFrustumAndActiveState) {
    box({0, 0, 10}, lit, 0, "visible");
    box({0, 0, 10}, lit, 8, "masked layer");
    box({0, 0, 80}, lit, 9, "beyond its layer distance");
    box({0, 0, 30}, lit, 9, "within its layer distance");
    box({0, 0, -10}, lit, 0, "behind");
    box({0, 0, 600}, lit, 0, "beyond far plane");
    box({200, 0, 10}, lit, 0, "off to the side");
    box({0, 0, 12}, lit, 0, "inactive")->gameObject()->SetActive(false);
    box({0, 0, 12}, lit, 0, "disabled")->SetEnabled(false);
    box({0, 0, 12}, nullptr, 0, "no material");
    cam->cullingMask = ~(1u << 8);
    cam->layerCullDistances[9] = 50;
    eng.Step();
    std::vector<std::string> drawn;
    for (auto& d : rs->lastPasses().at(0).items)
        drawn.push_back(d.renderer->gameObject()->name());
    EXPECT_EQ(drawn, (std::vector<std::string>{"visible", "within its layer distance"}));
}

TEST_F(RenderSystemTest, OpaqueFrontToBackThenTransparentBackToFrontByQueue) {
    box({0, 0, 30}, lit, 0, "far opaque");
    box({0, 0, 10}, lit, 0, "near opaque");
    box({0.5f, 0, 12}, glass, 0, "near glass");
    box({-0.5f, 0, 40}, glass, 0, "far glass");
    auto late = Material::Create("Transparent");
    late->SetRenderQueue(3100);
    box({0, 1, 8}, late, 0, "late glass");
    auto sky = Material::Create("Sky");
    box({0, 0, 100}, sky, 0, "sky");
    eng.Step();
    std::vector<std::string> order;
    for (auto& d : rs->lastPasses().at(0).items)
        order.push_back(d.renderer->gameObject()->name());
    EXPECT_EQ(order,
              (std::vector<std::string>{"sky", "near opaque", "far opaque", "far glass", "near glass", "late glass"}));
}

TEST_F(RenderSystemTest, CamerasDrawByDepthWithTheirLightingAndLayersInterleave) {
    auto* uiGo = GameObject::Create("ui cam");
    auto* ui = uiGo->AddComponent<Camera>();
    ui->depth = 10;
    ui->clearFlags = CameraClearFlags::Depth;
    ui->cullingMask = 1u << 5;
    cam->depth = -1;
    cam->cullingMask = ~(1u << 5);
    box({0, 0, 10}, lit);
    box({0, 0, 10}, lit, 5);
    auto* sun = GameObject::Create("sun");
    sun->transform()->SetRotation(Quaternion::Euler(50, 0, 0));
    sun->AddComponent<Light>()->intensity = 0.5f;
    auto& under = rs->GetSpriteBatch("under", 0);
    auto& over = rs->GetSpriteBatch("over", 100);
    under.AddRect({0, 0, 10, 10}, Color::white());
    over.AddRect({0, 0, 10, 10}, Color::white());
    over.AddRect({5, 5, 10, 10}, Color::red());
    eng.Step();
    ASSERT_EQ(rs->lastPasses().size(), 2u);
    EXPECT_EQ(rs->lastPasses()[0].camera, cam);
    EXPECT_EQ(rs->lastPasses()[1].camera, ui);
    EXPECT_EQ(rs->lastPasses()[0].items.size(), 1u);
    EXPECT_EQ(rs->lastPasses()[1].items.size(), 1u);
    const LightingState& l = rs->lastPasses()[0].lighting;
    EXPECT_TRUE(l.hasLight);
    EXPECT_NEAR(l.direction.y, -std::sin(50 * Mathf::Deg2Rad), 1e-4f);
    EXPECT_NEAR(l.color.r, 0.5f, 1e-4f);
    EXPECT_EQ(rs->stats().spriteQuads, 3);
    EXPECT_EQ(rs->stats().spriteBatches, 2);
    auto& dev = static_cast<HeadlessRenderDevice&>(rs->device());
    EXPECT_EQ(dev.spriteLayers, 2);
    // Layers empty themselves after drawing unless told to keep their quads.
    EXPECT_EQ(under.quadCount(), 0u);
    over.autoClear = false;
    over.AddRect({0, 0, 1, 1}, Color::white());
    eng.Step();
    eng.Step();
    EXPECT_EQ(over.quadCount(), 1u);
}

TEST_F(RenderSystemTest, SpriteBatchSortsByOrderAndMergesDrawCalls) {
    SpriteBatch b("b", 0);
    auto tex = std::make_shared<Texture2D>(4, 4);
    Rect clip{0, 0, 50, 50};
    b.AddRect({0, 0, 10, 10}, Color::red(), tex, {0, 0, 1, 1}, 2);
    b.AddRect({0, 0, 10, 10}, Color::green(), nullptr, {0, 0, 1, 1}, 1, &clip);
    b.AddRect({0, 0, 10, 10}, Color::blue(), tex, {0, 0, 1, 1}, 2);
    const auto& built = b.Build();
    ASSERT_EQ(built.batches.size(), 2u);
    EXPECT_EQ(built.batches[0].quadCount, 1u);
    EXPECT_EQ(built.batches[1].texture, tex);
    EXPECT_EQ(built.batches[1].quadCount, 2u);
    EXPECT_EQ(built.vertices[0].color, Color::green());
    EXPECT_EQ(built.vertices[4].color, Color::red());
    EXPECT_EQ(built.vertices[8].color, Color::blue());
    EXPECT_EQ(built.clips[0], (Vector4{0, 0, 50, 50}));
    EXPECT_EQ(built.vertices[0].position, (Vector2{0, 0}));
    EXPECT_EQ(built.vertices[2].position, (Vector2{10, 10}));

    // Raw pointers to shared assets keep them; the batch holds its own handle.
    SpriteBatch raw("raw", 0);
    auto page = std::make_shared<Texture2D>(8, 8);
    SpriteVertex quads[8];
    raw.AddQuads(quads, 2, page.get(), 0);
    Texture2D* weak = page.get();
    page.reset();
    const auto& r = raw.Build();
    ASSERT_EQ(r.batches.size(), 1u);
    EXPECT_EQ(r.batches[0].texture.get(), weak);
    EXPECT_EQ(r.batches[0].quadCount, 2u);
}

TEST_F(RenderSystemTest, VisibilityEventsFollowTheCameras) {
    auto* r = box({0, 0, 10}, lit);
    std::vector<bool> seen;
    auto sub = r->visibilityChanged.Subscribe([&](bool v) { seen.push_back(v); });
    eng.Step();
    EXPECT_TRUE(r->isVisible());
    eng.Step();
    r->transform()->SetPosition({0, 0, -20});
    eng.Step();
    EXPECT_FALSE(r->isVisible());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(RenderSystemTest, TemplatesNameMeshesAndMaterials) {
    MaterialLibrary::Register("trainRed", Material::Create("Lit", Color::red()));
    Template t(nlohmann::json::parse(R"({
        "name": "train", "position": [0, 0, 20],
        "components": [
            {"type": "MeshFilter", "mesh": "roundedbox"},
            {"type": "MeshRenderer", "material": "trainRed"}
        ],
        "children": [{"name": "wheel", "components": [
            {"type": "MeshFilter", "mesh": "cylinder"},
            {"type": "MeshRenderer", "materials": [{"shader": "Unlit", "color": [0.1, 0.1, 0.1]}]}]}]
    })"),
               "inline");
    int errors = Log::ErrorCount();
    GameObject* go = Instantiate(t);
    ASSERT_TRUE(go);
    EXPECT_EQ(Log::ErrorCount(), errors);
    EXPECT_EQ(go->GetComponent<MeshFilter>()->sharedMesh, MeshLibrary::Find("roundedbox"));
    EXPECT_EQ(go->GetComponent<MeshRenderer>()->sharedMaterial()->color(), Color::red());
    eng.Step();
    EXPECT_EQ(rs->stats().drawCalls, 2);
    // A copy of the live object shares meshes and materials.
    GameObject* copy = Instantiate(go);
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterial(), go->GetComponent<MeshRenderer>()->sharedMaterial());
    auto* wheel = copy->transform()->Find("wheel")->GetComponent<MeshRenderer>();
    EXPECT_EQ(wheel->sharedMaterial(), go->transform()->Find("wheel")->GetComponent<MeshRenderer>()->sharedMaterial());
    MaterialLibrary::Clear();
}

// Stands for a device that draws: it is handed the sorted lists during the frame.
class ListingDevice : public RenderDevice {
public:
    const char* name() const override { return "listing"; }
    void BeginFrame(int, int) override { passes.clear(); }
    void DrawCamera(const CameraPass& pass) override {
        std::vector<std::string> items;
        for (const DrawItem& d : pass.items)
            items.push_back(d.renderer->gameObject()->name() + "#" + std::to_string(d.submesh));
        passes.push_back(items);
    }
    void DrawSprites(SpriteBatch&) override {}
    void EndFrame() override {}
    std::vector<std::vector<std::string>> passes;
};

std::vector<std::vector<std::string>> listed(const RenderSystem& rs) {
    std::vector<std::vector<std::string>> out;
    for (const CameraPass& p : rs.lastPasses()) {
        out.emplace_back();
        for (const DrawItem& d : p.items)
            out.back().push_back(d.renderer->gameObject()->name() + "#" + std::to_string(d.submesh));
    }
    return out;
}

// The counting renderer makes no lists during the frame; what it counts and the lists made when asked must be
// what a drawing device is given.
TEST_F(RenderSystemTest, CountingRendererAgreesWithADrawingDevice) {
    auto three = std::make_shared<Mesh>(*Mesh::Box());
    three->SetSubMeshCount(4);
    three->SetTriangles({0, 1, 2, 2, 1, 3}, 1);
    three->SetTriangles({4, 5, 6}, 3);
    // Submesh 2 is empty; the short list lends its last material (none) to submesh 3.
    box({0, 0, 12}, lit, 0, "parts")->SetSharedMaterials({lit, glass, nullptr});
    box({0.5f, 0, 20}, glass, 0, "glass");
    box({0, 0, 9}, lit, 0, "near");
    box({0, 0, -9}, lit, 0, "behind");
    rs->GetSpriteBatch("hud", 50).AddRect({0, 0, 4, 4}, Color::white());
    rs->FindSpriteBatch("hud")->autoClear = false;
    GameObject::Find("parts")->GetComponent<MeshFilter>()->sharedMesh = three;

    eng.Step();
    const RenderStats counted = rs->stats();
    auto& dev = static_cast<HeadlessRenderDevice&>(rs->device());
    EXPECT_EQ(dev.draws, counted.drawCalls);
    EXPECT_EQ(dev.triangles, counted.triangles);
    const auto lazily = listed(*rs);

    auto device = std::make_unique<ListingDevice>();
    ListingDevice* listing = device.get();
    rs->SetDevice(std::move(device));
    eng.Step();
    EXPECT_FALSE(rs->headless());
    EXPECT_EQ(listing->passes, lazily);
    EXPECT_EQ(listed(*rs), lazily);
    EXPECT_EQ(rs->stats().drawCalls, counted.drawCalls);
    EXPECT_EQ(rs->stats().triangles, counted.triangles);
    EXPECT_EQ(rs->stats().culled, counted.culled);
    EXPECT_EQ(rs->stats().spriteQuads, counted.spriteQuads);
    EXPECT_EQ(lazily, (std::vector<std::vector<std::string>>{{"near#0", "parts#0", "glass#0", "parts#1"}}));
    EXPECT_EQ(counted.triangles, 12 + 2 + 12 + 12);
}

TEST_F(RenderSystemTest, ListsAskedForAfterARendererWentLeaveItOut) {
    box({0, 0, 10}, lit, 0, "stays");
    MeshRenderer* gone = box({0, 0, 12}, lit, 0, "goes");
    eng.Step();
    EXPECT_EQ(rs->stats().drawCalls, 2);
    DestroyImmediate(gone->gameObject());
    EXPECT_EQ(listed(*rs), (std::vector<std::vector<std::string>>{{"stays#0"}}));
}

TEST_F(RenderSystemTest, HeadlessScreenshotOnlyLogs) {
    Log::SetConsole(false);
    int warnings = Log::WarningCount();
    rs->RequestScreenshot("/tmp/never-written.png");
    eng.Step();
    Log::SetConsole(true);
    EXPECT_FALSE(rs->screenshotPending());
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
    EXPECT_TRUE(rs->lastScreenshot().empty());
}

} // namespace
