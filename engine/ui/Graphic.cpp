/*
 * Works out the colour a UI graphic is drawn with and turns its shapes into triangles for the draw
 * list. The cross-fade methods set up a fade of the state tint, Update advances it, and DrawColor
 * multiplies the current tint into the vertex colour. A derived Draw builds vertices, with Quad
 * for rectangles, and hands them to Emit or EmitQuad, which choose between the normal texture, its
 * grey copy or both.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GreyTextures.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    if (!useAlpha) target.a = m_tint.a;
    // Starting from the current tint lets a fade that interrupts another go on without a jump.
    m_tintFrom = m_tint;
    m_tintTo = target;
    m_fadeUnscaled = ignoreTimeScale;
    m_fadeDuration = duration;
    m_fadeTime = 0.f;
    // With no duration Update returns at once (0 >= 0), so the target has to be applied here.
    if (duration <= 0.f) m_tint = target;
}

// The target takes its red, green and blue from the tint as it is now, so a colour fade still
// running stops at the shade it has reached.
void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor(m_tint.WithAlpha(alpha), duration, ignoreTimeScale, true);
}

void Graphic::Update() {
    if (m_fadeTime >= m_fadeDuration) return;
    m_fadeTime += m_fadeUnscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
    // The clamp ends the fade exactly on the target when the last frame overshoots: 0.25 s into a
    // 0.2 s fade gives 1, not 1.25.
    m_tint = Color::Lerp(m_tintFrom, m_tintTo, Mathf::Clamp01(m_fadeTime / m_fadeDuration));
}

Color Graphic::DrawColor(float groupAlpha) const {
    const Color m = material ? material->color : Color::white();
    return {m_color.r * m_tint.r * m.r, m_color.g * m_tint.g * m.g, m_color.b * m_tint.b * m.b,
            m_color.a * m_tint.a * m.a * groupAlpha};
}

std::shared_ptr<Material> Graphic::CreateGreyscaleMaterial(float amount) {
    auto m = std::make_shared<Material>();
    m->name = "UI/Greyscale";
    m->SetFloat(kGreyscale, 1.f);
    m->SetFloat(kEffectAmount, amount);
    return m;
}

float Graphic::GreyAmount() const {
    if (!material || material->GetFloat(kGreyscale) <= 0.f) return 0.f;
    return material->HasProperty(kEffectAmount) ? Mathf::Clamp01(material->GetFloat(kEffectAmount)) : 1.f;
}

bool Graphic::Raycast(Vector2 canvasPoint) const {
    const RectTransform* rt = rectTransform();
    return rt && rt->ContainsCanvasPoint(canvasPoint);
}

// Grey 0 adds the normal pass only, grey 1 the grey pass only, and a value between adds both.
// Without a texture grey is forced to 0, so GreyTextures::Of is not reached with null.
void Graphic::Emit(const UIDrawContext& ctx, const std::shared_ptr<Texture>& texture,
                   std::vector<UIDrawList::Vertex>& vertices, const std::vector<int>& indices) const {
    const float grey = texture ? GreyAmount() : 0.f;
    const int n = static_cast<int>(vertices.size());
    const int m = static_cast<int>(indices.size());
    // The largest scale among the triangles picks the texture for the whole batch, since one Add
    // call takes a single texture.
    float drawn = 0.f;
    if (texture)
        for (int t = 0; t + 2 < m; t += 3) {
            float xy[6], uv[6];
            for (int k = 0; k < 3; ++k) {
                const UIDrawList::Vertex& v = vertices[static_cast<size_t>(indices[static_cast<size_t>(t + k)])];
                xy[2 * k] = v.position.x, xy[2 * k + 1] = v.position.y;
                uv[2 * k] = v.uv.x, uv[2 * k + 1] = v.uv.y;
            }
            drawn = std::max(drawn, texture->DrawnScale(xy, uv));
        }
    if (grey < 1.f)
        ctx.list->Add(texture ? texture->sdlTexture(drawn) : nullptr, vertices.data(), n, indices.data(), m);
    if (grey <= 0.f) return;
    // Scales the caller's vertices in place, so it must come after the normal pass: at grey 0.25
    // an alpha of 0.8 becomes 0.2 for the grey pass.
    if (grey < 1.f)
        for (UIDrawList::Vertex& v : vertices) v.color.a *= grey;
    ctx.list->Add(GreyTextures::Of(texture)->sdlTexture(), vertices.data(), n, indices.data(), m);
}

void Graphic::EmitQuad(const UIDrawContext& ctx, const std::shared_ptr<Texture>& texture,
                       const std::array<UIDrawList::Vertex, 4>& quad) const {
    // Emit may change vertex alpha, so it gets a copy of the quad. The two triangles share the
    // diagonal from corner 0 to corner 2, which relies on Quad's order around the rectangle.
    std::vector<UIDrawList::Vertex> v(quad.begin(), quad.end());
    static const std::vector<int> kIndices{0, 1, 2, 0, 2, 3};
    Emit(ctx, texture, v, kIndices);
}

std::array<UIDrawList::Vertex, 4> Graphic::Quad(const UIDrawContext& ctx, Vector2 lo, Vector2 hi, Vector2 uvLo,
                                                Vector2 uvHi, Color color) {
    // Local space is y up, texture space y down: the top edge takes uvLo.y.
    const Affine2D& m = ctx.localToScreen;
    return {UIDrawList::Vertex{m.Apply({lo.x, lo.y}), {uvLo.x, uvHi.y}, color},
            UIDrawList::Vertex{m.Apply({lo.x, hi.y}), {uvLo.x, uvLo.y}, color},
            UIDrawList::Vertex{m.Apply({hi.x, hi.y}), {uvHi.x, uvLo.y}, color},
            UIDrawList::Vertex{m.Apply({hi.x, lo.y}), {uvHi.x, uvHi.y}, color}};
}

}  // namespace engine
