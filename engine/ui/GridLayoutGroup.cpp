/*
 * Places equally sized children in a grid and reports the size that grid needs. The two Calculate
 * methods turn the child count and the constraint into columns and rows, and from those into
 * sizes. SetCellsAlongAxis then works out the whole grid on each call but writes positions for one
 * axis only, so both axis passes must see the same settings and children to agree.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Rounds up: 7 children in rows of 3 give (7 + 2) / 3 = 3 rows.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }
}  // namespace

int GridLayoutGroup::FlexibleCount(float available, float pad, float cell, float gap) const {
    if (cell + gap <= 0.f) return INT_MAX;
    // n cells have n - 1 gaps, so one gap is added before dividing: 320 wide, padding 20, cell 100
    // and gap 10 give 310 / 110, hence 2 cells. The 0.001 keeps an exact fit from losing a cell to
    // rounding.
    return std::max(1, static_cast<int>(std::floor((available - pad + gap + 0.001f) / (cell + gap))));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(rectChildren().size());
    const int k = std::max(1, constraintCount);
    int minColumns = 1, preferredColumns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = k;
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, k);
    } else {
        // Prefers a nearly square grid: 10 children give 4 columns. The minimum stays at one
        // column.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    auto width = [&](int columns) { return padding.horizontal() + (cellSize.x + spacing.x) * columns - spacing.x; };
    SetLayoutInputForAxis(width(minColumns), width(std::max(1, preferredColumns)), -1.f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(rectChildren().size());
    const int k = std::max(1, constraintCount);
    int rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        rows = CeilDiv(count, k);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = k;
    } else {
        const RectTransform* rt = rectTransform();
        // The row count follows from the current width, so the width must be settled before this
        // runs.
        const float width = rt ? rt->rect().width : 0.f;
        rows = CeilDiv(count, FlexibleCount(width, padding.horizontal(), cellSize.x, spacing.x));
    }
    const float height = padding.vertical() + (cellSize.y + spacing.y) * rows - spacing.y;
    SetLayoutInputForAxis(height, height, -1.f, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const std::vector<RectTransform*>& children = rectChildren();
    const int count = static_cast<int>(children.size());
    const RectTransform* rt = rectTransform();
    if (!rt || count == 0) return;
    const Rect r = rt->rect();
    const int k = std::max(1, constraintCount);
    int cellsX = 1, cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = k;
        if (count > cellsX) cellsY = CeilDiv(count, cellsX);
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = k;
        if (count > cellsY) cellsX = CeilDiv(count, cellsY);
    } else {
        cellsX = FlexibleCount(r.width, padding.horizontal(), cellSize.x, spacing.x);
        cellsY = FlexibleCount(r.height, padding.vertical(), cellSize.y, spacing.y);
    }
    // Relies on the order of Corner: odd values are on the right, values from 2 up are at the
    // bottom.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    int perMainAxis, actualX, actualY;
    if (startAxis == StartAxis::Horizontal) {
        perMainAxis = cellsX;
        // Only cells in use count for the alignment: with room for 5 columns and 3 children, the
        // block is 3 columns wide.
        actualX = std::clamp(cellsX, 1, count);
        actualY = std::clamp(cellsY, 1, CeilDiv(count, perMainAxis));
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, count);
        actualX = std::clamp(cellsX, 1, CeilDiv(count, perMainAxis));
    }
    const Vector2 required{actualX * cellSize.x + (actualX - 1) * spacing.x,
                           actualY * cellSize.y + (actualY - 1) * spacing.y};
    const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        // With 3 cells on the main axis, child 4 lands at 1 along it and 1 across.
        int x = startAxis == StartAxis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int y = startAxis == StartAxis::Horizontal ? i / perMainAxis : i % perMainAxis;
        // A right or lower corner mirrors the index within the used block: of 3 columns, column 0
        // becomes 2.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        if (axis == 0)
            SetChildAlongAxis(children[static_cast<size_t>(i)], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
        else
            SetChildAlongAxis(children[static_cast<size_t>(i)], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

}  // namespace engine
