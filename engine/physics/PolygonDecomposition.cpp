/*
 * Cleans, orients, tests and splits closed point paths with plain float arithmetic and no shared
 * state. ConvexPieces works on vertex indices: Triangulate clips ears into triangles, MergePieces
 * joins neighbours across shared edges, and only the final pieces are copied back to points. The
 * convexity and ear tests read a positive cross product as a left turn, so their input has to be
 * counter-clockwise first; Contains works with either winding.
 */
#include "engine/physics/PolygonDecomposition.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace engine {

namespace {
using Index = std::vector<int>;
using Path = PolygonDecomposition::Path;

// Twice the signed area of the triangle, positive when b lies left of the line o to a: (0,0),
// (1,0), (0,1) gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Relative tolerance for "turns left": scale-aware so large planets and small props both work.
float TurnTolerance(Vector2 a, Vector2 b, Vector2 c) { return 1e-6f * ((b - a).Magnitude() * (c - b).Magnitude()); }

// Needs a counter-clockwise triangle; points on an edge count as inside.
bool InsideTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0.f && Cross(b, c, p) >= 0.f && Cross(c, a, p) >= 0.f;
}

// An ear is a clear left turn whose triangle holds no other remaining vertex. Straight corners
// fail the first test.
bool IsEar(const Path& pts, const Index& prev, const Index& next, int i) {
    const Vector2 a = pts[prev[i]], b = pts[i], c = pts[next[i]];
    if (Cross(a, b, c) <= TurnTolerance(a, b, c)) return false;
    for (int j = next[next[i]]; j != prev[i]; j = next[j]) {
        const Vector2 p = pts[j];
        // A vertex repeated at a corner's position would count as inside and block the ear, so it
        // is skipped.
        if (p == a || p == b || p == c) continue;
        if (InsideTriangle(p, a, b, c)) return false;
    }
    return true;
}

// The remaining outline is a ring in prev and next, so clipping a vertex only relinks its two
// neighbours. Each clip yields at most one triangle, which gives n - 2 at most.
std::vector<Index> Triangulate(const Path& pts) {
    const int n = static_cast<int>(pts.size());
    Index prev(n), next(n);
    for (int i = 0; i < n; ++i) {
        prev[i] = (i + n - 1) % n;
        next[i] = (i + 1) % n;
    }
    std::vector<Index> tris;
    int remaining = n;
    int i = 0;
    while (remaining > 3) {
        int scanned = 0;
        while (scanned < remaining && !IsEar(pts, prev, next, i)) {
            i = next[i];
            ++scanned;
        }
        // No ear on a self-touching path: clip anyway so the loop always ends.
        const int p = prev[i], q = next[i];
        // Flat or right-turning corners leave the ring without a triangle, so the triangles kept
        // are counter-clockwise.
        if (Cross(pts[p], pts[i], pts[q]) > 0.f) tris.push_back({p, i, q});
        next[p] = q;
        prev[q] = p;
        --remaining;
        i = q;
    }
    if (Cross(pts[prev[i]], pts[i], pts[next[i]]) > 0.f) tris.push_back({prev[i], i, next[i]});
    return tris;
}

// Slight right turns within the tolerance pass as straight, so rounding does not block a merge.
bool ConvexIndexed(const Path& pts, const Index& poly) {
    const size_t n = poly.size();
    for (size_t k = 0; k < n; ++k) {
        const Vector2 a = pts[poly[k]], b = pts[poly[(k + 1) % n]], c = pts[poly[(k + 2) % n]];
        if (Cross(a, b, c) < -TurnTolerance(a, b, c)) return false;
    }
    return true;
}

// Joins P (holding edge i->j at position a) and Q (holding j->i at position b) along that edge.
Index Join(const Index& p, size_t a, const Index& q, size_t b) {
    // With p = {0,1,2}, a = 2 and q = {0,2,3}, b = 0, the shared edge is 2->0: p is copied from
    // index 0 as 0, 1, 2, then q adds 3. The result has p + q - 2 vertices.
    Index out;
    for (size_t k = 0; k < p.size(); ++k) out.push_back(p[(a + 1 + k) % p.size()]);  // j ... i
    for (size_t k = 2; k < q.size(); ++k) out.push_back(q[(b + k) % q.size()]);      // after i ... before j
    return out;
}

// Pieces wind the same way, so a shared edge appears as i->j in one and j->i in the other; looking
// up the reverse edge finds the neighbour.
void MergePieces(const Path& pts, std::vector<Index>& polys, int maxVertices) {
    std::map<std::pair<int, int>, size_t> owner;  // directed edge -> piece
    for (size_t k = 0; k < polys.size(); ++k)
        for (size_t e = 0; e < polys[k].size(); ++e) owner[{polys[k][e], polys[k][(e + 1) % polys[k].size()]}] = k;
    std::vector<bool> alive(polys.size(), true);
    for (size_t k = 0; k < polys.size(); ++k) {
        bool merged = true;
        // Each merge changes p and its edges, so the scan starts again from the first edge until
        // no neighbour fits.
        while (merged && alive[k]) {
            merged = false;
            Index& p = polys[k];
            for (size_t e = 0; e < p.size() && !merged; ++e) {
                const int i = p[e], j = p[(e + 1) % p.size()];
                auto it = owner.find({j, i});
                if (it == owner.end() || it->second == k || !alive[it->second]) continue;
                const Index& q = polys[it->second];
                // With a limit of 8, pieces of 6 and 4 may join (8 vertices), while 7 and 4 may
                // not (9).
                if (static_cast<int>(p.size() + q.size()) - 2 > maxVertices) continue;
                const size_t b = static_cast<size_t>(std::find(q.begin(), q.end(), j) - q.begin());
                Index joined = Join(p, e, q, b);
                if (!ConvexIndexed(pts, joined)) continue;
                // Copied out first, because erasing {j, i} below invalidates the iterator.
                const size_t other = it->second;
                alive[other] = false;
                owner.erase({i, j});
                owner.erase({j, i});
                p = std::move(joined);
                // The absorbed piece's outer edges must now point to k, or later lookups would
                // reach a dead piece.
                for (size_t f = 0; f < p.size(); ++f) owner[{p[f], p[(f + 1) % p.size()]}] = k;
                merged = true;
            }
        }
    }
    std::vector<Index> kept;
    for (size_t k = 0; k < polys.size(); ++k)
        if (alive[k]) kept.push_back(std::move(polys[k]));
    polys = std::move(kept);
}
}  // namespace

float PolygonDecomposition::SignedArea2(const Path& path) {
    float area = 0.f;
    const size_t n = path.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = path[i], b = path[(i + 1) % n];
        // Shoelace sum; a counter-clockwise unit square gives 2.
        area += a.x * b.y - a.y * b.x;
    }
    return area;
}

PolygonDecomposition::Path PolygonDecomposition::Clean(const Path& path, float minDistance) {
    Path out;
    const float min2 = minDistance * minDistance;
    for (Vector2 p : path) {
        if (!p.IsFinite()) continue;
        if (out.empty() || (p - out.back()).SqrMagnitude() > min2) out.push_back(p);
    }
    while (out.size() > 1 && (out.front() - out.back()).SqrMagnitude() <= min2) out.pop_back();
    return out;
}

PolygonDecomposition::Path PolygonDecomposition::CounterClockwise(Path path) {
    // A path with zero area keeps its order.
    if (SignedArea2(path) < 0.f) std::reverse(path.begin(), path.end());
    return path;
}

bool PolygonDecomposition::IsConvex(const Path& ccw) {
    Index all(ccw.size());
    for (size_t i = 0; i < ccw.size(); ++i) all[i] = static_cast<int>(i);
    return ccw.size() >= 3 && ConvexIndexed(ccw, all);
}

std::vector<PolygonDecomposition::Path> PolygonDecomposition::ConvexPieces(const Path& ccw, int maxVertices) {
    std::vector<Path> out;
    if (ccw.size() < 3) return out;
    std::vector<Index> polys = Triangulate(ccw);
    MergePieces(ccw, polys, maxVertices);
    for (const Index& poly : polys) {
        Path piece;
        for (int i : poly) piece.push_back(ccw[i]);
        out.push_back(std::move(piece));
    }
    return out;
}

bool PolygonDecomposition::Contains(const Path& path, Vector2 p) {
    bool inside = false;
    const size_t n = path.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vector2 a = path[i], b = path[j];
        // Counts crossings to the right of p. The half-open comparison counts a vertex shared by
        // two edges correctly and excludes horizontal edges, so the division never meets b.y ==
        // a.y. For a unit square and (0.5, 0.5), only the edge at x = 1 toggles, giving inside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

}  // namespace engine
