#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

class Canvas;
class Material;
class Texture;
class RectTransform;

// What a graphic needs to draw itself this frame.
struct UIDrawContext {
    UIDrawList* list = nullptr;
    Affine2D localToScreen;  // the graphic's local space to screen pixels
    float alpha = 1.f;       // canvas groups above it, multiplied
    float screenScale = 1.f; // screen pixels per reference pixel
};

// Base of everything a canvas draws: a colour, whether it catches pointer events, an optional
// material, and a tint that selectables cross-fade for their states. Of a material the UI uses
// its colour (a tint) and the grey look: a material whose float "_Greyscale" is above 0 draws
// the texture in shades of grey, blended by its "_EffectAmount" (0 normal .. 1 grey, 1 when
// absent) so the look can be tweened.
class Graphic : public Component {
public:
    Color color() const { return m_color; }
    void SetColor(Color c) { m_color = c; }
    void SetAlpha(float a) { m_color.a = a; }
    bool raycastTarget = true;
    std::shared_ptr<Material> material;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // Fades the state tint (multiplied with the colour) to `target` over `duration` seconds.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    Color tint() const { return m_tint; }

    static constexpr const char* kGreyscale = "_Greyscale";
    static constexpr const char* kEffectAmount = "_EffectAmount";
    // A new material with the grey look (the locked and disabled looks).
    static std::shared_ptr<Material> CreateGreyscaleMaterial(float amount = 1.f);

    // The colour the vertices get: colour x tint x the alpha of the groups above.
    Color DrawColor(float groupAlpha) const;
    // True when a canvas-space point hits this graphic.
    virtual bool Raycast(Vector2 canvasPoint) const;
    virtual void Draw(const UIDrawContext& context) = 0;

    void Update() override;

protected:
    // A local rectangle as a screen quad with the given texture coordinates.
    static std::array<UIDrawList::Vertex, 4> Quad(const UIDrawContext& ctx, Vector2 lo, Vector2 hi, Vector2 uvLo,
                                                  Vector2 uvHi, Color color);
    // Adds triangles with the material's grey blend: the normal look, then its grey version
    // over it at the blend's strength.
    void Emit(const UIDrawContext& ctx, const std::shared_ptr<Texture>& texture,
              std::vector<UIDrawList::Vertex>& vertices, const std::vector<int>& indices) const;
    void EmitQuad(const UIDrawContext& ctx, const std::shared_ptr<Texture>& texture,
                  const std::array<UIDrawList::Vertex, 4>& quad) const;

private:
    Color m_color = Color::white();
    Color m_tint = Color::white();
    Color m_tintFrom = Color::white();
    Color m_tintTo = Color::white();
    float m_fadeTime = 0.f;
    float m_fadeDuration = 0.f;
    bool m_fadeUnscaled = true;

    float GreyAmount() const;
};

}  // namespace engine
