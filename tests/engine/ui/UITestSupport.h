#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace uitest {

// Every character is half the font size wide; a line is the font size tall.
class MonoMeasurer : public engine::TextMeasurer {
public:
    float Width(std::string_view utf8, int fontSize) override { return static_cast<float>(utf8.size()) * fontSize * 0.5f; }
    float LineHeight(int fontSize) override { return static_cast<float>(fontSize); }
};

class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Instance().Reset();
        engine::EventSystem::Instance().Reset();
        engine::Text::SetMeasurer(std::make_shared<MonoMeasurer>());
        canvas = engine::Canvas::Create("Canvas");
        root = canvas->rectTransform();
    }
    void TearDown() override {
        engine::Runtime::Instance().Reset();
        engine::EventSystem::Instance().Reset();
        engine::Text::SetMeasurer(nullptr);
    }
    // A point-anchored box centred at `center` (canvas space, y up) of the given size.
    engine::RectTransform* Box(const char* name, engine::RectTransform* parent, engine::Vector2 center,
                               engine::Vector2 size) {
        engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
        rt->SetAnchors({0.f, 0.f}, {0.f, 0.f});
        rt->SetSizeDelta(size);
        // Relative to the parent's lower-left corner.
        rt->SetAnchoredPosition(center);
        return rt;
    }
    static engine::Vector2 Ref(engine::Vector2 canvasPoint) { return engine::Canvas::ReferencePoint(canvasPoint); }
    void Frame(double dt = 1.0 / 60.0) { engine::Runtime::Instance().Frame(dt); }

    engine::Canvas* canvas = nullptr;
    engine::RectTransform* root = nullptr;
};

}  // namespace uitest
