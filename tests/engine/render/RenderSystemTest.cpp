/*
 * Steps a whole engine one frame at a time and checks what its render system draws, culls and
 * counts. The fixture supplies an engine, a main camera and a helper that puts mesh boxes in front
 * of it; a test arranges boxes, calls Step and then reads the stats, the pass lists or the
 * visibility of renderers. Without a replacement device the system runs headless and works its
 * results out when they are read, so the moment of a read matters as much as the moment of a Step.
 * Recording devices installed through SetDevice capture the lists handed over during a frame, to
 * be compared with the ones made on request. Later tests cover callbacks and devices that enable
 * or disable renderers in mid-frame, and the order of the list of enabled renderers.
 */
#include "engine/render/RenderSystem.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

using namespace engine;

namespace {

// The engine is declared first, so it exists before the materials are created and is destroyed
// after these handles are released. The system and camera pointers are borrowed and need no
// cleanup here.
class RenderSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        rs = eng.GetSystem<RenderSystem>();
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        cam = go->AddComponent<Camera>();
        // Distances in the tests count on this limit: a box at 600 lies beyond it, while the sky
        // box at 100 lies well inside.
        cam->farClipPlane = 500;
    }
    // Makes a complete drawable object and returns its renderer as a borrowed pointer. A null
    // material is accepted, which gives a renderer that is enabled and in view but draws nothing.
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
    // The boxes stand at z = 5, 7, 9, 11 and 13, all in view, so nothing is lost to culling.
    for (int i = 0; i < 5; ++i)
        box({0, 0, 5.0f + i * 2}, lit);
    eng.Step();
    EXPECT_EQ(rs->stats().cameras, 1);
    EXPECT_EQ(rs->stats().drawCalls, 5);
    // A box has 12 triangles, two for each of its six faces: 5 * 12 = 60.
    EXPECT_EQ(rs->stats().triangles, 60);
    EXPECT_TRUE(rs->headless());
    // The cast holds because no test code has replaced the device, which headless() confirms just
    // above.
    auto& dev = static_cast<HeadlessRenderDevice&>(rs->device());
    EXPECT_EQ(dev.frames, 1);
    EXPECT_EQ(dev.draws, 5);
    EXPECT_EQ(dev.triangles, 60);
}

TEST_F(RenderSystemTest, CullsByMaskDistanceFrustumAndActiveState) {
    // Two boxes should survive. The others are each set up to fail for one reason, so a missing
    // check shows up by name in the drawn list.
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
    // Clears bit 8 alone, so layers 0 and 9 still pass the mask.
    cam->cullingMask = ~(1u << 8);
    // Layer 9 gets a shorter reach than the far plane of 500: its box at 80 is dropped and its box
    // at 30 stays.
    cam->layerCullDistances[9] = 50;
    eng.Step();
    std::vector<std::string> drawn;
    // at(0) throws when there is no pass, which fails the test instead of reading past the end.
    for (auto& d : rs->lastPasses().at(0).items)
        drawn.push_back(d.renderer->gameObject()->name());
    // Both survivors are opaque, so they come nearest first: z = 10, then z = 30.
    EXPECT_EQ(drawn, (std::vector<std::string>{"visible", "within its layer distance"}));
}

TEST_F(RenderSystemTest, OpaqueFrontToBackThenTransparentBackToFrontByQueue) {
    // The far box is created before the near one, so plain creation order cannot give the expected
    // list.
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
    // The sky leads although it is farthest away at 100, so distance does not decide across kinds
    // of material. The opaque boxes follow at 10 and 30, then the transparent ones at 40, 12 and
    // 8.
    EXPECT_EQ(order,
              (std::vector<std::string>{"sky", "near opaque", "far opaque", "far glass", "near glass", "late glass"}));
}

TEST_F(RenderSystemTest, CamerasDrawByDepthWithTheirLightingAndLayersInterleave) {
    auto* uiGo = GameObject::Create("ui cam");
    auto* ui = uiGo->AddComponent<Camera>();
    ui->depth = 10;
    ui->clearFlags = CameraClearFlags::Depth;
    // The two masks complement each other: this camera takes layer 5 alone and the main camera
    // takes all the rest, so each box lands in exactly one pass.
    ui->cullingMask = 1u << 5;
    // Lower depth draws first, so the main camera at -1 precedes the other at 10.
    cam->depth = -1;
    cam->cullingMask = ~(1u << 5);
    box({0, 0, 10}, lit);
    box({0, 0, 10}, lit, 5);
    auto* sun = GameObject::Create("sun");
    // A pitch of 50 degrees tips the light downwards, so its direction has y = -sin(50°), about
    // -0.766.
    sun->transform()->SetRotation(Quaternion::Euler(50, 0, 0));
    sun->AddComponent<Light>()->intensity = 0.5f;
    // These references are used again after Step, so a batch has to keep its address from frame to
    // frame.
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
    // The light's intensity is already multiplied into the colour the pass carries: 1 * 0.5 = 0.5.
    EXPECT_NEAR(l.color.r, 0.5f, 1e-4f);
    // One quad below and two above make 3. The two above share the same state and merge, which
    // leaves one batch per layer.
    EXPECT_EQ(rs->stats().spriteQuads, 3);
    EXPECT_EQ(rs->stats().spriteBatches, 2);
    auto& dev = static_cast<HeadlessRenderDevice&>(rs->device());
    EXPECT_EQ(dev.spriteLayers, 2);
    // Layers empty themselves after drawing unless told to keep their quads.
    EXPECT_EQ(under.quadCount(), 0u);
    // The first frame has already emptied this batch. With clearing off, the single new quad must
    // be neither dropped nor doubled by two more frames.
    over.autoClear = false;
    over.AddRect({0, 0, 1, 1}, Color::white());
    eng.Step();
    eng.Step();
    EXPECT_EQ(over.quadCount(), 1u);
}

TEST_F(RenderSystemTest, SpriteBatchSortsByOrderAndMergesDrawCalls) {
    // This batch is built directly, without the render system or a frame.
    SpriteBatch b("b", 0);
    auto tex = std::make_shared<Texture2D>(4, 4);
    Rect clip{0, 0, 50, 50};
    // The last number is the sort order. The quads arrive as 2, 1, 2 and come out as green, red,
    // blue: the lower order goes first and equal orders keep the sequence in which they were
    // added. Red and blue then sit side by side with the same texture and no clip, so they merge
    // into one batch of two.
    b.AddRect({0, 0, 10, 10}, Color::red(), tex, {0, 0, 1, 1}, 2);
    b.AddRect({0, 0, 10, 10}, Color::green(), nullptr, {0, 0, 1, 1}, 1, &clip);
    b.AddRect({0, 0, 10, 10}, Color::blue(), tex, {0, 0, 1, 1}, 2);
    const auto& built = b.Build();
    ASSERT_EQ(built.batches.size(), 2u);
    EXPECT_EQ(built.batches[0].quadCount, 1u);
    EXPECT_EQ(built.batches[1].texture, tex);
    EXPECT_EQ(built.batches[1].quadCount, 2u);
    // A quad takes four vertices, so indices 0, 4 and 8 are the first corners of the three sorted
    // quads.
    EXPECT_EQ(built.vertices[0].color, Color::green());
    EXPECT_EQ(built.vertices[4].color, Color::red());
    EXPECT_EQ(built.vertices[8].color, Color::blue());
    EXPECT_EQ(built.clips[0], (Vector4{0, 0, 50, 50}));
    EXPECT_EQ(built.vertices[0].position, (Vector2{0, 0}));
    // Vertices 0 and 2 are opposite corners of the 10 by 10 rectangle.
    EXPECT_EQ(built.vertices[2].position, (Vector2{10, 10}));

    // Raw pointers to shared assets keep them; the batch holds its own handle.
    SpriteBatch raw("raw", 0);
    auto page = std::make_shared<Texture2D>(8, 8);
    // Eight vertices make the two quads passed below.
    SpriteVertex quads[8];
    raw.AddQuads(quads, 2, page.get(), 0);
    // Kept for comparing addresses after the test's own handle is gone; it is not dereferenced.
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
    // The returned object keeps the subscription alive, so it has to stay in scope. The callback
    // writes to the vector by reference, and the vector, declared earlier, outlives it.
    auto sub = r->visibilityChanged.Subscribe([&](bool v) { seen.push_back(v); });
    eng.Step();
    EXPECT_TRUE(r->isVisible());
    eng.Step();
    r->transform()->SetPosition({0, 0, -20});
    eng.Step();
    EXPECT_FALSE(r->isVisible());
    // Three frames give two events: the second frame changes nothing and so reports nothing.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(RenderSystemTest, TemplatesNameMeshesAndMaterials) {
    // Registered before the template is instantiated, because the template refers to this material
    // by name.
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
    // The error count runs on across tests, so it is compared with its value from before instead
    // of with zero.
    int errors = Log::ErrorCount();
    GameObject* go = Instantiate(t);
    ASSERT_TRUE(go);
    EXPECT_EQ(Log::ErrorCount(), errors);
    EXPECT_EQ(go->GetComponent<MeshFilter>()->sharedMesh, MeshLibrary::Find("roundedbox"));
    EXPECT_EQ(go->GetComponent<MeshRenderer>()->sharedMaterial()->color(), Color::red());
    eng.Step();
    // One draw for the body and one for its child, which sits at the parent's place 20 units
    // ahead.
    EXPECT_EQ(rs->stats().drawCalls, 2);
    // A copy of the live object shares meshes and materials.
    GameObject* copy = Instantiate(go);
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterial(), go->GetComponent<MeshRenderer>()->sharedMaterial());
    auto* wheel = copy->transform()->Find("wheel")->GetComponent<MeshRenderer>();
    // The wheel's material was described inline and has no library name, so an equal pointer means
    // the copy took the handle from the live object.
    EXPECT_EQ(wheel->sharedMaterial(), go->transform()->Find("wheel")->GetComponent<MeshRenderer>()->sharedMaterial());
    // The library is reached through static calls and outlives this fixture, so the registered
    // name would otherwise carry over into later tests.
    MaterialLibrary::Clear();
}

// Stands for a device that draws: it is handed the sorted lists during the frame.
class ListingDevice : public RenderDevice {
public:
    const char* name() const override { return "listing"; }
    // Clearing here means the lists describe the latest frame alone.
    void BeginFrame(int, int) override { passes.clear(); }
    // Stores names as text instead of keeping the draw items, so the record stays readable after
    // renderers have been destroyed.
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

// Writes passes in the same "name#submesh" form as the recording device, so the two can be
// compared directly. A pass without items still yields an empty inner list, which keeps the camera
// positions aligned.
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
    // Works on a copy, so the new submeshes do not show up in other boxes. Submesh 0 keeps the
    // box's 12 triangles, submesh 1 gets two and submesh 3 gets one.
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
    // The same quad must still be there in the second frame, or the sprite counts of the two
    // devices could not match.
    rs->FindSpriteBatch("hud")->autoClear = false;
    GameObject::Find("parts")->GetComponent<MeshFilter>()->sharedMesh = three;

    eng.Step();
    // Copied by value, since the next frame brings new numbers.
    const RenderStats counted = rs->stats();
    auto& dev = static_cast<HeadlessRenderDevice&>(rs->device());
    EXPECT_EQ(dev.draws, counted.drawCalls);
    EXPECT_EQ(dev.triangles, counted.triangles);
    const auto lazily = listed(*rs);

    auto device = std::make_unique<ListingDevice>();
    // Ownership moves to the render system on the next line; this pointer stays usable as long as
    // that device remains installed.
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
    // Opaque parts come nearest first (9, then 12), then the transparent ones farthest first (20,
    // then 12). One object can thus appear in both groups, once per submesh. Submesh 2 has nothing
    // to draw and submesh 3 has no material, so neither is listed.
    EXPECT_EQ(lazily, (std::vector<std::vector<std::string>>{{"near#0", "parts#0", "glass#0", "parts#1"}}));
    // In drawing order of no importance: 12 for the near box, 2 for the transparent part, 12 for
    // the opaque part and 12 for the glass box.
    EXPECT_EQ(counted.triangles, 12 + 2 + 12 + 12);
}

TEST_F(RenderSystemTest, ListsAskedForAfterARendererWentLeaveItOut) {
    box({0, 0, 10}, lit, 0, "stays");
    MeshRenderer* gone = box({0, 0, 12}, lit, 0, "goes");
    eng.Step();
    // Reading the stats settles the culling while both boxes exist. The lists are asked for after
    // one is destroyed, so they must not reach for the renderer that is gone.
    EXPECT_EQ(rs->stats().drawCalls, 2);
    DestroyImmediate(gone->gameObject());
    EXPECT_EQ(listed(*rs), (std::vector<std::vector<std::string>>{{"stays#0"}}));
}

// The world bounds are remembered between frames; whatever moves or reshapes what is drawn must still reach
// the culling on the next frame.
TEST_F(RenderSystemTest, CullingSeesEveryChangeToWhatIsDrawn) {
    // A case changes a renderer that has just been seen and says whether the next frame should
    // still show it.
    struct Case {
        const char* name;
        std::function<void(MeshRenderer*)> change;
        bool visibleAfter;
    };
    const std::vector<Case> cases = {
        {"unchanged", [](MeshRenderer*) {}, true},
        {"moved behind the camera",
         [](MeshRenderer* r) {
             r->transform()->SetPosition({0, 0, -20});
         },
         false},
        {"parent moved behind the camera",
         [](MeshRenderer* r) {
             r->transform()->parent()->SetPosition({0, 0, -40});
         },
         false},
        {"mesh swapped for one far to the side",
         [](MeshRenderer* r) {
             auto aside = std::make_shared<Mesh>(*Mesh::Box());
             for (Vector3& v : aside->vertices)
                 v.x += 300;
             // The vertices were edited directly, so the mesh's bounds have to be worked out again
             // before the culling can notice the shift.
             aside->RecalculateBounds();
             r->GetComponent<MeshFilter>()->sharedMesh = aside;
         },
         false},
        {"shared mesh's vertices moved in place",
         [](MeshRenderer* r) {
             Mesh& m = *r->GetComponent<MeshFilter>()->sharedMesh;
             for (Vector3& v : m.vertices)
                 v.y += 300;
             m.RecalculateBounds();
         },
         false},
        {"mesh emptied", [](MeshRenderer* r) { r->GetComponent<MeshFilter>()->sharedMesh->vertices.clear(); }, false},
        {"mesh filter removed", [](MeshRenderer* r) { DestroyImmediate(r->GetComponent<MeshFilter>()); }, false},
        {"moved to a layer the camera leaves out", [](MeshRenderer* r) { r->gameObject()->SetLayer(8); }, false},
    };
    cam->cullingMask = ~(1u << 8);
    for (const Case& c : cases) {
        auto* parent = GameObject::Create("parent");
        parent->transform()->SetPosition({0, 0, 10});
        MeshRenderer* r = box({0, 0, 10}, lit, 0, c.name);
        // A private mesh per case keeps in-place edits, such as clearing the vertices, from
        // spoiling the cases that follow.
        r->GetComponent<MeshFilter>()->sharedMesh = std::make_shared<Mesh>(*Mesh::Box());
        r->transform()->SetParent(parent->transform());
        eng.Step();
        // Reading visibility here makes the culling run once before the change, so there are
        // remembered bounds that could go stale.
        ASSERT_TRUE(r->isVisible()) << c.name;
        c.change(r);
        eng.Step();
        EXPECT_EQ(r->isVisible(), c.visibleAfter) << c.name;
        EXPECT_EQ(rs->stats().drawCalls, c.visibleAfter ? 1 : 0) << c.name;
        // Destroying the parent takes the box with it, so the next case starts with an empty view
        // and its draw count can be exactly 1 or 0.
        DestroyImmediate(parent);
    }
}

// Boxes (one unit wide) just inside and just outside each side of the view, more than fit one step of the
// frustum test.
TEST_F(RenderSystemTest, EverySideOfTheViewCullsJustOutsideIt) {
    cam->nearClipPlane = 1;
    cam->farClipPlane = 100;
    // Half the view's width and height at 20 units.
    const float halfH = 20 * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad), halfW = halfH * cam->aspect();
    struct Case {
        const char* name;
        Vector3 position;
        bool drawn;
    };
    // A box reaches 0.5 from its centre. At the near plane of 1, a centre at 0.6 reaches 1.1 and
    // is in, while 0.4 reaches 0.9 and is out; at the far plane of 100, 100.4 starts at 99.9 and
    // 100.6 at 100.1. The side boxes need a gap of 0.9 instead of just over 0.5, because the view
    // is wider at the box's back face, at z = 20.5.
    const std::vector<Case> cases = {
        {"left in", {-halfW, 0, 20}, true},   {"left out", {-halfW - 0.9f, 0, 20}, false},
        {"right in", {halfW, 0, 20}, true},   {"right out", {halfW + 0.9f, 0, 20}, false},
        {"bottom in", {0, -halfH, 20}, true}, {"bottom out", {0, -halfH - 0.9f, 20}, false},
        {"top in", {0, halfH, 20}, true},     {"top out", {0, halfH + 0.9f, 20}, false},
        {"near in", {0, 0, 0.6f}, true},      {"near out", {0, 0, 0.4f}, false},
        {"far in", {0, 0, 100.4f}, true},     {"far out", {0, 0, 100.6f}, false},
        {"centre", {0, 0, 50}, true},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        box(c.position, lit, 0, c.name);
        if (c.drawn) expected.push_back(c.name);
    }
    eng.Step();
    std::vector<std::string> drawn;
    for (auto& d : rs->lastPasses().at(0).items)
        drawn.push_back(d.renderer->gameObject()->name());
    // The pass lists boxes in drawing order, so both sides are sorted to compare membership alone.
    std::sort(drawn.begin(), drawn.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(rs->stats().culled, 6);
}

// A second camera looking the other way on its own layer: each renderer is tested by the cameras that take its
// layer, and is visible while any of them sees it.
TEST_F(RenderSystemTest, EachCameraCullsTheLayersItTakes) {
    auto* backGo = GameObject::Create("back cam");
    // A half turn about the vertical axis makes this camera look along negative z.
    backGo->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
    auto* back = backGo->AddComponent<Camera>();
    back->depth = 5;
    back->cullingMask = 1u << 3;
    cam->cullingMask = 1u << 0;
    MeshRenderer* ahead = box({0, 0, 10}, lit, 0, "ahead, front layer");
    MeshRenderer* behind = box({0, 0, -10}, lit, 0, "behind, front layer");
    MeshRenderer* backAhead = box({0, 0, 10}, lit, 3, "ahead, back layer");
    MeshRenderer* backBehind = box({0, 0, -10}, lit, 3, "behind, back layer");
    MeshRenderer* neither = box({0, 0, 10}, lit, 7, "no camera's layer");
    eng.Step();
    EXPECT_TRUE(ahead->isVisible());
    EXPECT_FALSE(behind->isVisible());
    EXPECT_FALSE(backAhead->isVisible());
    EXPECT_TRUE(backBehind->isVisible());
    EXPECT_FALSE(neither->isVisible());
    EXPECT_EQ(listed(*rs), (std::vector<std::vector<std::string>>{{"ahead, front layer#0"}, {"behind, back layer#0"}}));
    // A renderer counts as culled when a camera that takes its layer rejects it. That gives one
    // per camera here; the box on layer 7 is tested by neither and is not counted.
    EXPECT_EQ(rs->stats().culled, 2);
    // Moving to the other camera's layer hands the renderer to that camera.
    backAhead->gameObject()->SetLayer(0);
    eng.Step();
    EXPECT_TRUE(backAhead->isVisible());
    EXPECT_EQ(rs->stats().drawCalls, 3);
}

// A visibility callback may enable or disable renderers. The renderers listed when the frame ended get their
// visibility that frame; one enabled by a callback gets it on the next frame.
TEST_F(RenderSystemTest, VisibilityCallbacksThatChangeTheRenderersListAreSafe) {
    MeshRenderer* first = box({0, 0, 10}, lit, 0, "first");
    MeshRenderer* second = box({0, 0, 12}, lit, 0, "second");
    MeshRenderer* late = box({0, 0, 14}, lit, 0, "late");
    late->SetEnabled(false);
    std::vector<std::string> events;
    // Returns the subscription, which the caller must hold for events to keep arriving.
    auto note = [&](MeshRenderer* r) {
        return r->visibilityChanged.Subscribe(
            [&events, r](bool v) { events.push_back(r->gameObject()->name() + (v ? " seen" : " unseen")); });
    };
    auto s1 = note(first), s2 = note(second), s3 = note(late);
    // Enabling grows the list (it may move in memory) while the frame goes through it.
    std::vector<MeshRenderer*> extra;
    auto grow = first->visibilityChanged.Subscribe([&](bool v) {
        // Reacts to the first box coming into view and ignores its later disappearance, so the
        // extra boxes are added once.
        if (!v) return;
        late->SetEnabled(true);
        for (int i = 0; i < 64; ++i)
            extra.push_back(box({0, 0, 20.0f + i}, lit, 0, "extra"));
    });
    eng.Step();
    // The late box is enabled during this frame and lies in view, yet it has no event until the
    // next one.
    EXPECT_EQ(events, (std::vector<std::string>{"first seen", "second seen"}));
    EXPECT_FALSE(late->isVisible());
    EXPECT_FALSE(extra.front()->isVisible());
    eng.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"first seen", "second seen", "late seen"}));
    EXPECT_TRUE(extra.back()->isVisible());
    // Disabling from a callback: the disabled one goes unseen and is not made visible again.
    auto shrink = second->visibilityChanged.Subscribe([&](bool v) {
        if (!v) first->SetEnabled(false);
    });
    // Only the second box moves away. The first still stands in view at z = 10, so its "unseen"
    // event can come from nothing but being disabled by the callback.
    second->transform()->SetPosition({0, 0, -20});
    eng.Step();
    EXPECT_FALSE(second->isVisible());
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(events.back(), "first unseen");
}

// Stands for a device whose drawing enables or disables renderers between two cameras.
class MeddlingDevice : public ListingDevice {
public:
    void DrawCamera(const CameraPass& pass) override {
        ListingDevice::DrawCamera(pass);
        // The base class has just recorded the pass, so a size of 1 means the first camera is
        // done. The first list therefore shows the state before the change. An unset callback is
        // skipped.
        if (passes.size() == 1 && afterFirst) afterFirst();
    }
    std::function<void()> afterFirst;
};

TEST_F(RenderSystemTest, RenderersThatComeOrGoBetweenCamerasAreCulledByTheRest) {
    auto* second = GameObject::Create("second cam")->AddComponent<Camera>();
    second->depth = 1;
    MeshRenderer* stays = box({0, 0, 10}, lit, 0, "stays");
    MeshRenderer* goes = box({0, 0, 11}, lit, 0, "goes");
    MeshRenderer* comes = box({0, 0, 12}, lit, 0, "comes");
    MeshRenderer* comesBehind = box({0, 0, -12}, lit, 0, "comes behind");
    comes->SetEnabled(false);
    comesBehind->SetEnabled(false);
    auto device = std::make_unique<MeddlingDevice>();
    MeddlingDevice* meddling = device.get();
    // Captures the local pointers by reference, so it may run only while this test's variables
    // exist, as it does in the Step below.
    meddling->afterFirst = [&] {
        goes->SetEnabled(false);
        comes->SetEnabled(true);
        comesBehind->SetEnabled(true);
    };
    rs->SetDevice(std::move(device));
    eng.Step();
    EXPECT_EQ(meddling->passes, (std::vector<std::vector<std::string>>{{"stays#0", "goes#0"}, {"stays#0", "comes#0"}}));
    EXPECT_TRUE(stays->isVisible());
    // Drawn by the first camera, but disabled before the frame ended, so it does not end up
    // visible.
    EXPECT_FALSE(goes->isVisible());
    EXPECT_TRUE(comes->isVisible());
    EXPECT_FALSE(comesBehind->isVisible());
    // Two draws per camera, 2 + 2 = 4. The one culled renderer is the box behind, which was
    // enabled in time for the second camera alone.
    EXPECT_EQ(rs->stats().drawCalls, 4);
    EXPECT_EQ(rs->stats().culled, 1);
}

// A box that counts how often the culling asks for its bounds.
class CountedRenderer : public MeshRenderer {
public:
    bool worldBounds(Bounds& out) const override {
        ++asked;
        return MeshRenderer::worldBounds(out);
    }
    // Mutable because the bounds query that raises it is const.
    mutable int asked = 0;
};

// Headless, nothing reads the culling unless asked: a frame culls when its counts, passes or visibility are read,
// and every frame while someone watches visibility changes.
TEST_F(RenderSystemTest, CountingRendererCullsOnlyWhenItsResultIsRead) {
    auto* go = GameObject::Create("counted");
    go->transform()->SetPosition({0, 0, 10});
    go->AddComponent<MeshFilter>()->sharedMesh = Mesh::Box();
    // Built by hand because the fixture's helper would add a plain renderer that does not count.
    auto* r = go->AddComponent<CountedRenderer>();
    r->SetSharedMaterial(lit);
    for (int i = 0; i < 3; ++i)
        eng.Step();
    EXPECT_EQ(r->asked, 0);
    EXPECT_EQ(rs->stats().drawCalls, 1);
    const int once = r->asked;
    // Any positive number will do: the test fixes when the bounds are asked for, not how many
    // times one culling asks.
    EXPECT_GT(once, 0);
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(rs->lastPasses().at(0).items.size(), 1u);
    EXPECT_EQ(r->asked, once) << "a frame culls once however often it is read";
    eng.Step();
    go->transform()->SetPosition({0, 0, -10});
    EXPECT_FALSE(r->isVisible()) << "read after the frame, the frame sees the renderer where it is now";

    std::vector<bool> changes;
    {
        // The box starts behind the camera and was last read as unseen, so frame 0 reports
        // nothing. It then moves to z = 10 and frame 1 reports true, then back to -10 and frame 2
        // reports false.
        auto watch = r->visibilityChanged.Subscribe([&](bool v) { changes.push_back(v); });
        int before = r->asked;
        for (int i = 0; i < 3; ++i) {
            eng.Step();
            EXPECT_GT(r->asked, before) << "frame " << i;
            before = r->asked;
            go->transform()->SetPosition({0, 0, i % 2 ? -10.0f : 10.0f});
        }
    }
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    // The subscription ended with the block above, so the next frame must go back to asking for
    // nothing.
    const int unwatched = r->asked;
    eng.Step();
    EXPECT_EQ(r->asked, unwatched);
}

// Renderers leave the list of enabled ones without moving the rest; read at any time it holds those enabled, in the
// order of their enabling, as if each had been taken out at once.
TEST_F(RenderSystemTest, TheEnabledListKeepsTheOrderOfEnablingThroughAnyComingAndGoing) {
    std::vector<MeshRenderer*> all;
    for (int i = 0; i < 12; ++i)
        all.push_back(box({0, 0, 5.0f + i}, lit));
    // A simple model of the list, changed in step with the real one: disabling erases an entry,
    // enabling appends it at the end.
    std::vector<const Renderer*> model(Renderer::enabledRenderers().begin(), Renderer::enabledRenderers().end());
    // A fixed seed repeats the same sequence of steps on every run, so a failing step number can
    // be reproduced.
    std::mt19937 rng(5);
    for (int step = 0; step < 400; ++step) {
        const size_t i = rng() % all.size();
        MeshRenderer* r = all[i];
        // About half the steps toggle a renderer, one in 32 destroys and replaces one, and a
        // quarter compare. The list is thus read after runs of changes of varying length, not
        // after each change.
        switch (rng() % 4) {
        case 0:
        case 1:
            if (r->enabled()) {
                r->SetEnabled(false);
                std::erase(model, r);
            } else {
                r->SetEnabled(true);
                model.push_back(r);
            }
            break;
        case 2:
            if (rng() % 8 == 0) {
                // Erased before the new box is made, since that one could be given the same
                // address. Erasing does nothing if the renderer was already disabled.
                std::erase(model, r);
                DestroyImmediate(r->gameObject());
                all[i] = box({0, 0, 3}, lit);
                model.push_back(all[i]);
            }
            break;
        default: {
            const std::vector<Renderer*>& now = Renderer::enabledRenderers();
            ASSERT_EQ(std::vector<const Renderer*>(now.begin(), now.end()), model) << "step " << step;
        }
        }
    }
    // Nothing reads the list headless: most leave and come back in between.
    for (int round = 0; round < 3; ++round)
        for (MeshRenderer* r : all) {
            // A renderer that is already disabled skips the removal and is just appended. After a
            // round all twelve have been enabled again in turn, so the list ends in the order of
            // the vector.
            if (r->enabled()) {
                r->SetEnabled(false);
                std::erase(model, r);
            }
            r->SetEnabled(true);
            model.push_back(r);
        }
    const std::vector<Renderer*>& now = Renderer::enabledRenderers();
    EXPECT_EQ(std::vector<const Renderer*>(now.begin(), now.end()), model);
}

TEST_F(RenderSystemTest, HeadlessScreenshotOnlyLogs) {
    // Silences the console around the expected warning and turns it back on before the checks.
    Log::SetConsole(false);
    int warnings = Log::WarningCount();
    rs->RequestScreenshot("/tmp/never-written.png");
    eng.Step();
    Log::SetConsole(true);
    // The frame has used up the request even though it produced no picture, so it is not tried
    // again on later frames.
    EXPECT_FALSE(rs->screenshotPending());
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
    EXPECT_TRUE(rs->lastScreenshot().empty());
}

} // namespace
