// The effect's render queue beside its widget's draw call.

#include "world/RenderQueueModifier.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace {

// The number 7 stands for no named type and must still give a defined queue: 3002, the same as
// FRONT.
TEST(RenderQueueModifierTest, QueueBesideTheDrawCall) {
    using T = RenderQueueModifier::RenderType;
    struct Case {
        T type;
        int queue;
    };
    for (const Case c : {Case{T::FRONT, 3002}, Case{T::MID, 3001}, Case{T::BACK, 2998}, Case{static_cast<T>(7), 3002}})
        EXPECT_EQ(RenderQueueModifier::QueueFor(3000, c.type), c.queue) << static_cast<int>(c.type);
}

TEST(RenderQueueModifierTest, RenderersChangeOnlyWhenTheQueueChanges) {
    engine::Engine eng;
    auto* go = engine::GameObject::Create("Effect");
    auto* child = engine::GameObject::Create("Part", go->transform());
    child->AddComponent<engine::MeshFilter>();
    auto* renderer = child->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<engine::Material>());
    auto* modifier = go->AddComponent<RenderQueueModifier>();
    modifier->m_type = RenderQueueModifier::RenderType::BACK;
    modifier->Start();
    // Only the child has a renderer, so a count of one shows that Start searches below the object
    // that carries the modifier.
    ASSERT_EQ(modifier->_renderers.size(), 1u);

    // Apply returns whether the queue moved. BACK lies 2 below the draw call, so 3100 gives 3098
    // and true, the same 3100 again gives false, and 3200 gives 3198 and true.
    EXPECT_TRUE(modifier->Apply(3100));
    EXPECT_EQ(renderer->sharedMaterial()->renderQueue(), 3098);
    EXPECT_FALSE(modifier->Apply(3100));
    EXPECT_TRUE(modifier->Apply(3200));
    EXPECT_EQ(modifier->lastQueue(), 3198);
    EXPECT_EQ(renderer->sharedMaterial()->renderQueue(), 3198);
}

} // namespace
