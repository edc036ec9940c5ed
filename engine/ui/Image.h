#pragma once
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

// A sprite (or a plain colour block without one) in a rectangle: stretched (Simple), nine-sliced
// by the sprite's borders (Sliced: rounded panels and buttons keep their corners at any size),
// or partly shown (Filled: gauges and progress bars, horizontally, vertically or radially).
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360
    // 0 bottom, 1 right, 2 top, 3 left.
    enum Origin { OriginLeft = 0, OriginRight = 1, OriginBottom = 0, OriginTop = 1 };

    const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;
    // A horizontal or vertical fill of a sprite with borders draws it nine-sliced over the filled
    // part, so a bar keeps its rounded ends at every amount instead of showing a slice of the
    // stretched sprite.
    bool fillSliced = false;
    // Reference pixels per sprite pixel for the sliced borders.
    float pixelsPerUnitMultiplier = 1.f;
    float fillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);

    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    void Draw(const UIDrawContext& context) override;

    float minWidth() const override;
    float preferredWidth() const override;
    float minHeight() const override;
    float preferredHeight() const override;

private:
    struct Uv {
        Vector2 lo{0.f, 0.f};  // texture top-left
        Vector2 hi{1.f, 1.f};  // texture bottom-right
    };
    Uv SpriteUv() const;
    Rect DrawRect() const;
    void DrawSimple(const UIDrawContext& ctx, const Rect& r, const Uv& uv, Color color);
    void DrawSliced(const UIDrawContext& ctx, const Rect& r, const Uv& uv, Color color);
    void DrawLinearFill(const UIDrawContext& ctx, const Rect& r, const Uv& uv, Color color);
    void DrawRadialFill(const UIDrawContext& ctx, const Rect& r, const Uv& uv, Color color);
    std::shared_ptr<Texture> texture() const;

    std::shared_ptr<Sprite> m_sprite;
    float m_fillAmount = 1.f;
};

}  // namespace engine
