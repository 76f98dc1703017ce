// Renderers switched with their track object, for the single and the hierarchy variant.

#include "world/RendererActivator.h"
#include "world/RenderersActivator.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "world/TrackObject.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

engine::MeshRenderer* addLook(engine::GameObject* go) {
    go->AddComponent<engine::MeshFilter>();
    return go->AddComponent<engine::MeshRenderer>();
}

TEST(RendererActivatorTest, RenderersStartOffAndFollowTheTrackObject) {
    engine::Engine eng;
    struct Case {
        const char* name;
        // Adds the activator to a made-up object; returns the renderers it must switch and the ones it must not.
        std::function<void(engine::GameObject*, std::vector<engine::Renderer*>&, std::vector<engine::Renderer*>&)> make;
    };
    const Case cases[] = {
        {"single",
         [](engine::GameObject* go, auto& switched, auto& untouched) {
             switched.push_back(addLook(go));
             // The single variant must leave a child's renderer alone, even though the child moves
             // with the switched object.
             untouched.push_back(addLook(engine::GameObject::Create("Child", go->transform())));
             go->AddComponent<RendererActivator>();
         }},
        {"hierarchy",
         [](engine::GameObject* go, auto& switched, auto& untouched) {
             switched.push_back(addLook(go));
             auto* child = engine::GameObject::Create("Child", go->transform());
             // The child between has no renderer of its own, so the search has to go on through it
             // to reach the grandchild.
             switched.push_back(addLook(engine::GameObject::Create("Grandchild", child->transform())));
             // An object off at creation is not one of them.
             auto* hidden = engine::GameObject::Create("Hidden", go->transform());
             untouched.push_back(addLook(hidden));
             hidden->SetActive(false);
             go->AddComponent<RenderersActivator>();
         }},
        {"none to switch", [](engine::GameObject* go, auto&, auto&) { go->AddComponent<RendererActivator>(); }},
    };
    // The last case has nothing to switch and both lists stay empty; it passes if the track object
    // can still be switched on and off without trouble.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* go = engine::GameObject::Create(c.name);
        // The object stays inactive while it is put together, so it is switched on with its track
        // object, its renderers and its activator all in place.
        go->SetActive(false);
        auto* track = go->AddComponent<TrackObject>();
        std::vector<engine::Renderer*> switched, untouched;
        c.make(go, switched, untouched);
        go->SetActive(true);
        // The hidden part is shown only after the activator's object has been switched on. Its
        // renderer must then be enabled through all the steps below, which shows that it was never
        // taken into the switched set.
        for (auto* h : untouched)
            h->gameObject()->SetActive(true);

        auto expect = [&](bool on) {
            for (auto* r : switched)
                EXPECT_EQ(r->enabled(), on);
            for (auto* r : untouched)
                EXPECT_TRUE(r->enabled());
        };
        // Nothing has activated the track object yet, so the renderers must be off from the start
        // and not only after a first Deactivate.
        expect(false);
        track->Activate();
        expect(true);
        track->Deactivate();
        expect(false);
    }
}

} // namespace
