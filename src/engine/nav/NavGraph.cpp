/*
 * Turns polygons into a visibility graph and finds shortest paths over it. SetOutline and
 * AddObstacle only record input; Build grows it into rings kept in flat arrays, picks convex
 * corners as nodes, links those that see each other and sizes the buffers that queries use.
 * FindPath then ties the start and the goal to the nodes for one query, through LinkStart and
 * LinkGoal in that order, and lets Search run A* over them. PointBlocked and SegmentClear decide
 * what is walkable, with small tolerances so that a path may run along a ring's edge.
 */
#include "engine/nav/NavGraph.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>

namespace vex {

namespace {

// Distances below this count as touching (world units).
constexpr double kTouch = 1e-5;
// Sines of angles below this count as parallel.
constexpr double kAngle = 1e-6;
// Vertices turning less than this are dropped as collinear.
constexpr double kCollinear = 1e-5;
// How far points pushed out of an obstacle are moved past its edge.
constexpr float kNudge = 1e-3f;
// A rounded corner never reaches further than this many radii from its original vertex.
constexpr double kMitreLimit = 4.0;
// Candidate ends nearer than this to the best one are equally good; the one nearer to the start wins.
constexpr float kTie = 2e-3f;

struct D2 {
    double x, y;
};
D2 ToD(Vector2 v) { return {v.x, v.y}; }
// Widens to double before subtracting, so nearby points do not lose digits to float rounding.
D2 Sub(Vector2 a, Vector2 b) { return {double(a.x) - b.x, double(a.y) - b.y}; }
double Cross(D2 a, D2 b) { return a.x * b.y - a.y * b.x; }
double Dot(D2 a, D2 b) { return a.x * b.x + a.y * b.y; }
double Len(D2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }
// A zero vector stays zero instead of dividing by zero; its cross products are then 0, which the
// angle tests read as parallel.
D2 Unit(D2 a) {
    double l = Len(a);
    return l > 0 ? D2{a.x / l, a.y / l} : D2{0, 0};
}
Vector2 ToF(D2 a) { return {float(a.x), float(a.y)}; }

// Shoelace sum, positive for a counter-clockwise ring: the square (0,0), (1,0), (1,1), (0,1) gives
// 0 + 1 + 1 + 0, halved to 1.
double SignedArea(const std::vector<Vector2>& r) {
    double a = 0;
    for (size_t i = 0, n = r.size(); i < n; ++i) a += Cross(ToD(r[i]), ToD(r[(i + 1) % n]));
    return a * 0.5;
}

// Drops repeated points, collinear points and spikes, until none is left.
void CleanRing(std::vector<Vector2>& r) {
    bool changed = true;
    // Dropping a point gives its neighbours a new angle, so the passes repeat until one changes
    // nothing.
    while (changed && r.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < r.size() && r.size() >= 3;) {
            size_t n = r.size();
            Vector2 prev = r[(i + n - 1) % n], cur = r[i], next = r[(i + 1) % n];
            D2 d0 = Sub(cur, prev), d1 = Sub(next, cur);
            double l0 = Len(d0), l1 = Len(d1);
            // Tested first because the collinearity check divides by both lengths.
            bool drop = l0 < 1e-6 || l1 < 1e-6;
            if (!drop) {
                // Straight on, or a spike that turns back on itself.
                drop = std::fabs(Cross(d0, d1) / (l0 * l1)) < kCollinear;
            }
            if (drop) {
                // The index stays put here, since the following point has moved into this slot.
                r.erase(r.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            } else {
                ++i;
            }
        }
    }
    if (r.size() < 3) r.clear();
}

// Moves every edge of a ring (walkable side on its left) by r toward its left; convex
// corners of the blocked side are rounded by an arc drawn around the circle, concave ones
// meet at the mitre point.
void OffsetRing(const std::vector<Vector2>& in, double r, double maxStep, std::vector<Vector2>& out) {
    out.clear();
    size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        Vector2 prev = in[(i + n - 1) % n], p = in[i], next = in[(i + 1) % n];
        D2 d0 = Unit(Sub(p, prev)), d1 = Unit(Sub(next, p));
        D2 n0{-d0.y, d0.x}, n1{-d1.y, d1.x};
        double turn = Cross(d0, d1);
        // With the walkable side on the left, a right turn is a convex corner of the blocked side.
        // The arc's vertices lie slightly outside the circle, at r / cos(step / 2), so that the
        // edges between them touch it and never cut inside r. A 90 degree corner with a 45 degree
        // maxStep gives k = 2 and two vertices about 1.082 r from p, at 22.5 and 67.5 degrees from
        // the first normal.
        if (turn < 0) {
            double theta = std::atan2(-turn, Dot(d0, d1));
            // The small subtraction keeps a ratio that rounding left just above a whole number
            // from adding a vertex.
            int k = std::max(1, static_cast<int>(std::ceil(theta / maxStep - 1e-9)));
            double step = theta / k;
            double rho = r / std::cos(step * 0.5);
            double a0 = std::atan2(n0.y, n0.x);
            for (int j = 0; j < k; ++j) {
                double a = a0 - (j + 0.5) * step;
                out.push_back({float(p.x + std::cos(a) * rho), float(p.y + std::sin(a) * rho)});
            }
        } else {
            D2 sum{n0.x + n1.x, n0.y + n1.y};
            double denom = 1.0 + Dot(n0, n1);
            // The mitre point lies where the two moved edges meet: for a right angle the normals
            // sum to length 1.414 and denom is 1, so reach is 1.414 r. Near a full reversal denom
            // goes to 0 and reach to infinity, which the cap below then bounds.
            double reach = denom > 1e-12 ? Len(sum) * r / denom : std::numeric_limits<double>::infinity();
            D2 dir = Unit(sum);
            if (Len(sum) < 1e-9) dir = n0;
            double l = std::min(reach, kMitreLimit * r);
            out.push_back({float(p.x + dir.x * l), float(p.y + dir.y * l)});
        }
    }
}

// Even-odd test with a ray toward +x.
bool RingContains(const Vector2* pts, int count, Vector2 p) {
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        Vector2 a = pts[i], b = pts[j];
        // Counting only one end as inclusive makes a vertex level with p count once, and skips
        // horizontal edges, so the division below never meets a zero height.
        if ((a.y > p.y) != (b.y > p.y)) {
            double x = a.x + (double(p.y) - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

double SegmentDistanceSq(Vector2 p, Vector2 a, Vector2 b, D2* closest = nullptr) {
    D2 ab = Sub(b, a), ap = Sub(p, a);
    double l2 = Dot(ab, ab);
    // Clamping keeps the closest point on the segment; a segment of zero length falls back to a.
    double t = l2 > 0 ? std::clamp(Dot(ap, ab) / l2, 0.0, 1.0) : 0.0;
    D2 c{a.x + ab.x * t, a.y + ab.y * t};
    if (closest) *closest = c;
    D2 d{p.x - c.x, p.y - c.y};
    return Dot(d, d);
}

}  // namespace

// Building the empty description sizes the buffers, so queries work before the first real Build
// and find the whole plane walkable.
NavGraph::NavGraph() { Build(0.0f); }

// Touches only the recorded input; queries go on answering from the last built graph until Build
// runs again.
void NavGraph::Clear() {
    outlineIn_.clear();
    obstacleIn_.clear();
    obstacleBegin_.clear();
}

void NavGraph::SetOutline(const Vector2* points, int count) {
    outlineIn_.assign(points, points + std::max(count, 0));
}

void NavGraph::AddObstacle(const Vector2* points, int count) {
    if (count < 3) return;
    // Only the start is stored; an obstacle ends where the next one starts, or at the end of
    // obstacleIn_.
    obstacleBegin_.push_back(static_cast<int>(obstacleIn_.size()));
    obstacleIn_.insert(obstacleIn_.end(), points, points + count);
}

// Works on ring in place: it comes back cleaned, and empty when it had no usable shape, which
// Build checks for the outline.
void NavGraph::AddRing(std::vector<Vector2>& ring, bool outline, float arcStep) {
    CleanRing(ring);
    if (ring.size() < 3) return;
    double area = SignedArea(ring);
    // Outline counter-clockwise, obstacles clockwise: the walkable side is always on the left.
    if ((outline && area < 0) || (!outline && area > 0)) std::reverse(ring.begin(), ring.end());
    std::vector<Vector2>& grown = scratch_;
    OffsetRing(ring, radius_, arcStep, grown);
    // Offsetting can put several vertices on one spot; with a radius of 0 the whole arc of a
    // corner collapses onto it.
    CleanRing(grown);
    double grownArea = grown.size() >= 3 ? SignedArea(grown) : 0.0;
    if (outline && grownArea <= 0) {
        walkableEmpty_ = true;  // the outline is narrower than an agent everywhere
        return;
    }
    if (grown.size() < 3) return;
    Ring rd;
    rd.begin = static_cast<int>(pts_.size());
    rd.outline = outline;
    rd.minX = rd.maxX = grown[0].x;
    rd.minY = rd.maxY = grown[0].y;
    for (Vector2 p : grown) {
        pts_.push_back(p);
        rd.minX = std::min(rd.minX, p.x);
        rd.maxX = std::max(rd.maxX, p.x);
        rd.minY = std::min(rd.minY, p.y);
        rd.maxY = std::max(rd.maxY, p.y);
    }
    rd.end = static_cast<int>(pts_.size());
    int n = rd.end - rd.begin;
    // The links are indices into pts_, not into the ring, and close each ring on itself: for a
    // ring at 4 to 6, next_[6] is 4 and prev_[4] is 6.
    for (int i = 0; i < n; ++i) {
        next_.push_back(rd.begin + (i + 1) % n);
        prev_.push_back(rd.begin + (i + n - 1) % n);
    }
    rings_.push_back(rd);
}

// The order matters: nodes need the rings and their links, PointBlocked needs all rings in place
// before it can judge a corner, and crossings need the edge normals. Everything derived is
// rebuilt, so indices from an earlier Build no longer hold.
void NavGraph::Build(float radius, float arcStepDegrees) {
    radius_ = std::max(radius, 0.0f);
    walkableEmpty_ = false;
    rings_.clear();
    pts_.clear();
    next_.clear();
    prev_.clear();
    // The upper limit of 90 degrees keeps the cosine in OffsetRing well away from zero.
    double arcStep = std::clamp(double(arcStepDegrees), 5.0, 90.0) * kDeg2Rad;

    std::vector<Vector2> ring;
    if (outlineIn_.size() >= 3) {
        ring = outlineIn_;
        AddRing(ring, true, float(arcStep));
        // An outline of three or more points that cleans away to nothing encloses no area, so
        // nothing is walkable; fewer than three points given would have meant unbounded.
        if (ring.empty()) walkableEmpty_ = true;
    }
    for (size_t k = 0; k < obstacleBegin_.size(); ++k) {
        size_t b = obstacleBegin_[k];
        size_t e = k + 1 < obstacleBegin_.size() ? obstacleBegin_[k + 1] : obstacleIn_.size();
        ring.assign(obstacleIn_.begin() + b, obstacleIn_.begin() + e);
        AddRing(ring, false, float(arcStep));
    }

    size_t n = pts_.size();
    edgeNormal_.resize(n);
    vertexOut_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        D2 d = Unit(Sub(pts_[next_[i]], pts_[i]));
        // The edge direction turned left by 90 degrees, which points to the walkable side given
        // the winding that AddRing enforces.
        edgeNormal_[i] = ToF({-d.y, d.x});
    }
    for (size_t i = 0; i < n; ++i) {
        D2 a = ToD(edgeNormal_[prev_[i]]), b = ToD(edgeNormal_[i]);
        D2 s{a.x + b.x, a.y + b.y};
        // Normals that cancel out have no bisector, so the edge's own normal stands in.
        vertexOut_[i] = Len(s) > 1e-9 ? ToF(Unit(s)) : edgeNormal_[i];
    }

    // Nodes: corners where the blocked side bulges into the walkable side, unless another
    // ring already covers them. Shortest paths bend only there.
    nodePoint_.clear();
    pointNode_.assign(n, -1);
    for (size_t i = 0; i < n; ++i) {
        D2 u = Unit(Sub(pts_[prev_[i]], pts_[i])), w = Unit(Sub(pts_[next_[i]], pts_[i]));
        // Negative means a convex blocked corner. On the clockwise square (0,0), (0,1), (1,1),
        // (1,0), the vertex (0,1) has w = (1,0) and u = (0,-1), giving -1, so it becomes a node.
        if (Cross(w, u) >= -kAngle) continue;
        if (walkableEmpty_ || PointBlocked(pts_[i])) continue;
        pointNode_[i] = static_cast<int>(nodePoint_.size());
        nodePoint_.push_back(static_cast<int>(i));
    }

    // Links between nodes that see each other along a line tangent at both ends.
    int nodes = nodeCount();
    std::vector<std::pair<int, int>> links;
    for (int a = 0; a < nodes; ++a) {
        int ia = nodePoint_[a];
        for (int b = a + 1; b < nodes; ++b) {
            int ib = nodePoint_[b];
            Vector2 pa = pts_[ia], pb = pts_[ib];
            // A shortest path bends around a corner and never cuts through its wedge, so other
            // lines are useless. This test is also much cheaper than SegmentClear, which goes over
            // the rings.
            if (!Tangent(ia, pb - pa) || !Tangent(ib, pa - pb)) continue;
            if (SegmentClear(pa, pb, ia, ib)) links.push_back({a, b});
        }
    }
    // Packs the neighbours into flat arrays: counts go one slot ahead, then a running sum turns
    // them into starts. Links 0-1 and 0-2 give counts 0, 2, 1, 1 and starts 0, 2, 3, 4, so node 0
    // owns entries 0 and 1. A link is stored once from each end.
    adjBegin_.assign(nodes + 1, 0);
    for (auto [a, b] : links) {
        ++adjBegin_[a + 1];
        ++adjBegin_[b + 1];
    }
    for (int k = 0; k < nodes; ++k) adjBegin_[k + 1] += adjBegin_[k];
    adjTo_.assign(adjBegin_[nodes], 0);
    adjCost_.assign(adjBegin_[nodes], 0.0f);
    // A copy of the starts that moves forward as entries are written, leaving adjBegin_ intact for
    // Search.
    std::vector<int> fill(adjBegin_.begin(), adjBegin_.end() - 1);
    for (auto [a, b] : links) {
        float c = Vector2::Distance(pts_[nodePoint_[a]], pts_[nodePoint_[b]]);
        adjTo_[fill[a]] = b;
        adjCost_[fill[a]++] = c;
        adjTo_[fill[b]] = a;
        adjCost_[fill[b]++] = c;
    }

    // Connected parts of the walkable area, as seen by the graph.
    std::vector<int> root(nodes);
    std::iota(root.begin(), root.end(), 0);
    // Union-find lookup that points visited nodes straight at their root, keeping later lookups
    // short.
    std::function<int(int)> find = [&](int x) { return root[x] == x ? x : root[x] = find(root[x]); };
    for (auto [a, b] : links) root[find(a)] = find(b);
    component_.assign(nodes, -1);
    componentCount_ = 0;
    std::vector<int> label(nodes, -1);
    for (int k = 0; k < nodes; ++k) {
        int r = find(k);
        if (label[r] < 0) label[r] = componentCount_++;
        component_[k] = label[r];
    }

    // Points where two rings cross: the corners of the walkable area that are no ring vertex.
    crossings_.clear();
    for (size_t ra = 0; ra < rings_.size(); ++ra) {
        for (size_t rb = ra + 1; rb < rings_.size(); ++rb) {
            const Ring& A = rings_[ra];
            const Ring& B = rings_[rb];
            if (A.maxX < B.minX || B.maxX < A.minX || A.maxY < B.minY || B.maxY < A.minY) continue;
            for (int i = A.begin; i < A.end; ++i) {
                Vector2 p = pts_[i], q = pts_[next_[i]];
                for (int j = B.begin; j < B.end; ++j) {
                    Vector2 c = pts_[j], d = pts_[next_[j]];
                    D2 r = Sub(q, p), s = Sub(d, c);
                    double den = Cross(r, s);
                    // Parallel edges have no single crossing point.
                    if (std::fabs(den) < 1e-12) continue;
                    D2 pc = Sub(c, p);
                    double t = Cross(pc, s) / den, u = Cross(pc, r) / den;
                    if (t < 0 || t > 1 || u < 0 || u > 1) continue;
                    D2 x{p.x + r.x * t, p.y + r.y * t};
                    // Moving along the sum of both normals leaves both obstacles at once: normals
                    // (1,0) and (0,1) shift the point by about 0.0007 on each axis.
                    D2 dir = Unit({double(edgeNormal_[i].x) + edgeNormal_[j].x, double(edgeNormal_[i].y) + edgeNormal_[j].y});
                    Vector2 cand = ToF({x.x + dir.x * kNudge, x.y + dir.y * kNudge});
                    // A third ring may still cover the spot.
                    if (!PointBlocked(cand)) crossings_.push_back(cand);
                }
            }
        }
    }

    // Queries index these by component or node without checking, so their sizes must follow the
    // new graph.
    startComponent_.assign(componentCount_, 0);
    goalCost_.assign(nodes, -1.0f);
    g_.assign(nodes, 0.0f);
    parent_.assign(nodes, -1);
    stamp_.assign(nodes, 0);
    stampNow_ = 0;
}

void NavGraph::GetRing(int ring, std::vector<Vector2>& out) const {
    out.assign(pts_.begin() + rings_[ring].begin, pts_.begin() + rings_[ring].end);
}

bool NavGraph::PointBlocked(Vector2 p) const {
    for (const Ring& r : rings_) {
        bool inBox = p.x >= r.minX && p.x <= r.maxX && p.y >= r.minY && p.y <= r.maxY;
        // The box test spares the edge loop for points that are plainly outside.
        bool inside = inBox && RingContains(pts_.data() + r.begin, r.end - r.begin, p);
        if (inside == r.outline) continue;  // inside the outline or outside an obstacle
        // Blocked, unless it lies on the ring itself.
        if (inBox || r.outline) {
            double best = std::numeric_limits<double>::infinity();
            // Stops at the first edge close enough, as touching the ring is all that matters.
            // Nodes lie on their own ring, so without this allowance they could count as blocked.
            for (int i = r.begin; i < r.end && best > kTouch * kTouch; ++i)
                best = std::min(best, SegmentDistanceSq(p, pts_[i], pts_[next_[i]]));
            if (best <= kTouch * kTouch) continue;
        }
        return true;
    }
    return false;
}

// True when a step from the vertex in `dir` enters the blocked side at once.
bool NavGraph::ConeBlocks(int vertex, Vector2 dir) const {
    Vector2 p = pts_[vertex];
    // u points to the previous ring vertex and w to the next one; the walkable side lies
    // counter-clockwise from w to u.
    D2 u = Unit(Sub(pts_[prev_[vertex]], p)), w = Unit(Sub(pts_[next_[vertex]], p)), d = Unit(ToD(dir));
    double turn = Cross(w, u);
    // Both tests are strict, so a step along either edge is allowed. With u = (0,-1) and w =
    // (1,0), the direction (0.7,-0.7) gives 0.7 twice and is blocked, while (1,0) gives 1 and 0
    // and is not.
    if (turn < -kAngle) return Cross(u, d) > kAngle && Cross(d, w) > kAngle;  // convex blocked wedge u..w
    if (turn > kAngle) return !(Cross(w, d) >= -kAngle && Cross(d, u) >= -kAngle);  // convex walkable wedge w..u
    // On a nearly straight vertex the blocked side is simply the right of w.
    return Cross(w, d) < -kAngle;
}

// True when the line through the vertex along `dir` leaves both its ring neighbours on one side.
bool NavGraph::Tangent(int vertex, Vector2 dir) const {
    Vector2 p = pts_[vertex];
    D2 d = Unit(ToD(dir));
    // A neighbour lying on the line itself, within kAngle, counts for either side, so a link may
    // run along a ring edge.
    double s1 = Cross(d, Unit(Sub(pts_[prev_[vertex]], p)));
    double s2 = Cross(d, Unit(Sub(pts_[next_[vertex]], p)));
    return !((s1 > kAngle && s2 < -kAngle) || (s1 < -kAngle && s2 > kAngle));
}

// ia and ib are the ring vertices at a and b, or -1 for a free point. Proper edge crossings,
// vertices met on the way and the two ends are checked separately, since merely touching a ring is
// allowed and only entering it is not.
bool NavGraph::SegmentClear(Vector2 a, Vector2 b, int ia, int ib) const {
    D2 ab = Sub(b, a);
    double len = Len(ab);
    if (len < 1e-9) return !PointBlocked(a);
    float minX = std::min(a.x, b.x) - float(kTouch), maxX = std::max(a.x, b.x) + float(kTouch);
    float minY = std::min(a.y, b.y) - float(kTouch), maxY = std::max(a.y, b.y) + float(kTouch);
    // The touch distance as a fraction of the segment: for a length of 2 it is 0.000005.
    double tEnd = kTouch / len;
    for (const Ring& r : rings_) {
        if (!r.outline && (r.maxX < minX || r.minX > maxX || r.maxY < minY || r.minY > maxY)) continue;
        for (int i = r.begin; i < r.end; ++i) {
            Vector2 p = pts_[i], q = pts_[next_[i]];
            if (std::max(p.x, q.x) < minX || std::min(p.x, q.x) > maxX || std::max(p.y, q.y) < minY ||
                std::min(p.y, q.y) > maxY)
                continue;
            // Signed distances in world units from the segment's line, so kTouch means the same
            // for short and long segments.
            double dp = Cross(ab, Sub(p, a)) / len;
            double dq = Cross(ab, Sub(q, a)) / len;
            if ((dp > kTouch && dq < -kTouch) || (dp < -kTouch && dq > kTouch)) {
                D2 pq = Sub(q, p);
                double el = Len(pq);
                // Crossing the infinite line is not enough; a and b must also lie on opposite
                // sides of the edge.
                double da = Cross(pq, Sub(a, p)) / el, db = Cross(pq, Sub(b, p)) / el;
                if ((da > kTouch && db < -kTouch) || (da < -kTouch && db > kTouch)) return false;
            }
            // The segment runs through vertex p (not one of its own ends).
            if (i != ia && i != ib && std::fabs(dp) <= kTouch) {
                double t = Dot(Sub(p, a), ab) / (len * len);
                if (t < -tEnd || t > 1 + tEnd) continue;
                // At an end of the segment only the direction leading inward matters; a vertex in
                // between is tested both ways.
                bool nearA = t <= tEnd, nearB = t >= 1 - tEnd;
                if (!nearB && ConeBlocks(i, b - a)) return false;
                if (!nearA && ConeBlocks(i, a - b)) return false;
            }
        }
    }
    if (ia >= 0 && ConeBlocks(ia, b - a)) return false;
    if (ib >= 0 && ConeBlocks(ib, a - b)) return false;
    // A segment that enters no ring is either free or blocked along its whole length, so its
    // midpoint settles which.
    return !PointBlocked((a + b) * 0.5f);
}

// The flag is needed because an outline that shrank to nothing leaves no ring behind for
// PointBlocked to test.
bool NavGraph::IsWalkable(Vector2 p) const { return !walkableEmpty_ && !PointBlocked(p); }

bool NavGraph::IsVisible(Vector2 a, Vector2 b) const {
    return IsWalkable(a) && IsWalkable(b) && SegmentClear(a, b, -1, -1);
}

// Walkable points on the edge of the blocked area, nearest to q first.
void NavGraph::CollectCandidates(Vector2 q, std::vector<Candidate>& out) const {
    out.clear();
    for (size_t i = 0; i < pts_.size(); ++i) {
        D2 c;
        Vector2 a = pts_[i], b = pts_[next_[i]];
        SegmentDistanceSq(q, a, b, &c);
        Vector2 cf = ToF(c);
        Vector2 dir = edgeNormal_[i];
        // At a vertex the edge normal favours one side, so the direction between both edges is
        // used.
        if (Vector2::Distance(cf, a) < 1e-6f) dir = vertexOut_[i];
        else if (Vector2::Distance(cf, b) < 1e-6f) dir = vertexOut_[next_[i]];
        Vector2 p = cf + dir * kNudge;
        if (!PointBlocked(p)) out.push_back({p, Vector2::Distance(p, q)});
    }
    for (Vector2 p : crossings_) out.push_back({p, Vector2::Distance(p, q)});
    std::sort(out.begin(), out.end(), [](const Candidate& x, const Candidate& y) { return x.score < y.score; });
}

bool NavGraph::NearestWalkablePoint(Vector2 p, Vector2& out) const {
    if (walkableEmpty_) return false;
    if (!PointBlocked(p)) {
        out = p;
        return true;
    }
    // Overwrites candidates_, even though the method is const, so results of an earlier collection
    // are lost.
    CollectCandidates(p, candidates_);
    if (candidates_.empty()) return false;
    out = candidates_.front().p;
    return true;
}

// Must run before LinkGoal, which trusts the component marks set here to rule out nodes that the
// start cannot reach.
void NavGraph::LinkStart(Vector2 s) {
    startLinks_.clear();
    std::fill(startComponent_.begin(), startComponent_.end(), 0);
    for (int k = 0; k < nodeCount(); ++k) {
        int ip = nodePoint_[k];
        Vector2 p = pts_[ip];
        if (!Tangent(ip, s - p) || !SegmentClear(s, p, -1, ip)) continue;
        startLinks_.push_back({k, Vector2::Distance(s, p)});
        startComponent_[component_[k]] = 1;
    }
}

bool NavGraph::LinkGoal(Vector2 s, Vector2 g) {
    goalDirect_ = SegmentClear(s, g, -1, -1);
    bool reachable = goalDirect_;
    for (int k = 0; k < nodeCount(); ++k) {
        // Reset before the skips below, so no cost from an earlier goal survives; -1 means the
        // node does not link to this one.
        goalCost_[k] = -1.0f;
        int ip = nodePoint_[k];
        Vector2 p = pts_[ip];
        if (!startComponent_[component_[k]]) continue;  // not reachable from the start anyway
        if (!Tangent(ip, g - p) || !SegmentClear(p, g, ip, -1)) continue;
        goalCost_[k] = Vector2::Distance(p, g);
        if (startComponent_[component_[k]]) reachable = true;
    }
    return reachable;
}

void NavGraph::Search(Vector2 s, Vector2 g, std::vector<Vector2>& out) {
    // Values in g_ count only where stamp_ matches, which saves clearing the arrays for each
    // query. When the counter wraps to 0, old stamps could match again, so they are wiped.
    if (++stampNow_ == 0) {
        std::fill(stamp_.begin(), stamp_.end(), 0);
        stampNow_ = 1;
    }
    heap_.clear();
    auto cmp = std::greater<std::pair<float, int>>();
    // The goal never enters the heap; best holds the shortest complete path so far, beginning with
    // the straight line if it is free.
    float best = goalDirect_ ? Vector2::Distance(s, g) : std::numeric_limits<float>::infinity();
    int bestParent = -1;  // -1: straight from the start
    for (auto [k, c] : startLinks_) {
        stamp_[k] = stampNow_;
        g_[k] = c;
        parent_[k] = -1;
        heap_.push_back({c + Vector2::Distance(pts_[nodePoint_[k]], g), k});
        std::push_heap(heap_.begin(), heap_.end(), cmp);
    }
    while (!heap_.empty()) {
        std::pop_heap(heap_.begin(), heap_.end(), cmp);
        auto [f, k] = heap_.back();
        heap_.pop_back();
        // Each key adds the straight distance to the goal, which no real path undercuts, so
        // nothing left in the heap can beat best.
        if (f >= best) break;
        Vector2 pk = pts_[nodePoint_[k]];
        // Improved nodes are pushed again and their old entries stay. A node queued at 5 + 3 = 8
        // and later improved to 4 + 3 = 7 is skipped when the 8 comes up; the margin absorbs float
        // rounding.
        if (f > g_[k] + Vector2::Distance(pk, g) + 1e-4f) continue;  // stale entry
        if (goalCost_[k] >= 0 && g_[k] + goalCost_[k] < best) {
            best = g_[k] + goalCost_[k];
            bestParent = k;
        }
        for (int e = adjBegin_[k]; e < adjBegin_[k + 1]; ++e) {
            int nb = adjTo_[e];
            float ng = g_[k] + adjCost_[e];
            if (stamp_[nb] == stampNow_ && ng >= g_[nb]) continue;
            stamp_[nb] = stampNow_;
            g_[nb] = ng;
            parent_[nb] = k;
            heap_.push_back({ng + Vector2::Distance(pts_[nodePoint_[nb]], g), nb});
            std::push_heap(heap_.begin(), heap_.end(), cmp);
        }
    }
    out.push_back(s);
    size_t first = out.size();
    // Parents lead from the goal back to the start: a chain 7, 2 is written after s as 7, 2 and
    // then reversed to s, 2, 7, with g added last.
    for (int k = bestParent; k >= 0; k = parent_[k]) out.push_back(pts_[nodePoint_[k]]);
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    out.push_back(g);
}

NavPathStatus NavGraph::FindPath(Vector2 from, Vector2 to, std::vector<Vector2>& out) {
    out.clear();
    if (walkableEmpty_) return NavPathStatus::Unreachable;
    Vector2 s = from;
    // Only the local start moves; out then begins at the pushed point, not at from.
    if (PointBlocked(s) && !NearestWalkablePoint(from, s)) return NavPathStatus::Unreachable;
    LinkStart(s);

    Vector2 g = to;
    bool moved = false;
    if (PointBlocked(g)) {
        // The nearest reachable point; among equally near ones, the one nearest to the start.
        moved = true;
        CollectCandidates(to, candidates_);
        int chosen = -1;
        for (size_t i = 0; i < candidates_.size(); ++i) {
            const Candidate& c = candidates_[i];
            // The list is sorted by distance, so the search can end here: with a chosen score of
            // 1.000, a candidate at 1.001 still competes and one at 1.005 ends the loop.
            if (chosen >= 0 && c.score > candidates_[chosen].score + kTie) break;
            if (!LinkGoal(s, c.p)) continue;
            if (chosen < 0 ||
                Vector2::Distance(c.p, s) < Vector2::Distance(candidates_[chosen].p, s) - 1e-6f)
                chosen = static_cast<int>(i);
        }
        if (chosen < 0) return NavPathStatus::Unreachable;
        g = candidates_[chosen].p;
    }
    // Needed again after the loop above, since trying further candidates overwrote goalCost_ and
    // goalDirect_, which Search reads.
    if (!LinkGoal(s, g)) return NavPathStatus::Unreachable;
    Search(s, g, out);
    return moved ? NavPathStatus::Partial : NavPathStatus::Complete;
}

}  // namespace vex
