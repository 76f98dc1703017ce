/*
 * Checks that a cloud quad scrolls its texture by shifting the uv of a private mesh, leaving the
 * shared mesh and material untouched.
 */
#include "world/JetPackCloud.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(JetPackCloudTest, TheTextureScrollsAlongXAndWrapsOnItsOwnMesh) {
    engine::Engine eng;
    auto shared = engine::Mesh::Quad({10, 10});
    // A copy of the values, so the last check can detect a write to the shared mesh.
    const auto uv = shared->uv;
    auto* go = engine::GameObject::Create("Clouds");
    go->AddComponent<engine::MeshFilter>()->SetMesh(shared);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    auto sharedMaterial = engine::Material::Create("Transparent");
    renderer->SetSharedMaterial(sharedMaterial);
    // Inactive while the component is added, so that speed and start offset are set before it
    // wakes.
    go->SetActive(false);
    auto* cloud = go->AddComponent<JetPackCloud>();
    cloud->scrollSpeed = 0.5f;
    cloud->startOffset = 0.25f;
    go->SetActive(true);

    EXPECT_NE(cloud->material, sharedMaterial); // an instance of its own
    auto* filter = go->GetComponent<engine::MeshFilter>();
    ASSERT_NE(filter->sharedMesh, shared); // the shared quad keeps its uv
    EXPECT_FLOAT_EQ(cloud->Offset().x, 0.25f);
    EXPECT_FLOAT_EQ(filter->sharedMesh->uv[0].x, shared->uv[0].x + 0.25f);
    for (int i = 0; i < 120; ++i)
        eng.Step(); // two seconds: one texture width and a quarter
    // 0.25 + 0.5 * 2 seconds = 1.25, which wraps to 0.25.
    EXPECT_NEAR(cloud->Offset().x, 0.25f, 0.01f);
    EXPECT_NEAR(filter->sharedMesh->uv[1].x, shared->uv[1].x + cloud->Offset().x, 1e-5);
    EXPECT_EQ(shared->uv, uv);
}

} // namespace
