// The path geometry on its own: shortest lengths, clearance from the authored obstacles,
// moved destinations and starts, and maps cut in two.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <queue>
#include <random>

#include "NavTestMaps.h"
#include "engine/nav/NavGraph.h"

using namespace vex;
using namespace navtest;

namespace {

constexpr float kRadius = 0.25f;

void ExpectNear(Vector2 a, Vector2 b, float tol, const char* what) {
    EXPECT_LE(Vector2::Distance(a, b), tol) << what << ": (" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}

// Clearance of a point from every obstacle and the outline's edge (negative outside the outline).
double PointClearance(const Map& m, Vector2 p) { return PathClearance({p, p}, m); }

// Shortest way on a fine grid of cells that keep a margin more than the radius from
// everything: a walkable route, so the true shortest path can only be shorter.
class GridOracle {
public:
    GridOracle(const Map& m, float radius, float cell) : cell_(cell) {
        minX_ = maxX_ = m.outline[0].x;
        minY_ = maxY_ = m.outline[0].y;
        for (Vector2 p : m.outline) {
            minX_ = std::min(minX_, p.x), maxX_ = std::max(maxX_, p.x);
            minY_ = std::min(minY_, p.y), maxY_ = std::max(maxY_, p.y);
        }
        w_ = static_cast<int>((maxX_ - minX_) / cell) + 1;
        h_ = static_cast<int>((maxY_ - minY_) / cell) + 1;
        free_.resize(static_cast<size_t>(w_) * h_);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) free_[y * w_ + x] = PointClearance(m, At(x, y)) >= radius + 0.03;
    }
    double Length(Vector2 from, Vector2 to) const {
        int s = Nearest(from), g = Nearest(to);
        if (s < 0 || g < 0) return std::numeric_limits<double>::infinity();
        std::vector<double> dist(free_.size(), std::numeric_limits<double>::infinity());
        using Item = std::pair<double, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
        dist[s] = 0;
        open.push({0, s});
        static const int kMoves[16][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},  {1, 1},  {1, -1},  {-1, 1},  {-1, -1},
                                          {1, 2}, {2, 1},  {-1, 2}, {-2, 1}, {1, -2}, {2, -1}, {-1, -2}, {-2, -1}};
        while (!open.empty()) {
            auto [d, c] = open.top();
            open.pop();
            if (d > dist[c]) continue;
            if (c == g) break;
            int cx = c % w_, cy = c / w_;
            for (auto& mv : kMoves) {
                int nx = cx + mv[0], ny = cy + mv[1];
                if (!Free(nx, ny)) continue;
                // Diagonal and knight moves also need the cells they cut through.
                if (std::abs(mv[0]) + std::abs(mv[1]) == 3) {
                    int hx = mv[0] / 2, hy = mv[1] / 2;  // the long axis halves to +-1, the short one to 0
                    if (!Free(cx + hx, cy + hy) || !Free(cx + mv[0] - hx, cy + mv[1] - hy)) continue;
                }
                if (std::abs(mv[0]) + std::abs(mv[1]) == 2 && (!Free(cx + mv[0], cy) || !Free(cx, cy + mv[1]))) continue;
                double nd = d + cell_ * std::sqrt(double(mv[0] * mv[0] + mv[1] * mv[1]));
                int n = ny * w_ + nx;
                if (nd < dist[n]) {
                    dist[n] = nd;
                    open.push({nd, n});
                }
            }
        }
        return dist[g] + Vector2::Distance(from, At(s % w_, s / w_)) + Vector2::Distance(to, At(g % w_, g / w_));
    }

private:
    Vector2 At(int x, int y) const { return {minX_ + x * cell_, minY_ + y * cell_}; }
    bool Free(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_ && free_[y * w_ + x]; }
    int Nearest(Vector2 p) const {
        int best = -1;
        float bd = 1e30f;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                if (free_[y * w_ + x] && Vector2::Distance(p, At(x, y)) < bd) bd = Vector2::Distance(p, At(x, y)), best = y * w_ + x;
        return best;
    }
    float cell_, minX_, maxX_, minY_, maxY_;
    int w_, h_;
    std::vector<char> free_;
};

struct LengthCase {
    const char* name;
    Map map;
    float radius;
    float arcStep;
    Vector2 from, to;
    double length;
};

class KnownShortestPath : public ::testing::TestWithParam<LengthCase> {};

const Polygon kL = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};

INSTANTIATE_TEST_SUITE_P(
    Cases, KnownShortestPath,
    ::testing::Values(
        LengthCase{"OpenPlaneIsAStraightLine", Map{}, kRadius, 45, {0, 0}, {3, 4}, 5.0},
        LengthCase{"AroundASquareOverTwoCorners", Map{{}, {Box({0, 0}, {2, 2})}}, 0, 45, {-3, 0}, {3, 0}, 2 * std::sqrt(5.0) + 2},
        // Grown by 0.5 with square corners, the square's corners sit at (+-1.5, +-1.5).
        LengthCase{"AroundAGrownSquare", Map{{}, {Box({0, 0}, {2, 2})}}, 0.5f, 90, {-3, 0}, {3, 0}, 2 * std::sqrt(4.5) + 3},
        // The straight line only touches two corners, but runs through the square between them.
        LengthCase{"DiagonalThroughTwoCornersGoesAround", Map{{}, {Box({0, 0}, {2, 2})}}, 0, 45, {-3, -3}, {5, 5},
                   std::sqrt(20.0) + std::sqrt(52.0)},
        LengthCase{"RoundTheInnerCornerOfAnLShapedField", Map{kL, {}}, 0, 45, {3.5f, 0.5f}, {0.5f, 3.5f},
                   2 * std::sqrt(6.5)},
        // The shrunk field turns at (0.75, 0.75).
        LengthCase{"RoundTheInnerCornerOfAShrunkLShapedField", Map{kL, {}}, 0.25f, 90, {3.5f, 0.5f}, {0.5f, 3.5f},
                   2 * std::sqrt(2.75 * 2.75 + 0.25 * 0.25)},
        LengthCase{"StraightPastAnObstacleThatIsNotInTheWay", Map{{}, {Box({0, 3}, {2, 2})}}, kRadius, 45, {-3, 0}, {3, 0},
                   6.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(KnownShortestPath, HasTheExpectedLength) {
    const LengthCase& c = GetParam();
    NavGraph g;
    Load(g, c.map, c.radius, -1, c.arcStep);
    std::vector<Vector2> path;
    ASSERT_EQ(g.FindPath(c.from, c.to, path), NavPathStatus::Complete);
    ASSERT_GE(path.size(), 2u);
    EXPECT_EQ(path.front(), c.from);
    EXPECT_EQ(path.back(), c.to);
    EXPECT_NEAR(PathLength(path), c.length, 1e-3);
    EXPECT_GE(PathClearance(path, c.map), c.radius - 1e-4);
}

TEST(NavGraph, BattlefieldPathsKeepTheRadiusFromEveryObstacleAndAreShortest) {
    Map m = Battlefield();
    NavGraph g;
    Load(g, m, kRadius);
    GridOracle oracle(m, kRadius, 0.05f);
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<float> ux(-3.2f, 3.2f), uy(-6.0f, 6.0f);
    auto sample = [&] {
        for (;;) {
            Vector2 p{ux(rng), uy(rng)};
            if (PointClearance(m, p) > kRadius + 0.05) return p;
        }
    };
    std::vector<std::pair<Vector2, Vector2>> trips = {{kEntry, kCastle}, {kCastle, kEntry}, {{-2.9f, 5.7f}, {2.9f, -5.7f}}};
    for (int i = 0; i < 40; ++i) trips.push_back({sample(), sample()});
    std::vector<Vector2> path;
    for (size_t i = 0; i < trips.size(); ++i) {
        auto [from, to] = trips[i];
        SCOPED_TRACE(testing::Message() << "trip " << i << " (" << from.x << ", " << from.y << ") -> (" << to.x << ", "
                                        << to.y << ")");
        ASSERT_EQ(g.FindPath(from, to, path), NavPathStatus::Complete);
        EXPECT_EQ(path.front(), from);
        EXPECT_EQ(path.back(), to);
        EXPECT_GE(PathClearance(path, m), kRadius - 1e-4);
        // Cheap check on every trip, the grid search on some of them.
        if (i < 12) {
            EXPECT_LE(PathLength(path), oracle.Length(from, to) + 0.02);
        }
    }
}

TEST(NavGraph, TheWayFromEntryToCastleWinds) {
    Map m = Battlefield();
    NavGraph g;
    Load(g, m, kRadius);
    std::vector<Vector2> path;
    ASSERT_EQ(g.FindPath(kEntry, kCastle, path), NavPathStatus::Complete);
    // Left of the upper wall's end, right of the lower wall's end, then through a side gap of the rock row.
    auto xAt = [&](float y) {
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            Vector2 a = path[i], b = path[i + 1];
            if ((a.y - y) * (b.y - y) <= 0 && a.y != b.y) return a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
        }
        return std::numeric_limits<float>::quiet_NaN();
    };
    EXPECT_LT(xAt(3.0f), -1.0f - kRadius + 1e-3f);
    EXPECT_GT(xAt(0.0f), 1.0f + kRadius - 1e-3f);
    EXPECT_GT(std::fabs(xAt(-2.5f)), 2.3f + kRadius - 1e-3f);
}

TEST(NavGraph, RemovingAnObstacleGivesAShorterPathThroughItsPlace) {
    Map m = Battlefield();
    NavGraph g;
    std::vector<Vector2> before, after;
    Load(g, m, kRadius);
    ASSERT_EQ(g.FindPath(kEntry, kCastle, before), NavPathStatus::Complete);
    Load(g, m, kRadius, /*skip the middle rock*/ 1);
    ASSERT_EQ(g.FindPath(kEntry, kCastle, after), NavPathStatus::Complete);
    EXPECT_LT(PathLength(after), PathLength(before) - 0.3);
    EXPECT_GE(PathClearance(after, m, 1), kRadius - 1e-4);
    // The new path crosses the rock row where the middle rock stood.
    bool throughGap = false;
    for (size_t i = 0; i + 1 < after.size(); ++i)
        throughGap |= SegmentPolygonDistance(after[i], after[i + 1], m.obstacles[1]) == 0;
    EXPECT_TRUE(throughGap);
}

struct MovedEndCase {
    const char* name;
    Map map;
    Vector2 from, to, expectedEnd;
};

class UnwalkableDestination : public ::testing::TestWithParam<MovedEndCase> {};

const Polygon kField = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
// Spans y 2.75 .. 3.25; grown by the radius, 2.5 .. 3.5.
const Polygon kBar = Box({0, 3}, {2, 0.5f});

INSTANTIATE_TEST_SUITE_P(
    Cases, UnwalkableDestination,
    ::testing::Values(
        // Both long sides are equally near the centre: the one facing the start wins.
        MovedEndCase{"CentreOfABarFromBelow", Map{kField, {kBar}}, {0, 0}, {0, 3}, {0, 2.5f}},
        MovedEndCase{"CentreOfABarFromAbove", Map{kField, {kBar}}, {0, 4.5f}, {0, 3}, {0, 3.5f}},
        // Nearest wins over the start's side: the far side is 0.4 away, the near side 0.6.
        MovedEndCase{"OffCentreNearTheFarSide", Map{kField, {kBar}}, {0, 0}, {0.5f, 3.1f}, {0.5f, 3.5f}},
        MovedEndCase{"NearTheBarsEnd", Map{kField, {kBar}}, {0, 0}, {0.95f, 3.0f}, {1.25f, 3.0f}},
        MovedEndCase{"OutsideTheField", Map{kField, {}}, {0, 0}, {8, 1}, {4.75f, 1}},
        MovedEndCase{"InsideTheGrownRimOfTheField", Map{kField, {}}, {0, 0}, {-4.9f, -1}, {-4.75f, -1}},
        // The bar lies beyond a wall: the nearest point that can be reached is at the wall.
        MovedEndCase{"BeyondAWall", Map{kField, {Box({0, 0}, {12, 0.4f}), Box({2, 1}, {1, 1})}}, {0, -3}, {2, 1},
                     {2, -0.45f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(UnwalkableDestination, EndsAtTheNearestReachablePoint) {
    const MovedEndCase& c = GetParam();
    NavGraph g;
    Load(g, c.map, kRadius);
    std::vector<Vector2> path;
    ASSERT_EQ(g.FindPath(c.from, c.to, path), NavPathStatus::Partial);
    EXPECT_EQ(path.front(), c.from);
    ExpectNear(path.back(), c.expectedEnd, 3e-3f, "end");
    EXPECT_GE(PathClearance(path, c.map), kRadius - 1e-4);
}

TEST(NavGraph, AStartInsideAGrownObstacleIsPushedToTheNearestFreePoint) {
    Map m{kField, {kBar}};
    NavGraph g;
    Load(g, m, kRadius);
    struct Case {
        Vector2 from, pushedTo;
    } cases[] = {
        {{0, 2.6f}, {0, 2.5f}},     // inside the grown rim
        {{0, 2.9f}, {0, 2.5f}},     // inside the bar itself, nearer to its lower side
        {{0, 3.2f}, {0, 3.5f}},     // nearer to its upper side
        {{-4.9f, 0}, {-4.75f, 0}},  // too close to the field's edge
    };
    std::vector<Vector2> path;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from (" << c.from.x << ", " << c.from.y << ")");
        ASSERT_EQ(g.FindPath(c.from, {0, -2}, path), NavPathStatus::Complete);
        ExpectNear(path.front(), c.pushedTo, 3e-3f, "start");
        EXPECT_EQ(path.back(), Vector2(0, -2));
        EXPECT_GE(PathClearance(path, m), kRadius - 1e-4);
    }
}

TEST(NavGraph, AWallAcrossTheMapMakesTheOtherSideUnreachable) {
    Map m = WalledField();
    NavGraph g;
    Load(g, m, kRadius);
    std::vector<Vector2> path{{9, 9}};
    EXPECT_EQ(g.FindPath({0, -3}, {0, 3}, path), NavPathStatus::Unreachable);
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(g.FindPath({-4, 3}, {4, 4}, path), NavPathStatus::Complete) << "the far side is still walkable in itself";
    // With a gap cut in the wall, the way is open again.
    m.obstacles = {Box({-3.5f, 0}, {5, 0.4f}), Box({3.5f, 0}, {5, 0.4f})};
    Load(g, m, kRadius);
    ASSERT_EQ(g.FindPath({0, -3}, {0, 3}, path), NavPathStatus::Complete);
    EXPECT_GE(PathClearance(path, m), kRadius - 1e-4);
}

TEST(NavGraph, GrownObstaclesCoverTheRadiusAndNoMore) {
    // A turned box, a circle and an L with an inner corner.
    Map m{{}, {Box({0, 0}, {2, 1}, 20), Circle({5, 0}, 0.5f), {{-4, -1}, {-2, -1}, {-2, 1}, {-2.6f, 1}, {-2.6f, -0.4f}, {-4, -0.4f}}}};
    NavGraph g;
    Load(g, m, kRadius);
    int blocked = 0, open = 0;
    for (float y = -2; y <= 2; y += 0.02f) {
        for (float x = -5; x <= 6.5f; x += 0.02f) {
            Vector2 p{x, y};
            double c = PointClearance(m, p);
            if (c < 0.95 * kRadius) {
                EXPECT_FALSE(g.IsWalkable(p)) << x << ", " << y << " is " << c << " from an obstacle";
                ++blocked;
            } else if (c > 1.09 * kRadius) {  // rounded corners reach out to 1.083 radii
                EXPECT_TRUE(g.IsWalkable(p)) << x << ", " << y << " is " << c << " from every obstacle";
                ++open;
            }
        }
    }
    EXPECT_GT(blocked, 1000);
    EXPECT_GT(open, 1000);
}

TEST(NavGraph, WarmQueriesOnTheSameMapGiveTheSameAnswer) {
    Map m = Battlefield();
    NavGraph g;
    Load(g, m, kRadius);
    std::vector<Vector2> first, again;
    ASSERT_EQ(g.FindPath(kEntry, kCastle, first), NavPathStatus::Complete);
    ASSERT_EQ(g.FindPath({-2.9f, -5.5f}, {-0.8f, 1.2f}, again), NavPathStatus::Complete);  // some other query in between
    ASSERT_EQ(g.FindPath(kEntry, kCastle, again), NavPathStatus::Complete);
    EXPECT_EQ(first, again);
}

}  // namespace
