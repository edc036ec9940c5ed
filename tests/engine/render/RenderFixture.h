#pragma once
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"

// A headless 540 x 960 display (half the reference size) and a camera at the origin showing
// 10 units of height, so one world unit is 96 output pixels.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Instance().Reset();
        engine::Display::Options options;
        options.headless = true;
        ASSERT_TRUE(engine::Display::Open(options));
        engine::GameObject* go = engine::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition({0.f, 0.f, -10.f});
        camera = go->AddComponent<engine::Camera>();
        camera->backgroundColor = engine::Color::black();
    }
    void TearDown() override {
        engine::Runtime::Instance().Reset();
        engine::Display::Close();
    }

    // The colour at a world point after rendering, as 0xRRGGBB.
    uint32_t PixelAt(engine::Vector2 world) const {
        const engine::Vector3 s = camera->WorldToScreenPoint(world);
        const engine::Vector2 o = engine::Display::ReferenceToOutput({s.x, s.y});
        return PixelAtOutput(static_cast<int>(o.x), static_cast<int>(o.y));
    }
    static uint32_t PixelAtOutput(int x, int y) {
        SDL_Rect r{x, y, 1, 1};
        uint32_t argb = 0;
        SDL_RenderSetClipRect(engine::Display::renderer(), nullptr);
        SDL_RenderReadPixels(engine::Display::renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &argb, 4);
        return argb & 0xFFFFFFu;
    }

    engine::Camera* camera = nullptr;
};
