#pragma once
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/GeometryBatch.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws a sprite as a textured quad through the object's full transform, so rotation,
// non-uniform scale and the foreshortening of x/y rotations all apply. In Sliced mode the sprite
// is stretched to `size` (world units) keeping its nine-slice borders unscaled.
class SpriteRenderer : public Renderer {
public:
    enum class DrawMode { Simple, Sliced };

    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    // Mirror about the transform's origin.
    bool flipX = false;
    bool flipY = false;
    DrawMode drawMode = DrawMode::Simple;
    Vector2 size{1.f, 1.f};
    GeometryBatch::Blend blend = GeometryBatch::Blend::Alpha;

    Bounds bounds() const override;
    void Draw(RenderContext& context) override;

    // The quad corners in local units: left, bottom, right, top.
    static void LocalRect(const Sprite& sprite, float out[4]);

private:
    void DrawnRect(float out[4]) const;
    void DrawSliced(RenderContext& context, SDL_Texture* texture, const Affine2D& m);
};

}  // namespace engine
