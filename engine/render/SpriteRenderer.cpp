/*
 * Turns a sprite into triangles for the frame's geometry batch. Both the culling box and the drawn
 * geometry start from a rectangle placed around the pivot, are mirrored in local space and then go
 * through the object's matrix, so they must change together. A plain quad serves Simple mode and
 * sprites without borders; Sliced mode with borders builds a grid of nine cells instead.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
const int kQuad[6] = {0, 1, 2, 0, 2, 3};

float Mirror(bool flip) { return flip ? -1.f : 1.f; }
}  // namespace

// The pivot lands on the local origin: a 2 x 1 sprite with pivot (0.5, 0) gives left -1, bottom 0,
// right 1, top 1.
void SpriteRenderer::LocalRect(const Sprite& sprite, float out[4]) {
    const Vector2 s = sprite.size();
    const Vector2 p = sprite.pivot();
    out[0] = -p.x * s.x;
    out[1] = -p.y * s.y;
    out[2] = (1.f - p.x) * s.x;
    out[3] = (1.f - p.y) * s.y;
}

// Needs a sprite, which both callers check first. Outside Simple mode the rectangle comes from
// `size`, with the same pivot rule.
void SpriteRenderer::DrawnRect(float out[4]) const {
    if (drawMode == DrawMode::Simple) {
        LocalRect(*sprite, out);
        return;
    }
    const Vector2 p = sprite->pivot();
    out[0] = -p.x * size.x;
    out[1] = -p.y * size.y;
    out[2] = (1.f - p.x) * size.x;
    out[3] = (1.f - p.y) * size.y;
}

Bounds SpriteRenderer::bounds() const {
    Bounds b;
    if (!sprite) return b;
    float r[4];
    DrawnRect(r);
    const Affine2D m = transform()->localToWorldMatrix();
    const float fx = Mirror(flipX), fy = Mirror(flipY);
    // All four corners are transformed because under rotation any of them can be the extreme one.
    // Without a sprite the box stays as constructed.
    for (const Vector2 c : {Vector2{r[0], r[1]}, Vector2{r[2], r[1]}, Vector2{r[2], r[3]}, Vector2{r[0], r[3]}})
        b.Encapsulate(m.Apply({c.x * fx, c.y * fy}));
    return b;
}

void SpriteRenderer::Draw(RenderContext& context) {
    if (!sprite || color.a <= 0.f) return;
    const Affine2D m = context.worldToOutput * transform()->localToWorldMatrix();
    // Output pixels per image pixel: the sprite's pixels per unit against the matrix's scale.
    const float ppu = sprite->pixelsPerUnit() > 0.f ? sprite->pixelsPerUnit() : 1.f;
    // The root of the determinant is the geometric mean of the two axis scales: 200 and 50 pixels
    // per unit give 100, which at 100 image pixels per unit asks for scale 1. The absolute value
    // keeps mirrored matrices valid.
    SDL_Texture* texture = sprite->texture()->sdlTexture(std::sqrt(std::fabs(m.a * m.d - m.b * m.c)) / ppu);
    if (!texture) return;
    if (drawMode == DrawMode::Sliced && !sprite->border().IsZero()) {
        DrawSliced(context, texture, m);
        return;
    }
    float r[4];
    DrawnRect(r);
    const SDL_Rect& px = sprite->rect();
    const float tw = static_cast<float>(sprite->texture()->width());
    const float th = static_cast<float>(sprite->texture()->height());
    const float u0 = px.x / tw, u1 = (px.x + px.w) / tw;
    const float vTop = px.y / th, vBottom = (px.y + px.h) / th;
    const float fx = Mirror(flipX), fy = Mirror(flipY);
    // Corners counter-clockwise from the bottom left; texture v runs downwards.
    const Vector2 local[4] = {{r[0], r[1]}, {r[2], r[1]}, {r[2], r[3]}, {r[0], r[3]}};
    const float uv[4][2] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    RenderVertex v[4];
    // Flipping moves the corners while each keeps its texture coordinates, which is what mirrors
    // the image about the pivot.
    for (int i = 0; i < 4; ++i) {
        const Vector2 p = m.Apply({local[i].x * fx, local[i].y * fy});
        v[i] = RenderVertex{p.x, p.y, color, uv[i][0], uv[i][1]};
    }
    context.batch->AddTriangles(texture, blend, v, 4, kQuad, 6);
}

void SpriteRenderer::DrawSliced(RenderContext& context, SDL_Texture* texture, const Affine2D& m) {
    const Sprite& s = *sprite;
    const float ppu = s.pixelsPerUnit();
    const SpriteBorder& b = s.border();
    // Borders shrink together when the size is smaller than both borders.
    const float kx = std::min(1.f, size.x / std::max((b.left + b.right) / ppu, 1e-6f));
    const float ky = std::min(1.f, size.y / std::max((b.bottom + b.top) / ppu, 1e-6f));
    const Vector2 p = s.pivot();
    const float x0 = -p.x * size.x, y0 = -p.y * size.y;
    const float xs[4] = {x0, x0 + b.left / ppu * kx, x0 + size.x - b.right / ppu * kx, x0 + size.x};
    const float ys[4] = {y0, y0 + b.bottom / ppu * ky, y0 + size.y - b.top / ppu * ky, y0 + size.y};
    const SDL_Rect& px = s.rect();
    const float tw = static_cast<float>(s.texture()->width());
    const float th = static_cast<float>(s.texture()->height());
    const float us[4] = {px.x / tw, (px.x + b.left) / tw, (px.x + px.w - b.right) / tw, (px.x + px.w) / tw};
    // Listed from the bottom row up to match ys, so the values fall as the index rises.
    const float vs[4] = {(px.y + px.h) / th, (px.y + px.h - b.bottom) / th, (px.y + b.top) / th, px.y / th};
    const float fx = Mirror(flipX), fy = Mirror(flipY);
    RenderVertex v[16];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const Vector2 q = m.Apply({xs[i] * fx, ys[j] * fy});
            v[j * 4 + i] = RenderVertex{q.x, q.y, color, us[i], vs[j]};
        }
    int indices[54];
    int n = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // `a` is the cell's bottom left vertex in rows of four, so a + 4 lies directly above
            // it. Cell (1, 1) has a = 5 and uses 5, 6, 10 and 5, 10, 9. Nine cells of six indices
            // fill the 54.
            const int a = j * 4 + i;
            for (int k : {a, a + 1, a + 5, a, a + 5, a + 4}) indices[n++] = k;
        }
    context.batch->AddTriangles(texture, blend, v, 16, indices, n);
}

}  // namespace engine
