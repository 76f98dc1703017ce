#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// World values recomputed from the local ones alone, walking the parents, as the reference for the cached ones.
struct Reference {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    Matrix4x4 matrix;
};

Reference reference(const Transform* t) {
    if (!t->parent()) {
        return {t->localPosition(), t->localRotation(), t->localScale(),
                Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale())};
    }
    Reference p = reference(t->parent());
    return {p.position + p.rotation * Vector3::Scale(p.scale, t->localPosition()), p.rotation * t->localRotation(),
            Vector3::Scale(p.scale, t->localScale()),
            p.matrix * Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale())};
}

void expectCurrent(const Transform* t, const std::string& after) {
    const Reference r = reference(t);
    // The cache must give exactly what a fresh walk gives, not merely something close.
    EXPECT_EQ(t->position(), r.position) << t->path() << " after " << after;
    EXPECT_EQ(t->rotation(), r.rotation) << t->path() << " after " << after;
    EXPECT_EQ(t->lossyScale(), r.scale) << t->path() << " after " << after;
    const Matrix4x4 m = t->localToWorldMatrix();
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(m.m[i], r.matrix.m[i]) << t->path() << " after " << after << " element " << i;
}

// Every kind of change, each applied to a random transform of a small forest, with world values read between
// changes (so stale caches would be read back): of every transform, or of a few picked at random, so that changes
// also meet a mix of read and unread transforms below them.
class TransformChanges : public ::testing::TestWithParam<int> {};

TEST_P(TransformChanges, CachedWorldValuesFollowEveryKindOfChange) {
    const int readsPerChange = GetParam(); // 0: every transform
    Engine eng;
    Random::InitState(7 + readsPerChange);
    std::vector<Transform*> all;
    for (int i = 0; i < 12; ++i) {
        Transform* parent = i < 3 ? nullptr : all[static_cast<size_t>(Random::Range(0, i))];
        all.push_back(GameObject::Create("t" + std::to_string(i), parent)->transform());
    }
    auto vec = [] { return Vector3{Random::Range(-5.0f, 5.0f), Random::Range(-5.0f, 5.0f), Random::Range(-5.0f, 5.0f)}; };
    auto rot = [] { return Quaternion::Euler(Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), 0); };
    auto pick = [&] { return all[static_cast<size_t>(Random::Range(0, static_cast<int>(all.size())))]; };
    const std::vector<std::pair<const char*, std::function<void(Transform*)>>> changes = {
        {"SetLocalPosition", [&](Transform* t) { t->SetLocalPosition(vec()); }},
        {"SetLocalRotation", [&](Transform* t) { t->SetLocalRotation(rot()); }},
        {"SetLocalScale", [&](Transform* t) { t->SetLocalScale({Random::Range(0.5f, 2.0f), 1, 2}); }},
        {"SetLocalEulerAngles", [&](Transform* t) { t->SetLocalEulerAngles({0, Random::Range(0.0f, 90.0f), 0}); }},
        {"SetPosition", [&](Transform* t) { t->SetPosition(vec()); }},
        {"SetRotation", [&](Transform* t) { t->SetRotation(rot()); }},
        {"Translate", [&](Transform* t) { t->Translate(vec()); }},
        {"Rotate local", [&](Transform* t) { t->Rotate({0, 30, 0}); }},
        {"Rotate world", [&](Transform* t) { t->Rotate({10, 0, 0}, true); }},
        {"LookAt", [&](Transform* t) { t->LookAt(vec()); }},
        {"SetParent", [&](Transform* t) {
             Transform* p = pick();
             if (!p->IsChildOf(t)) t->SetParent(p);
         }},
        {"SetParent without keeping", [&](Transform* t) {
             Transform* p = pick();
             if (!p->IsChildOf(t)) t->SetParent(p, false);
         }},
        {"unparent", [&](Transform* t) { t->SetParent(nullptr); }},
        {"DetachChildren", [&](Transform* t) { t->DetachChildren(); }},
        // What was kept for the gone transforms must not reach the ones made after them.
        {"destroy and make anew", [&](Transform* t) {
             DestroyImmediate(t->gameObject());
             std::erase_if(all, [](Transform* x) { return !x->gameObject()->alive(); });
             eng.Step(); // the memory goes now
             // Parents, whose matrices are kept, each with a child.
             for (int i = 0; i < 2 || all.size() < 12; ++i) {
                 Transform* parent = all.empty() ? nullptr : pick();
                 Transform* made = GameObject::Create("n" + std::to_string(all.size()), parent)->transform();
                 made->SetLocalPosition(vec());
                 all.push_back(made);
                 all.push_back(GameObject::Create("n" + std::to_string(all.size()), made)->transform());
             }
         }},
    };
    for (int round = 0; round < 300; ++round) {
        const auto& [name, change] = changes[static_cast<size_t>(round) % changes.size()];
        change(pick());
        if (readsPerChange == 0) {
            for (Transform* t : all)
                expectCurrent(t, name);
        } else {
            for (int i = 0; i < readsPerChange; ++i)
                expectCurrent(pick(), name);
        }
        if (testing::Test::HasFatalFailure()) return;
    }
    for (Transform* t : all)
        expectCurrent(t, "the last change");
}

INSTANTIATE_TEST_SUITE_P(Reads, TransformChanges, ::testing::Values(0, 1, 3));

// The stamp names the world placement: it moves with a change of the transform, of an ancestor or of the parent,
// and stays put for changes elsewhere, read or not.
TEST(TransformTest, PlacementStampMovesOnlyWithTheChainOfParents) {
    Engine eng;
    auto* root = GameObject::Create("root")->transform();
    auto* mid = GameObject::Create("mid", root)->transform();
    auto* leaf = GameObject::Create("leaf", mid)->transform();
    auto* sibling = GameObject::Create("sibling", root)->transform();
    auto* other = GameObject::Create("other")->transform();
    struct Case {
        const char* what;
        std::function<void()> change;
        bool leafMoves;
    };
    const Case cases[] = {
        {"the leaf itself", [&] { leaf->SetLocalPosition({1, 0, 0}); }, true},
        {"the grandparent", [&] { root->SetLocalScale({2, 2, 2}); }, true},
        {"the parent, unread", [&] { mid->SetLocalRotation(Quaternion::Euler(0, 30, 0)); }, true},
        {"a sibling of the parent", [&] { sibling->SetLocalPosition({0, 3, 0}); }, false},
        {"another tree", [&] { other->SetPosition({5, 5, 5}); }, false},
        {"another tree, then reparented under it", [&] { leaf->SetParent(other); }, true},
        {"the new parent", [&] { other->Translate({1, 0, 0}); }, true},
        {"the old parent", [&] { mid->Translate({1, 0, 0}); }, false},
        {"a child of the leaf added", [&] { GameObject::Create("below", leaf); }, false},
        {"its parent reparented", [&] { other->SetParent(sibling); }, true},
        {"its parent reparented without keeping its place", [&] { other->SetParent(mid, false); }, true},
    };
    for (const Case& k : cases) {
        const uint64_t before = leaf->placementStamp();
        const Vector3 p = leaf->position();
        k.change();
        sibling->position(); // reads elsewhere must not disturb the answer
        EXPECT_EQ(leaf->placementStamp() != before, k.leafMoves) << k.what;
        if (!k.leafMoves) {
            EXPECT_EQ(leaf->position(), p) << k.what;
        }
        EXPECT_EQ(leaf->placementStamp(), leaf->placementStamp()) << k.what;
        expectCurrent(leaf, k.what);
    }
}

TEST(TransformTest, ADestroyedChildCutLooseFromItsParentReadsItsOwnPlacement) {
    Engine eng;
    auto* p = GameObject::Create("p");
    p->transform()->SetPosition({10, 0, 0});
    auto* c = GameObject::Create("c", p->transform());
    c->transform()->SetLocalPosition({1, 0, 0});
    EXPECT_EQ(c->transform()->position(), (Vector3{11, 0, 0}));
    // Cut loose as part of a destroyed tree, the child no longer reads through its old parent.
    DestroyImmediate(c);
    EXPECT_EQ(c->transform()->parent(), nullptr);
    EXPECT_EQ(c->transform()->position(), (Vector3{1, 0, 0}));
}

} // namespace
