/*
 * Ties a renderer's registration with RenderSystem to its own lifetime, and stores the sorting
 * layer as an ID that is translated to and from names.
 */
#include "engine/render/Renderer.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayer.h"

namespace engine {

Renderer::Renderer()
    : m_sortingLayer(SortingLayer::defaultID()), m_creationIndex(RenderSystem::Instance().NextCreationIndex()) {
    RenderSystem::Instance().Register(this);
}

Renderer::~Renderer() { RenderSystem::Instance().Unregister(this); }

std::string Renderer::sortingLayerName() const { return SortingLayer::IDToName(m_sortingLayer); }

void Renderer::SetSortingLayerName(const std::string& name) { m_sortingLayer = SortingLayer::NameToID(name); }

// Zero until the component has a game object.
float Renderer::depth() const { return gameObject() ? transform()->position().z : 0.f; }

}  // namespace engine
