/*
 * Runs the stored factory while a local construction scope stays alive until the call returns.
 */
#include "Helpers/ObjectTemplate.h"

#include "engine/core/Runtime.h"

namespace Game::Helpers {

engine::GameObject* ObjectTemplate::Instantiate(engine::Transform* parent) const {
    if (!m_factory) return nullptr;
    engine::ConstructionScope scope;
    return m_factory(parent);
}

}  // namespace Game::Helpers
