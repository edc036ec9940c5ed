#pragma once
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/Rect.h"

namespace engine {

// The placement of a UI object inside its parent's rectangle. Anchors are fractions of the
// parent's rectangle; the pivot is a fraction of this rectangle; the anchored position is the
// pivot's offset from the anchor reference point; the size delta is what the rectangle adds to
// the span between the anchors. Units are reference pixels, y up. Rotation and scale come from
// the object's Transform, whose local position this component keeps in step: moving the
// Transform moves the anchored position and the other way round.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    // A new active UI object under `parent` (a canvas or another UI object).
    static RectTransform* Create(std::string name, RectTransform* parent);

    Vector2 anchorMin() const { return m_anchorMin; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return m_anchorMax; }
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const { return m_pivot; }
    void SetPivot(Vector2 v);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    Vector2 sizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(Vector2 v) { m_sizeDelta = v; }
    // Offsets of the lower-left and upper-right corners from their anchors.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);
    // Sets the size along one axis, whatever the anchors, keeping the pivot where it is.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in local space: its pivot at the origin.
    Rect rect() const;
    // Lower-left, upper-left, upper-right, lower-right in canvas space (reference pixels, y up,
    // origin at the canvas's lower-left corner).
    std::array<Vector2, 4> GetWorldCorners() const;
    // A canvas-space point in this rectangle's local space.
    Vector2 CanvasToLocal(Vector2 canvasPoint) const;
    bool ContainsCanvasPoint(Vector2 canvasPoint) const;

    RectTransform* parentRect() const;
    // Brings the Transform's local position in line with the anchored position, after a change
    // of the parent's size or of this object's Transform.
    void Sync() const;

private:
    Vector2 AnchorReference() const;
    void Pull() const;
    void Push() const;

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100.f, 100.f};
    mutable Vector2 m_anchoredPosition{};
    mutable Vector2 m_writtenLocal{};  // the local position last written to the Transform
};

}  // namespace engine
