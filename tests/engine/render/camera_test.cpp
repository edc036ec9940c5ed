/*
 * Checks how Camera converts between world units and screen pixels, and how the main camera is
 * chosen. Screen coordinates refer to the 1080 x 1920 reference screen with y running down,
 * although the fixture's output is only 540 x 960. Most checks convert a point one way, compare it
 * with a hand-computed position, and convert it back.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Screen.h"

using namespace engine;

using CameraTest = RenderFixture;

TEST_F(CameraTest, ScreenAndWorldRoundTripAtAnyRotationAndSize) {
    struct Case {
        Vector2 position;
        float rotation;
        float size;
    };
    const Case cases[] = {{{0.f, 0.f}, 0.f, 5.f}, {{3.f, -496.f}, 37.f, 5.f}, {{-10.f, 4.f}, -120.f, 15.f},
                          {{0.5f, 0.5f}, 180.f, 0.75f}};
    for (const Case& c : cases) {
        camera->transform()->SetPosition({c.position.x, c.position.y, -10.f});
        camera->transform()->SetRotation(c.rotation);
        camera->orthographicSize = c.size;
        // The view centre maps to the screen centre whatever the rotation.
        const Vector3 centre = camera->WorldToScreenPoint({c.position.x, c.position.y, 0.f});
        EXPECT_NEAR(centre.x, 540.f, 1e-2f);
        EXPECT_NEAR(centre.y, 960.f, 1e-2f);
        // The z of a screen point is the distance from the camera: from -10 to the plane at 0 it
        // is 10. Passing 10 back in lands on that plane again.
        EXPECT_NEAR(centre.z, 10.f, 1e-5f);
        for (const Vector2 screen : {Vector2{0.f, 0.f}, Vector2{1080.f, 1920.f}, Vector2{200.f, 1500.f}}) {
            const Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 10.f});
            EXPECT_NEAR(world.z, 0.f, 1e-5f);
            const Vector3 back = camera->WorldToScreenPoint(world);
            // The tolerance is in pixels. Near -496 neighbouring floats lie about 0.00003 units
            // apart, which is already 0.006 pixels at 192 pixels per unit.
            EXPECT_NEAR(back.x, screen.x, 2e-2f);
            EXPECT_NEAR(back.y, screen.y, 2e-2f);
        }
        // The top edge of the screen is orthographicSize above the centre, along the camera's up.
        const Vector3 top = camera->ScreenToWorldPoint({540.f, 0.f, 0.f});
        const Vector2 up = camera->transform()->up();
        EXPECT_NEAR(top.x, c.position.x + up.x * c.size, 1e-3f);
        EXPECT_NEAR(top.y, c.position.y + up.y * c.size, 1e-3f);
    }
}

TEST_F(CameraTest, ScreenYRunsDownAndPixelSizeIsTheReferenceScreen) {
    EXPECT_EQ(camera->pixelWidth(), 1080);
    EXPECT_EQ(camera->pixelHeight(), 1920);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    const Vector3 above = camera->WorldToScreenPoint({0.f, 1.f, 0.f});
    // One unit up lowers y from 960 to 768.
    EXPECT_NEAR(above.y, 960.f - 192.f, 1e-3f);  // 1920 px / 10 units
    const Vector3 right = camera->WorldToScreenPoint({1.f, 0.f, 0.f});
    EXPECT_NEAR(right.x, 540.f + 192.f, 1e-3f);
}

TEST_F(CameraTest, ProjectionShiftMovesTheImageInDeviceUnitsUntilReset) {
    camera->SetProjectionShift({0.5f, -0.25f});
    const Vector3 centre = camera->WorldToScreenPoint({0.f, 0.f, 0.f});
    // A shift of 1 is half the screen: 0.5 moves the centre from 540 to 810, and -0.25 moves it
    // down from 960 to 1200.
    EXPECT_NEAR(centre.x, 540.f + 0.5f * 540.f, 1e-3f);
    EXPECT_NEAR(centre.y, 960.f + 0.25f * 960.f, 1e-3f);
    // The inverse must undo the shift too, or picking would be off while the image is moved.
    const Vector3 world = camera->ScreenToWorldPoint(centre);
    EXPECT_NEAR(world.x, 0.f, 1e-4f);
    EXPECT_NEAR(world.y, 0.f, 1e-4f);
    camera->ResetProjectionMatrix();
    EXPECT_NEAR(camera->WorldToScreenPoint({0.f, 0.f, 0.f}).x, 540.f, 1e-3f);
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraAndSkipsDisabledOnes) {
    GameObject* other = GameObject::Create("Other");
    // This camera carries no tag, so it is chosen only once the tagged one is disabled.
    Camera* second = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Deactivating the object rules its camera out just as disabling the component does.
    other->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}
