/*
 * Draws a sprite or a plain block into a rectangle and reports its sizes to layout. Draw works out
 * the colour, the rectangle and the sprite's texture coordinates once, then passes them to the
 * routine for the image type. Those routines build geometry in local space, y up, while texture
 * coordinates run y down, so the vertical direction is flipped on the way. The results go through
 * Emit or EmitQuad of the base class, which handle the grey look.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Texture coordinates of a local point, for shapes cut out of the rectangle.
Vector2 UvAt(Vector2 p, const Rect& r, Vector2 lo, Vector2 hi) {
    // A flat rectangle maps to its left or bottom edge instead of dividing by zero.
    const float fx = r.width != 0.f ? (p.x - r.x) / r.width : 0.f;
    const float fy = r.height != 0.f ? (p.y - r.y) / r.height : 0.f;
    // A point a quarter of the way up, with lo.y 0 and hi.y 1, gets 0.75, because hi.y is the
    // bottom of the texture.
    return {lo.x + fx * (hi.x - lo.x), hi.y - fy * (hi.y - lo.y)};
}

// Where a ray from the rectangle's centre at `degrees` leaves it.
Vector2 EdgePoint(const Rect& r, float degrees) {
    const Vector2 c = r.center();
    const float dx = std::cos(degrees * Mathf::Deg2Rad);
    const float dy = std::sin(degrees * Mathf::Deg2Rad);
    const float hw = r.width * 0.5f;
    const float hh = r.height * 0.5f;
    const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : Mathf::Infinity;
    const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : Mathf::Infinity;
    // The ray leaves through whichever edge it meets first. In a 200 x 100 rectangle at 45
    // degrees, the side is about 141 away and the top about 71, so the point lies 50 right of and
    // 50 above the centre. A direction parallel to an edge gets infinity for it and the other
    // distance wins.
    const float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}
}  // namespace

void Image::SetFillAmount(float amount) { m_fillAmount = Mathf::Clamp01(amount); }

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !m_sprite) return;
    rt->SetAnchors(rt->anchorMin(), rt->anchorMin());  // a fixed size needs point anchors
    rt->SetSizeDelta({static_cast<float>(m_sprite->rect().w), static_cast<float>(m_sprite->rect().h)});
}

std::shared_ptr<Texture> Image::texture() const { return m_sprite ? m_sprite->texture() : nullptr; }

Image::Uv Image::SpriteUv() const {
    // Without a usable texture the default of 0 to 1 stands, which also keeps the width division
    // below from dividing by zero.
    if (!m_sprite || !m_sprite->texture() || m_sprite->texture()->width() == 0) return {};
    const float tw = static_cast<float>(m_sprite->texture()->width());
    const float th = static_cast<float>(m_sprite->texture()->height());
    const SDL_Rect& s = m_sprite->rect();
    // A sprite at x 64, 32 wide, in a texture 256 wide covers 0.25 to 0.375.
    return {{s.x / tw, s.y / th}, {(s.x + s.w) / tw, (s.y + s.h) / th}};
}

// Fits the sprite's proportions inside the rectangle and shares out the spare room by the pivot. A
// square sprite in a 200 x 100 rectangle becomes 100 wide, and a pivot.x of 0.5 moves it 50 to the
// right. Only drawing uses this smaller rectangle; the inherited Raycast still tests the full one.
Rect Image::DrawRect() const {
    const RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    if (!preserveAspect || !m_sprite || type == Type::Sliced || m_sprite->rect().h == 0 || r.height == 0.f) return r;
    const float spriteRatio = static_cast<float>(m_sprite->rect().w) / static_cast<float>(m_sprite->rect().h);
    const Vector2 pivot = rt->pivot();
    if (spriteRatio > r.width / r.height) {
        const float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        const float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::Draw(const UIDrawContext& ctx) {
    const Color color = DrawColor(ctx.alpha);
    if (color.a <= 0.f) return;
    const Rect r = DrawRect();
    const Uv uv = SpriteUv();
    switch (type) {
        case Type::Simple: DrawSimple(ctx, r, uv, color); break;
        case Type::Sliced:
            if (m_sprite && !m_sprite->border().IsZero())
                DrawSliced(ctx, r, uv, color);
            else
                DrawSimple(ctx, r, uv, color);
            break;
        case Type::Filled:
            if (m_fillAmount <= 0.f) return;
            // A full radial fill goes to DrawLinearFill, where neither direction matches and the
            // whole rectangle is drawn as one quad.
            if (fillMethod == FillMethod::Radial360 && m_fillAmount < 1.f)
                DrawRadialFill(ctx, r, uv, color);
            else
                DrawLinearFill(ctx, r, uv, color);
            break;
    }
}

void Image::DrawSimple(const UIDrawContext& ctx, const Rect& r, const Uv& uv, Color color) {
    EmitQuad(ctx, texture(), Quad(ctx, r.min(), r.max(), uv.lo, uv.hi, color));
}

// Cuts the rectangle into a 3 x 3 grid whose corners keep their border size while the bands
// between them stretch. Both callers check first that there is a sprite with borders.
void Image::DrawSliced(const UIDrawContext& ctx, const Rect& r, const Uv& uv, Color color) {
    const SpriteBorder& b = m_sprite->border();
    const float tw = static_cast<float>(m_sprite->texture()->width());
    const float th = static_cast<float>(m_sprite->texture()->height());
    float left = b.left * pixelsPerUnitMultiplier, right = b.right * pixelsPerUnitMultiplier;
    float bottom = b.bottom * pixelsPerUnitMultiplier, top = b.top * pixelsPerUnitMultiplier;
    // A rectangle smaller than its borders shrinks them in proportion rather than overlapping them.
    if (left + right > r.width && left + right > 0.f) {
        // Borders of 20 and 20 in a width of 30 give k = 0.75, so each becomes 15.
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0.f) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    // Shrunk borders meet at one shared edge: the middle band's far edge is never computed short of
    // its near one, so the pieces on either side of an empty middle neither overlap nor part.
    const float xs[4] = {r.x, r.x + left, std::max(r.x + left, r.xMax() - right), r.xMax()};
    const float ys[4] = {r.y, r.y + bottom, std::max(r.y + bottom, r.yMax() - top), r.yMax()};
    // Texture cuts use the unscaled borders, so enlarged or shrunk corners still show their whole
    // part of the sprite.
    const float us[4] = {uv.lo.x, uv.lo.x + b.left / tw, uv.hi.x - b.right / tw, uv.hi.x};
    const float vs[4] = {uv.hi.y, uv.hi.y - b.bottom / th, uv.lo.y + b.top / th, uv.lo.y};  // bottom to top
    std::vector<UIDrawList::Vertex> vertices;
    std::vector<int> indices;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter) continue;
            // Bands without size, such as a side with no border, add no triangles.
            if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
            // vs runs bottom to top, so vs[y + 1] is the upper edge that Quad expects in uvLo.
            const auto q = Quad(ctx, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y + 1]}, {us[x + 1], vs[y]}, color);
            const int base = static_cast<int>(vertices.size());
            vertices.insert(vertices.end(), q.begin(), q.end());
            for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
        }
    }
    Emit(ctx, texture(), vertices, indices);
}

void Image::DrawLinearFill(const UIDrawContext& ctx, const Rect& r, const Uv& uv, Color color) {
    Rect part = r;
    if (fillMethod == FillMethod::Horizontal) {
        part.width = r.width * m_fillAmount;
        // Filling from the right keeps the right edge fixed: 0.25 of a width of 200 is 50 wide and
        // starts 150 in.
        if (fillOrigin == OriginRight) part.x = r.xMax() - part.width;
    } else if (fillMethod == FillMethod::Vertical) {
        part.height = r.height * m_fillAmount;
        if (fillOrigin == OriginTop) part.y = r.yMax() - part.height;
    }
    if (fillSliced && m_sprite && !m_sprite->border().IsZero() && fillMethod != FillMethod::Radial360) {
        // The full sprite coordinates go with the reduced rectangle, so both end caps appear in
        // the filled part.
        DrawSliced(ctx, part, uv, color);
        return;
    }
    // Coordinates are taken relative to the full rectangle, so the fill uncovers the sprite
    // instead of squeezing it. lo belongs to the bottom left corner and so holds the larger v,
    // hence the swapped y values in the Quad call.
    const Vector2 lo = UvAt(part.min(), r, uv.lo, uv.hi);
    const Vector2 hi = UvAt(part.max(), r, uv.lo, uv.hi);
    EmitQuad(ctx, texture(), Quad(ctx, part.min(), part.max(), {lo.x, hi.y}, {hi.x, lo.y}, color));
}

// Builds a triangle fan around the centre. Angles are in degrees, counter-clockwise from the
// right; those in the outline list count from the start ray in the fill direction.
void Image::DrawRadialFill(const UIDrawContext& ctx, const Rect& r, const Uv& uv, Color color) {
    static constexpr float kOriginAngle[4] = {-90.f, 0.f, 90.f, 180.f};
    const float start = kOriginAngle[std::clamp(fillOrigin, 0, 3)];
    const float dir = fillClockwise ? -1.f : 1.f;
    const float sweep = 360.f * m_fillAmount;
    // The outline: the start ray, every corner passed on the way, the end ray.
    std::vector<float> angles{0.f};
    const float cornerAngles[4] = {
        std::atan2(r.height, r.width) * Mathf::Rad2Deg, 180.f - std::atan2(r.height, r.width) * Mathf::Rad2Deg,
        180.f + std::atan2(r.height, r.width) * Mathf::Rad2Deg, 360.f - std::atan2(r.height, r.width) * Mathf::Rad2Deg};
    std::vector<float> passed;
    for (float c : cornerAngles) {
        // In a square filled clockwise from the top by 0.25, the sweep is 90. The top right corner
        // at 45 gives (45 - 90) * -1 = 45 and is kept; the top left at 135 gives -45, wrapped to
        // 315, and is not reached. Leaving out a passed corner would cut it off with a straight
        // line.
        const float along = Mathf::Repeat((c - start) * dir, 360.f);
        if (along > 0.f && along < sweep) passed.push_back(along);
    }
    // A clockwise fill meets the corners in the reverse of their listed order, and the fan needs
    // them in the order passed.
    std::sort(passed.begin(), passed.end());
    angles.insert(angles.end(), passed.begin(), passed.end());
    angles.push_back(sweep);
    std::vector<UIDrawList::Vertex> vertices;
    std::vector<int> indices;
    auto vertex = [&](Vector2 p) {
        vertices.push_back({ctx.localToScreen.Apply(p), UvAt(p, r, uv.lo, uv.hi), color});
    };
    vertex(r.center());
    for (float a : angles) vertex(EdgePoint(r, start + dir * a));
    // Each triangle joins the centre, vertex 0, with two neighbouring outline points: three angles
    // give two triangles.
    for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    Emit(ctx, texture(), vertices, indices);
}

// The minimum is the room both borders need before DrawSliced starts shrinking them. Otherwise it
// is 0, which layout reads as a real size, unlike a negative value.
float Image::minWidth() const {
    return type == Type::Sliced && m_sprite ? (m_sprite->border().left + m_sprite->border().right) * pixelsPerUnitMultiplier : 0.f;
}
float Image::minHeight() const {
    return type == Type::Sliced && m_sprite ? (m_sprite->border().bottom + m_sprite->border().top) * pixelsPerUnitMultiplier : 0.f;
}
float Image::preferredWidth() const { return m_sprite ? static_cast<float>(m_sprite->rect().w) : 0.f; }
float Image::preferredHeight() const { return m_sprite ? static_cast<float>(m_sprite->rect().h) : 0.f; }

}  // namespace engine
