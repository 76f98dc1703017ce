/*
 * Checks how a camera maps points between world and screen, how a partial viewport rect shifts
 * that mapping, and which cameras are found as main or listed. The expected pixels rest on a
 * screen of 540 by 960, so a full view has its centre at (270, 480). The tests place their cameras
 * through the fixture, whose engine is built before the test body creates an object.
 */
#include "engine/render/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    Camera* makeCamera(Vector3 pos, Quaternion rot) {
        auto* go = GameObject::Create("cam");
        go->transform()->SetPosition(pos);
        go->transform()->SetRotation(rot);
        return go->AddComponent<Camera>();
    }
    Engine eng;
};

void expectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, ProjectionOfTheLeftHandedWorld) {
    Camera* cam = makeCamera({0, 0, 0}, Quaternion::identity());
    // Straight ahead (+z) lands in the centre, at its distance.
    expectNear(cam->WorldToScreenPoint({0, 0, 10}), {270, 480, 10});
    // +x is right, +y is up on the screen.
    Vector3 r = cam->WorldToScreenPoint({1, 0, 10});
    Vector3 u = cam->WorldToScreenPoint({0, 1, 10});
    EXPECT_GT(r.x, 270);
    EXPECT_GT(u.y, 480);
    // The top edge of a 60 degree view at distance d is d * tan(30).
    expectNear(cam->WorldToScreenPoint({0, 10 * std::tan(30 * Mathf::Deg2Rad), 10}), {270, 960, 10});
    // Behind the camera the depth is negative.
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0);
}

TEST_F(CameraTest, ScreenAndWorldRoundTripForPerspectiveAndOrthographic) {
    Camera* cam = makeCamera({2, 3, -4}, Quaternion::Euler(20, -30, 0));
    cam->fieldOfView = 50;
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        cam->orthographicSize = 6;
        for (Vector3 world : {Vector3{0, 0, 10}, Vector3{-3, 1, 7}, Vector3{5, -2, 20}}) {
            // s.z holds the depth, without which ScreenToWorldPoint could not tell points on the
            // same ray apart.
            Vector3 s = cam->WorldToScreenPoint(world);
            expectNear(cam->ScreenToWorldPoint(s), world);
            Ray ray = cam->ScreenPointToRay(s);
            EXPECT_NEAR(ray.direction.magnitude(), 1, 1e-4f);
            // The ray passes through the world point.
            Vector3 toPoint = world - ray.origin;
            // Taking the part along the ray out of toPoint leaves the distance from the ray's
            // line, which holds only for a direction of length 1. A point behind the origin would
            // pass that check too, hence the sign test after it.
            Vector3 along = ray.direction * Vector3::Dot(toPoint, ray.direction);
            EXPECT_LT((toPoint - along).magnitude(), 1e-2f) << (ortho ? "ortho" : "perspective");
            EXPECT_GT(Vector3::Dot(toPoint, ray.direction), 0);
        }
    }
}

TEST_F(CameraTest, ViewportRectAndMainCamera) {
    Camera* a = makeCamera({}, Quaternion::identity());
    a->rect = {0.5f, 0, 0.5f, 0.5f};
    PixelRect p = a->pixelRect();
    EXPECT_EQ(p.x, 270);
    EXPECT_EQ(p.width, 270);
    EXPECT_EQ(p.height, 480);
    // The rect spans x 270 to 540 and y 0 to 480, so its middle is 270 + 135 = 405 and 240.
    expectNear(a->WorldToScreenPoint({0, 0, 5}), {405, 240, 5});
    EXPECT_FLOAT_EQ(a->aspect(), 270.0f / 480.0f);

    EXPECT_EQ(Camera::main(), nullptr);
    Camera* b = makeCamera({}, Quaternion::identity());
    b->gameObject()->SetTag("MainCamera");
    Camera* c = makeCamera({}, Quaternion::identity());
    c->gameObject()->SetTag("MainCamera");
    // Of two tagged cameras the one made first wins.
    EXPECT_EQ(Camera::main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), c);
    c->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);

    a->depth = 5;
    b->SetEnabled(true);
    // c is inactive and left out. Lower depth comes first, so b at its default depth precedes a,
    // although a is older.
    auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], b);
    EXPECT_EQ(all[1], a);
}

} // namespace
