/*
 * Checks where rows, columns and grids put their children, and when a placement is worked out
 * again. Most tests build a panel with children of known preferred sizes, call
 * LayoutRebuilder::Rebuild on it and compare rectangles measured from the panel's top-left corner
 * with y down. The last test leaves the work to the canvas's own frames instead, and also reads
 * the canvas's build counter to see that an idle frame costs no new walk. Table-driven tests make
 * a new panel for each case, so settings from one case do not reach the next.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

class LayoutTest : public uitest::UITest {
protected:
    // A 400 x 300 panel whose rectangle starts at (0, 0) top-left in the expectations below.
    RectTransform* Panel() {
        RectTransform* p = RectTransform::Create("panel", root);
        p->SetSizeDelta({400.f, 300.f});
        return p;
    }
    // Gives the child the same size twice, as layout preferences and as its own size delta, so a
    // group that controls sizes and one that leaves them alone start from equal numbers. The
    // flexible weight goes to both axes; the default of -1 gives the child no share of spare room.
    RectTransform* Child(RectTransform* parent, Vector2 preferred, float flexible = -1.f) {
        RectTransform* c = RectTransform::Create("child", parent);
        auto* e = c->gameObject()->AddComponent<LayoutElement>();
        e->SetPreferredWidth(preferred.x);
        e->SetPreferredHeight(preferred.y);
        e->SetFlexibleWidth(flexible);
        e->SetFlexibleHeight(flexible);
        c->SetSizeDelta(preferred);
        return c;
    }
    // The child's rectangle from the parent's top-left corner, y down: {x, y, w, h}.
    static Rect Placed(RectTransform* child) {
        // Corners run from bottom-left through top-left to top-right, so 1 to 2 is the width and 0
        // to 1 the height. Both top-left points are in world space, where y grows upwards;
        // subtracting the child's from the parent's turns it downwards. This holds for panels that
        // are neither turned nor scaled, as here.
        const Rect pr = child->parentRect()->rect();
        const auto corners = child->GetWorldCorners();
        const Vector2 parentTopLeft = child->parentRect()->transform()->localToWorldMatrix().Apply({pr.x, pr.yMax()});
        return {corners[1].x - parentTopLeft.x, parentTopLeft.y - corners[1].y, corners[2].x - corners[1].x,
                corners[1].y - corners[0].y};
    }
};

// Compares with a small tolerance, since placed rectangles come back through world matrices in
// float. A failure is reported at these lines, so callers that loop over cases name the current
// one with SCOPED_TRACE.
void ExpectRect(const Rect& a, const Rect& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.width, b.width, 1e-3f);
    EXPECT_NEAR(a.height, b.height, 1e-3f);
}

struct LinearCase {
    const char* name;
    bool vertical;
    TextAnchor alignment;
    bool control;
    bool expand;
    // Weight passed to the first child for both axes. A positive value lets it take the spare
    // room, as in the flexible row case.
    float flexibleOfFirst;
    Rect first, second;
};

// The padding leaves 380 x 280 inside the panel. In a column the children need 50 + 20 + 40 = 110,
// so 170 is spare: centred, the first starts at 10 + 85 = 95; expanded, each child gains 85 and
// they become 135 and 125 tall. In a row they need 180, so 200 is spare: the flexible first child
// grows to 300 and pushes the second to 10 + 300 + 20 = 330, while the centred row starts at 10 +
// 100 = 110.
TEST_F(LayoutTest, RowsAndColumnsPlaceChildren) {
    // Padding 10 all round, spacing 20, children of preferred sizes 100 x 50 and 60 x 40.
    const LinearCase cases[] = {
        {"column, upper left, fixed sizes",
         true,
         TextAnchor::UpperLeft,
         false,
         false,
         -1.f,
         {10, 10, 100, 50},
         {10, 80, 60, 40}},
        {"column, middle centre",
         true,
         TextAnchor::MiddleCenter,
         false,
         false,
         -1.f,
         {150, 95, 100, 50},
         {170, 165, 60, 40}},
        {"column, lower right",
         true,
         TextAnchor::LowerRight,
         false,
         false,
         -1.f,
         {290, 180, 100, 50},
         {330, 250, 60, 40}},
        {"column, controlled and expanded",
         true,
         TextAnchor::UpperLeft,
         true,
         true,
         -1.f,
         {10, 10, 380, 135},
         {10, 165, 380, 125}},
        {"row, controlled, first flexible",
         false,
         TextAnchor::UpperLeft,
         true,
         false,
         1.f,
         {10, 10, 300, 280},
         {330, 10, 60, 40}},
        {"row, lower centre, fixed sizes",
         false,
         TextAnchor::LowerCenter,
         false,
         false,
         -1.f,
         {110, 240, 100, 50},
         {230, 250, 60, 40}},
    };
    for (const LinearCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* panel = Panel();
        // The two branches yield different pointer types, so one is cast to the shared base and
        // the other then converts by itself.
        HorizontalOrVerticalLayoutGroup* group = c.vertical
                                                     ? static_cast<HorizontalOrVerticalLayoutGroup*>(
                                                           panel->gameObject()->AddComponent<VerticalLayoutGroup>())
                                                     : panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
        group->padding = {10, 10, 10, 10};
        group->spacing = 20;
        group->childAlignment = c.alignment;
        // With control on, the group sets the children's sizes; with it off, it moves them and
        // their own size deltas stay.
        group->childControlWidth = group->childControlHeight = c.control;
        group->childForceExpandWidth = group->childForceExpandHeight = c.expand;
        RectTransform* a = Child(panel, {100, 50}, c.flexibleOfFirst);
        RectTransform* b = Child(panel, {60, 40});
        if (c.flexibleOfFirst > 0.f) {
            // Only the first child stretches along the row; across it both fill when controlled.
            b->gameObject()->GetComponent<LayoutElement>()->SetFlexibleHeight(-1.f);
            a->gameObject()->GetComponent<LayoutElement>()->SetFlexibleHeight(1.f);
        }
        LayoutRebuilder::Rebuild(panel);
        ExpectRect(Placed(a), c.first);
        ExpectRect(Placed(b), c.second);
        Object::Destroy(panel->gameObject());
    }
}

// The hidden and the ignored child both come before the shown one, so if either still took room
// the shown child would start at y 50 or lower instead of 0.
TEST_F(LayoutTest, InactiveAndIgnoredChildrenTakeNoRoom) {
    RectTransform* panel = Panel();
    auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->childControlWidth = group->childControlHeight = false;
    group->childForceExpandWidth = group->childForceExpandHeight = false;
    RectTransform* hidden = Child(panel, {100, 50});
    hidden->gameObject()->SetActive(false);
    RectTransform* ignored = Child(panel, {100, 50});
    ignored->gameObject()->GetComponent<LayoutElement>()->ignoreLayout = true;
    RectTransform* shown = Child(panel, {100, 50});
    LayoutRebuilder::Rebuild(panel);
    ExpectRect(Placed(shown), {0, 0, 100, 50});
}

// Cells repeat every 110 units (100 plus a gap of 10). Filling rows of two, child 3 opens the
// second row at (0, 110) and child 5 the third at (0, 220). Filling columns of three, child 3 ends
// the first column at (0, 220) and child 5 is second in the next at (110, 110). From the upper
// right, rows begin in the right-hand column at x 110, not at the panel's right edge: the 210-wide
// block itself stays at the left.
TEST_F(LayoutTest, GridFillsRowsFromItsStartCorner) {
    struct GridCase {
        const char* name;
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::StartAxis axis;
        Vector2 third, fifth;  // top-left of children 3 and 5
    } cases[] = {
        {"rows from upper left",
         GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::StartAxis::Horizontal,
         {0, 110},
         {0, 220}},
        {"columns from upper left",
         GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::StartAxis::Vertical,
         {0, 220},
         {110, 110}},
        {"rows from upper right",
         GridLayoutGroup::Corner::UpperRight,
         GridLayoutGroup::StartAxis::Horizontal,
         {110, 110},
         {110, 220}},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* panel = Panel();
        auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
        grid->cellSize = {100, 100};
        grid->spacing = {10, 10};
        grid->constraint = c.axis == GridLayoutGroup::StartAxis::Horizontal
                               ? GridLayoutGroup::Constraint::FixedColumnCount
                               : GridLayoutGroup::Constraint::FixedRowCount;
        // Two columns or three rows both shape five cells into a 2 x 3 block, so one preferred
        // height fits all the cases.
        grid->constraintCount = c.axis == GridLayoutGroup::StartAxis::Horizontal ? 2 : 3;
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        std::vector<RectTransform*> kids;
        for (int i = 0; i < 5; ++i) kids.push_back(RectTransform::Create("cell", panel));
        LayoutRebuilder::Rebuild(panel);
        ExpectRect(Placed(kids[2]), {c.third.x, c.third.y, 100, 100});
        ExpectRect(Placed(kids[4]), {c.fifth.x, c.fifth.y, 100, 100});
        EXPECT_FLOAT_EQ(grid->preferredHeight(), 320.f);  // three rows of 100 and two gaps of 10
        Object::Destroy(panel->gameObject());
    }
}

// The group reports its preferred height and the fitter on the same object applies it, replacing
// the panel's initial 300 with 4 x 50 + 3 x 10 = 230.
TEST_F(LayoutTest, ContentSizeFitterGrowsWithAColumn) {
    RectTransform* content = Panel();
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1.f});
    auto* group = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->spacing = 10;
    group->childForceExpandHeight = false;
    auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 4; ++i) Child(content, {100, 50});
    LayoutRebuilder::Rebuild(content);
    EXPECT_FLOAT_EQ(content->rect().height, 4 * 50 + 3 * 10);
}

TEST_F(LayoutTest, ChildMovedByATweenStaysUntilTheLayoutChanges) {
    RectTransform* panel = Panel();
    auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->childControlWidth = group->childControlHeight = false;
    group->childForceExpandWidth = group->childForceExpandHeight = false;
    RectTransform* a = Child(panel, {100, 50});
    LayoutRebuilder::Rebuild(panel);
    const Vector2 placed = a->anchoredPosition();
    // Stands in for a tween's write between two layouts. The next rebuild computes the same
    // placement as before, so it must leave the moved child where it is.
    a->SetAnchoredPosition(placed + Vector2{30, 0});
    LayoutRebuilder::Rebuild(panel);
    EXPECT_EQ(a->anchoredPosition(), placed + Vector2(30, 0));
    group->padding.left = 5;  // a real change places it again
    LayoutRebuilder::Rebuild(panel);
    // The new placement is measured from the original one: the 30 added by hand is gone, not
    // summed with the padding.
    EXPECT_EQ(a->anchoredPosition(), placed + Vector2(5, 0));
}

// The canvas keeps its layout work between frames and walks its subtree again only when the
// shape changes; every kind of change still shows in the next frames.
struct CanvasChangeCase {
    const char* name;
    // Changes the row {a, b} under `panel`; `c` is a spare child of the canvas, outside the row.
    void (*change)(RectTransform* panel, RectTransform* a, RectTransform* b, RectTransform* c);
    // Left edges of a, b and c afterwards (-1: not placed by the row).
    float ax, bx, cx;
    // Top edge of b afterwards; it stays 0 unless the row becomes a column.
    float by = 0.f;
};

// Before the change a spans 0 to 100 and b 100 to 180, and the expected edges follow from that. A
// 10-wide child in front shifts both by 10, c moved in lands after b at 180, and b moved first
// puts a at 80.
TEST_F(LayoutTest, CanvasRedoesItsLayoutAfterEveryKindOfChange) {
    const CanvasChangeCase cases[] = {
        {"nothing", [](RectTransform*, RectTransform*, RectTransform*, RectTransform*) {}, 0, 100, -1},
        {"child added in front",
         [](RectTransform* panel, RectTransform*, RectTransform*, RectTransform*) {
             RectTransform* d = RectTransform::Create("d", panel);
             d->gameObject()->AddComponent<LayoutElement>()->SetPreferredWidth(10);
             // A new child joins at the end of the row, so it is moved to the front to push a and
             // b along.
             d->transform()->SetAsFirstSibling();
         },
         10, 110, -1},
        {"child moved in",
         [](RectTransform* panel, RectTransform*, RectTransform*, RectTransform* c) {
             c->transform()->SetParent(panel->transform(), false);
         },
         0, 100, 180},
        {"moved first",
         [](RectTransform*, RectTransform*, RectTransform* b, RectTransform*) { b->transform()->SetAsFirstSibling(); },
         80, 0, -1},
        {"preferred width",
         [](RectTransform*, RectTransform* a, RectTransform*, RectTransform*) {
             a->gameObject()->GetComponent<LayoutElement>()->SetPreferredWidth(150);
         },
         0, 150, -1},
        {"spacing",
         [](RectTransform* panel, RectTransform*, RectTransform*, RectTransform*) {
             panel->gameObject()->GetComponent<HorizontalLayoutGroup>()->spacing = 7;
         },
         0, 107, -1},
        {"child hidden",
         [](RectTransform*, RectTransform* a, RectTransform*, RectTransform*) { a->gameObject()->SetActive(false); },
         -1, 0, -1},
        {"child destroyed",
         [](RectTransform*, RectTransform* a, RectTransform*, RectTransform*) { Object::Destroy(a->gameObject()); }, -1,
         0, -1},
        {"group disabled then re-enabled",
         [](RectTransform* panel, RectTransform* a, RectTransform*, RectTransform*) {
             auto* g = panel->gameObject()->GetComponent<HorizontalLayoutGroup>();
             g->SetEnabled(false);
             // Changed while the group is off, so enabling it again has to pick up a width it did
             // not see being set: b moves to 30.
             a->gameObject()->GetComponent<LayoutElement>()->SetPreferredWidth(30);
             g->SetEnabled(true);
         },
         0, 30, -1},
        {"group swapped for a column",
         [](RectTransform* panel, RectTransform*, RectTransform*, RectTransform*) {
             // The swap happens between two frames. In the column b sits below a, at x 0 and y 50.
             Object::Destroy(panel->gameObject()->GetComponent<HorizontalLayoutGroup>());
             auto* column = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
             column->childControlWidth = column->childControlHeight = true;
             column->childForceExpandWidth = column->childForceExpandHeight = false;
         },
         0, 0, -1, 50},
    };
    for (const CanvasChangeCase& k : cases) {
        SCOPED_TRACE(k.name);
        // The reset discards the fixture's canvas, so canvas and root must be set again before
        // Panel() and Child() use them.
        Runtime::Instance().Reset();
        canvas = Canvas::Create("Canvas");
        root = canvas->rectTransform();
        RectTransform* panel = Panel();
        auto* row = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
        row->childControlWidth = row->childControlHeight = true;
        row->childForceExpandWidth = row->childForceExpandHeight = false;
        RectTransform* a = Child(panel, {100, 50});
        RectTransform* b = Child(panel, {80, 50});
        RectTransform* c = Child(root, {60, 50});
        c->SetAnchors({0.f, 1.f}, {0.f, 1.f});
        // Far to the left of the row, so c cannot be at the expected 180 unless the row has placed
        // it.
        c->SetAnchoredPosition({-500.f, 0.f});
        Frame();
        Frame();
        ExpectRect(Placed(b), {100, 0, 80, 50});
        // Read after two frames have settled the layout; the idle frame that follows must leave
        // the count as it is.
        const int builds = canvas->layoutPlan().builds();
        Frame();
        EXPECT_EQ(canvas->layoutPlan().builds(), builds) << "an unchanged canvas is not walked again";
        k.change(panel, a, b, c);
        Frame();
        Frame();
        // A negative edge skips the check. This matters for the destroyed child, whose pointer
        // must not be used after the frames above.
        if (k.ax >= 0) {
            EXPECT_NEAR(Placed(a).x, k.ax, 1e-3f);
        }
        EXPECT_NEAR(Placed(b).x, k.bx, 1e-3f);
        EXPECT_NEAR(Placed(b).y, k.by, 1e-3f);
        if (k.cx >= 0) {
            EXPECT_NEAR(Placed(c).x, k.cx, 1e-3f);
        }
    }
}

}  // namespace
