#pragma once
#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

class Graphic;
class RectTransform;

// A screen-space canvas: a root UI object that spans the 1080 x 1920 reference screen (which the
// display scales and letterboxes to the window), runs the layout of its subtree once a frame and
// draws it after the world, children over parents in hierarchy order. Canvases stack by
// sortingOrder (higher on top; equal orders by creation). Canvas space is reference pixels with
// y up and the origin at the lower-left corner; input points (y down) convert with CanvasPoint.
class Canvas : public Component {
public:
    static constexpr float referenceWidth = 1080.f;
    static constexpr float referenceHeight = 1920.f;

    // An active root object with a RectTransform and a canvas.
    static Canvas* Create(std::string name, int sortingOrder = 0);

    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order);
    RectTransform* rectTransform() const;
    // A canvas inside another one is part of it; only root canvases draw and take input.
    bool isRootCanvas() const;
    // Screen pixels per reference pixel.
    static float scaleFactor();

    // Reference point (origin top left, y down) to canvas space, and back.
    static Vector2 CanvasPoint(Vector2 referencePoint) {
        return {referencePoint.x, referenceHeight - referencePoint.y};
    }
    static Vector2 ReferencePoint(Vector2 canvasPoint) { return {canvasPoint.x, referenceHeight - canvasPoint.y}; }
    // Canvas space to the display's output pixels.
    static Affine2D CanvasToOutput();

    // Layout of the whole subtree and placement of every rect transform.
    void UpdateLayout();
    const LayoutRebuilder::Plan& layoutPlan() const { return m_layout; }
    void BuildDrawList(UIDrawList& list, const Affine2D& canvasToScreen, float screenScale);
    void Draw(SDL_Renderer* renderer);

    // The enabled root canvases, bottom first.
    static std::vector<Canvas*> ActiveCanvases();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Configure();
    void Register();
    void Unregister();

    int m_sortingOrder = 0;
    uint64_t m_order = 0;  // enable order, to break ties
    Runtime::HookId m_layoutHook = 0;
    RenderSystem::OverlayId m_overlay = 0;
    bool m_registered = false;
    UIDrawList m_list;
    LayoutRebuilder::Plan m_layout;
};

}  // namespace engine
