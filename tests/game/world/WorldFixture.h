/*
 * Base for world tests: the shared runtime is reset before and after each test, so objects from
 * Make last no longer than their test, and Frame advances time by a 60th of a second.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

// Each test starts from an empty runtime with a fixed random seed.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Instance().Reset();
        engine::Random::InitState(42);
    }
    void TearDown() override { engine::Runtime::Instance().Reset(); }
    static void Frame() { engine::Runtime::Instance().Frame(1.0 / 60.0); }
    static engine::GameObject* Make(const char* name, engine::GameObject* parent = nullptr) {
        return engine::GameObject::Create(name, parent);
    }
};
