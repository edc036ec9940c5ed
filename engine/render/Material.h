#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/GeometryBatch.h"
#include "engine/render/Texture.h"

namespace engine {

// How a surface is drawn: a texture (repeating), a tint, a texture offset and scale applied to
// the mesh's coordinates (uv * scale + offset; animate the offset to scroll water or ground), a
// blend mode, and named float properties that effects read.
class Material {
public:
    Material() = default;
    explicit Material(std::shared_ptr<Texture> texture) : mainTexture(std::move(texture)) {}

    std::string name;
    std::shared_ptr<Texture> mainTexture;
    Color color = Color::white();
    Vector2 mainTextureOffset{};
    Vector2 mainTextureScale{1.f, 1.f};
    GeometryBatch::Blend blend = GeometryBatch::Blend::Alpha;

    void SetFloat(const std::string& property, float value) { m_floats[property] = value; }
    float GetFloat(const std::string& property) const;
    bool HasProperty(const std::string& property) const { return m_floats.count(property) != 0; }

private:
    std::map<std::string, float> m_floats;
};

}  // namespace engine
