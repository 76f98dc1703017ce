#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A figure of three bone slots: a box on each of two bones and one box whose index is past the bone list (it
// stays at the renderer's own transform).
class SkinnedMeshRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* root = GameObject::Create("Figure");
        root->transform()->SetPosition({0, 0, 20});
        auto* skin = root->AddComponent<SkinnedMeshRenderer>();
        auto mesh = std::make_shared<Mesh>();
        const Vector3 offsets[3] = {{-2, 0, 0}, {2, 0, 0}, {0, 3, 0}};
        for (uint8_t b = 0; b < 3; ++b) {
            auto box = Mesh::Box({1, 2, 1});
            for (const Vector3& v : box->vertices) {
                mesh->vertices.push_back(v + offsets[b]);
                mesh->boneIndices.push_back(b);
            }
        }
        mesh->SetTriangles({0, 1, 2});
        mesh->RecalculateBounds();
        for (int b = 0; b < 2; ++b) {
            GameObject* bone = GameObject::Create("Bone" + std::to_string(b), root->transform());
            bone->transform()->SetLocalPosition(offsets[b]);
            bones.push_back(bone->transform());
            // The inverse of the bone's mesh-space placement at bind time.
            mesh->bindposes.push_back(Matrix4x4::TRS(-offsets[b], Quaternion::identity(), Vector3::one()));
        }
        skin->sharedMesh = mesh;
        skin->bones = {bones[0], bones[1]};
        skin->SetSharedMaterial(Material::Create("Lit"));
        renderer = skin;
    }

    Engine eng;
    SkinnedMeshRenderer* renderer = nullptr;
    std::vector<Transform*> bones;
};

TEST_F(SkinnedMeshRendererTest, BoundsHoldEverySkinnedVertexWhateverTheBonesDo) {
    const std::vector<std::pair<const char*, std::function<void()>>> poses = {
        {"bind pose", [] {}},
        {"arm raised", [&] { bones[0]->SetLocalRotation(Quaternion::Euler(0, 0, 120)); }},
        {"arm far out",
         [&] {
             bones[1]->SetLocalPosition({9, -4, 3});
         }},
        {"arm scaled",
         [&] {
             bones[1]->SetLocalScale({3, 0.5f, 2});
         }},
        {"figure turned", [&] { renderer->transform()->SetRotation(Quaternion::Euler(30, 60, 0)); }},
        {"bone gone", [&] { DestroyImmediate(bones[0]->gameObject()); }},
    };
    for (const auto& [name, pose] : poses) {
        pose();
        // The skinned copy is made once per frame.
        eng.Step();
        Bounds b;
        ASSERT_TRUE(renderer->worldBounds(b)) << name;
        const Mesh* skinned = renderer->skinnedMesh();
        ASSERT_NE(skinned, nullptr) << name;
        const Vector3 lo = b.min() - Vector3::one() * 1e-4f, hi = b.max() + Vector3::one() * 1e-4f;
        for (const Vector3& v : skinned->vertices) {
            EXPECT_TRUE(v.x >= lo.x && v.y >= lo.y && v.z >= lo.z && v.x <= hi.x && v.y <= hi.y && v.z <= hi.z)
                << name << ": (" << v.x << ", " << v.y << ", " << v.z << ") outside the bounds";
        }
        // Not grown past what the pose needs: a box around each moved part, no more.
        EXPECT_LT(b.size().magnitude(), skinned->bounds().size().magnitude() * 2.0f) << name;
    }
}

TEST_F(SkinnedMeshRendererTest, CullingFollowsTheBonesNotTheRenderersOwnPlacement) {
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->farClipPlane = 100;
    eng.Step();
    EXPECT_TRUE(renderer->isVisible());
    // The figure's own transform goes behind the camera, its bones stay in view (as a skeleton moved by a parent
    // elsewhere would); the box on the past-the-list slot goes with the figure.
    renderer->transform()->SetPosition({0, 0, -50});
    bones[0]->SetParent(nullptr);
    bones[0]->SetPosition({0, 0, 20});
    eng.Step();
    EXPECT_TRUE(renderer->isVisible());
    bones[0]->SetPosition({0, 0, -40});
    eng.Step();
    EXPECT_FALSE(renderer->isVisible());
    EXPECT_EQ(eng.GetSystem<RenderSystem>()->stats().drawCalls, 0);
}

// The skinned copy keeps the shared mesh's uv, colours and triangles between frames and takes them again whenever
// the shared mesh changes or is replaced.
TEST(SkinnedMeshCopyTest, TakesEveryChangeOfTheSharedMesh) {
    Engine eng;
    GameObject* root = GameObject::Create("Figure");
    GameObject* bone = GameObject::Create("Bone", root->transform());
    auto* skin = root->AddComponent<SkinnedMeshRenderer>();
    auto make = [](Color c) {
        auto m = Mesh::Box();
        m->boneIndices.assign(m->vertices.size(), 0);
        m->bindposes = {Matrix4x4::identity()};
        m->colors.assign(m->vertices.size(), c);
        m->MarkChanged();
        return m;
    };
    skin->sharedMesh = make(Color::red());
    skin->bones = {bone->transform()};
    skin->SetSharedMaterial(Material::Create("Lit"));
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"bone moved only",
         [&] {
             bone->transform()->SetLocalPosition({1, 2, 3});
         }},
        {"colours changed",
         [&] {
             skin->sharedMesh->colors.assign(skin->sharedMesh->vertices.size(), Color::green());
             skin->sharedMesh->MarkChanged();
         }},
        {"uv changed",
         [&] {
             skin->sharedMesh->uv.assign(skin->sharedMesh->vertices.size(), Vector2{0.25f, 0.5f});
             skin->sharedMesh->MarkChanged();
         }},
        {"same number of triangles, others",
         [&] {
             std::vector<uint32_t> t = skin->sharedMesh->triangles();
             std::reverse(t.begin(), t.end());
             skin->sharedMesh->SetTriangles(t);
         }},
        {"replaced by another mesh", [&] { skin->sharedMesh = make(Color::blue()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        eng.Step();
        const Mesh* copy = skin->skinnedMesh();
        const Mesh& src = *skin->sharedMesh;
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->colors.size(), src.colors.size());
        EXPECT_TRUE(copy->colors == src.colors);
        EXPECT_TRUE(copy->uv == src.uv);
        EXPECT_EQ(copy->triangles(), src.triangles());
        const Vector3 want = bone->transform()->localToWorldMatrix().MultiplyPoint(src.vertices[0]);
        EXPECT_LT((copy->vertices[0] - want).magnitude(), 1e-4f);
    }
}

} // namespace
