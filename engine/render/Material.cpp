/*
 * Looks up named float properties; an unset name reads as 0 without being added.
 */
#include "engine/render/Material.h"

namespace engine {

float Material::GetFloat(const std::string& property) const {
    const auto it = m_floats.find(property);
    return it != m_floats.end() ? it->second : 0.f;
}

}  // namespace engine
