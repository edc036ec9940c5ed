#pragma once
#include <gtest/gtest.h>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

// Every test starts with an empty manager and linear default easing, so expected values are easy.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::TweenManager::Instance().KillAll();
        engine::TweenManager::Instance().Update(0.f, 0.f);
        engine::TweenManager::Instance().defaultEase = engine::Ease::Linear;
    }
    void TearDown() override {
        engine::TweenManager::Instance().KillAll();
        engine::TweenManager::Instance().defaultEase = engine::Ease::OutQuad;
    }
    // Advances both clocks by dt, `frames` times.
    static void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::TweenManager::Instance().Update(dt, dt);
    }
    engine::Tween FloatTo(float& value, float end, float duration) {
        return engine::Tween::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
    }
};
