/*
 * Gives each widget test an engine of its own, an interface root, helpers that build objects under
 * it and simulated touches. A test creates its widgets, queues touch events and calls step() to
 * let the engine act on them. Input and log settings are global, so they are set before the engine
 * is made and put back after it is destroyed.
 */
#pragma once
// A small interface for widget tests: a headless engine with a 720x1280 screen and a 1280-unit root, so that one
// interface unit is one pixel and the screen centre is the root's origin.

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/input/Input.h"
#include "widgets/UICollider.h"
#include "widgets/UILabel.h"
#include "widgets/UIPanel.h"
#include "widgets/UISprite.h"
#include "widgets/UITemplates.h"
#include "widgets/WidgetSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class WidgetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps errors that tests provoke on purpose off the console; subscribers and the error
        // count still receive them.
        engine::Log::SetConsole(false);
        engine::Input::Reset();
        engine::EngineOptions opt;
        opt.width = 720;
        opt.height = 1280;
        eng = std::make_unique<engine::Engine>(nullptr, opt);
        engine::Input::SetVirtualFingerEnabled(false);
        root = widgets::CreateUIRoot();
    }
    void TearDown() override {
        // The engine goes first, so that nothing it does while shutting down is left behind in the
        // input state.
        eng.reset();
        engine::Input::Reset();
        engine::Log::SetConsole(true);
    }

    // Moves the origin from the screen's centre to its corner: (0, -100) becomes (360, 540).
    static engine::Vector2 screen(float x, float y) { return {x + 360, y + 640}; }

    // Without a parent the object goes under the root. The position is relative to the parent, so
    // a child at (0, 0) sits on its parent's origin.
    engine::GameObject* object(const std::string& name, engine::Transform* parent = nullptr, float x = 0, float y = 0) {
        auto* go = engine::GameObject::Create(name, parent ? parent : root->transform());
        go->transform()->SetLocalPosition({x, y, 0});
        return go;
    }
    widgets::UISprite* sprite(const std::string& name, engine::Transform* parent, float x, float y, int w, int h,
                              int depth = 0) {
        auto* s = object(name, parent, x, y)->AddComponent<widgets::UISprite>();
        s->SetSpriteName("White");
        s->SetDimensions(w, h);
        s->SetDepth(depth);
        return s;
    }
    // A sprite with a collider that fits it.
    widgets::UISprite* button(const std::string& name, engine::Transform* parent, float x, float y, int w, int h,
                              int depth = 0) {
        auto* s = sprite(name, parent, x, y, w, h, depth);
        // Added last, when the sprite already has its size.
        s->gameObject()->AddComponent<widgets::UICollider>();
        return s;
    }
    widgets::UIPanel* panel(const std::string& name, int depth, engine::Transform* parent = nullptr) {
        auto* p = object(name, parent)->AddComponent<widgets::UIPanel>();
        p->SetDepth(depth);
        return p;
    }

    // Touches in interface units (the fixture's root maps them one to one onto pixels).
    void down(float x, float y, int finger = 0) { push(engine::InputEvent::Type::PointerDown, x, y, finger); }
    void move(float x, float y, int finger = 0) { push(engine::InputEvent::Type::PointerMove, x, y, finger); }
    void up(float x, float y, int finger = 0) { push(engine::InputEvent::Type::PointerUp, x, y, finger); }
    // Only queues the event. Tests call step() after each one, so that press, move and release
    // fall in separate frames.
    void push(engine::InputEvent::Type t, float x, float y, int finger) {
        engine::InputEvent e;
        e.type = t;
        e.pointerId = finger;
        e.position = screen(x, y);
        engine::Input::Push(e);
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            eng->Step();
    }
    // Usable only between SetUp and TearDown, while the engine exists.
    widgets::WidgetSystem& ws() { return *widgets::WidgetSystem::Instance(); }

    std::unique_ptr<engine::Engine> eng;
    engine::GameObject* root = nullptr;
};
