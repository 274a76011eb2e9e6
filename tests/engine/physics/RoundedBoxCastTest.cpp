// The closed-form cast of a capsule (or sphere) against a box: exact moments and
// normals where they are known by hand, and Bullet's own conservative
// advancement agreeing with it, within Bullet's tolerance, over many random
// casts of the shapes the game casts.
#include <cmath>
#include <random>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btContinuousConvexCollision.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <gtest/gtest.h>

#include "engine/physics/RoundedBoxCast.h"

namespace {

using engine::CastTouch;
using engine::CastVector;
using engine::FirstTouch;

const double kRoot2 = std::sqrt(0.5);
const double kRoot3 = std::sqrt(1.0 / 3.0);

struct Case {
    const char* name;
    CastVector a, b, move;  // the segment's ends at the start, and the move
    bool touches;
    double fraction;
    CastVector normal;
};

// The inner box is [-1, 1] on every axis; the radius (capsule and margin) is 0.5.
const Case kCases[] = {
    {"SphereOntoAFace", {0, 0, -3}, {0, 0, -3}, {0, 0, 4}, true, 0.375, {0, 0, -1}},
    {"SphereOntoAnEdge",
     {3, 3, 0},
     {3, 3, 0},
     {-4, -4, 0},
     true,
     (3.0 - (1.0 + 0.5 * kRoot2)) / 4.0,
     {kRoot2, kRoot2, 0}},
    {"SphereOntoACorner",
     {3, 3, 3},
     {3, 3, 3},
     {-4, -4, -4},
     true,
     (3.0 - (1.0 + 0.5 * kRoot3)) / 4.0,
     {kRoot3, kRoot3, kRoot3}},
    {"SpherePassingOver", {0, 3, -3}, {0, 3, -3}, {0, 0, 6}, false, 1, {}},
    {"SphereStoppingShort", {0, 0, -3}, {0, 0, -3}, {0, 0, 1}, false, 1, {}},
    {"CapsuleLongerThanTheFaceItMeets", {-3, 0, 4}, {3, 0, 4}, {0, 0, -4}, true, 0.625, {0, 0, 1}},
    {"UprightCapsuleOntoAFace", {0, -0.6, -3}, {0, 0.6, -3}, {0, 0, 4}, true, 0.375, {0, 0, -1}},
    {"UprightCapsuleTallerThanTheBox", {3, -3, 0}, {3, 3, 0}, {-4, 0, 0}, true, 0.375, {1, 0, 0}},
    {"CapsuleAboveAFaceLongerThanIt", {-2, 3, 2}, {2, 3, 2}, {0, -4, -4}, true, 0.375, {0, 1, 0}},
    {"CapsuleAcrossAnEdge",
     {2, 0, 4},
     {4, 0, 2},
     {-4, 0, -4},
     true,
     0.5 - std::sqrt(2.0) / 16.0,
     {kRoot2, 0, kRoot2}},
    {"CapsuleMovingAwayFromACorner", {1.5, 1.5, 1.5}, {3.5, 3.5, 3.5}, {1, 1, 1}, false, 1, {}},
    {"CapsuleAlongAnEdge",
     {3, 3, -2},
     {3, 3, 2},
     {-4, -4, 0},
     true,
     (3.0 - (1.0 + 0.5 * kRoot2)) / 4.0,
     {kRoot2, kRoot2, 0}},
    {"TouchingAndPressingIn", {0, 0, -1.5}, {0, 0, -1.5}, {0, 0, 1}, true, 0, {0, 0, -1}},
    {"TouchingAndLeaving", {0, 0, -1.5}, {0, 0, -1.5}, {0, 0, -1}, false, 1, {}},
    {"TouchingAndSlidingAlong", {0, 0, -1.5}, {0, 0, -1.5}, {1, 0, 0}, false, 1, {}},
    {"InsideAndPressingIn", {0, 0, 0.9}, {0, 0, 0.9}, {0, 0, -1}, true, 0, {0, 0, 1}},
};

class RoundedBoxCastCases : public ::testing::TestWithParam<Case> {};

TEST_P(RoundedBoxCastCases, TouchesAtTheExactMomentWithTheSurfaceNormal) {
    const Case& c = GetParam();
    CastTouch touch;
    const bool touches = FirstTouch({1, 1, 1}, 0.5, c.a, c.b, c.move, touch);
    ASSERT_EQ(touches, c.touches);
    if (!touches)
        return;
    EXPECT_NEAR(touch.fraction, c.fraction, 1e-9);
    EXPECT_NEAR(touch.normal.x, c.normal.x, 1e-9);
    EXPECT_NEAR(touch.normal.y, c.normal.y, 1e-9);
    EXPECT_NEAR(touch.normal.z, c.normal.z, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(ByHand, RoundedBoxCastCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

CastVector Along(const CastVector& p, const CastVector& move, double t) {
    return {p.x + move.x * t, p.y + move.y * t, p.z + move.z * t};
}

// The closest the segment comes to the box over the move, by fine steps.
double ClosestOverTheMove(const CastVector& half, const CastVector& a, const CastVector& b,
                          const CastVector& move) {
    double closest = 1e9;
    for (int i = 0; i <= 2000; ++i) {
        const double t = i / 2000.0;
        closest = std::min(closest,
                           engine::SegmentBoxDistance(half, Along(a, move, t), Along(b, move, t)));
    }
    return closest;
}

btVector3 ToBullet(const CastVector& v) {
    return {static_cast<btScalar>(v.x), static_cast<btScalar>(v.y), static_cast<btScalar>(v.z)};
}

// Upright capsules of the character's size cast at boxes of the walls' sizes,
// turned at random: where the cast clearly meets the box (or clearly passes),
// Bullet's answer is the closed form's within its tolerance.
TEST(RoundedBoxCastTest, AgreesWithBulletsConservativeAdvancementOnRandomCasts) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const double margin = 0.04;
    const double radius = 0.4;
    const double halfHeight = 0.6;
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver penetration;
    int compared = 0;
    int hits = 0;
    for (int n = 0; n < 3000; ++n) {
        const CastVector half{0.3 + std::abs(unit(random)) * 2.0, 0.3 + std::abs(unit(random)),
                              0.2 + std::abs(unit(random)) * 0.5};
        const btQuaternion turn(ToBullet({unit(random), unit(random), unit(random)}).normalized(),
                                static_cast<btScalar>(unit(random) * 3.0));
        const btTransform box(turn, ToBullet({unit(random), unit(random), unit(random)}));
        const btVector3 centre = ToBullet({unit(random) * 5.0, unit(random) * 3.0, -4.0});
        const btVector3 target = ToBullet({unit(random) * 2.0, unit(random) * 2.0, unit(random)});
        const btVector3 axis(0, static_cast<btScalar>(halfHeight), 0);
        // The same cast in the box's frame.
        const CastVector a = {box.invXform(centre + axis).x(), box.invXform(centre + axis).y(),
                              box.invXform(centre + axis).z()};
        const CastVector b = {box.invXform(centre - axis).x(), box.invXform(centre - axis).y(),
                              box.invXform(centre - axis).z()};
        const btVector3 localMove = box.getBasis().transpose() * (target - centre);
        const CastVector move{localMove.x(), localMove.y(), localMove.z()};
        const double rounded = radius + margin;
        if (engine::SegmentBoxDistance(half, a, b) < rounded + 0.01)
            continue;  // touching at the start: Bullet's tolerance decides
        const double closest = ClosestOverTheMove(half, a, b, move);
        if (std::abs(closest - rounded) < 0.01)
            continue;  // grazing
        ++compared;

        btBoxShape boxShape(ToBullet({half.x + margin, half.y + margin, half.z + margin}));
        boxShape.setMargin(static_cast<btScalar>(margin));
        btCapsuleShape capsule(static_cast<btScalar>(radius),
                               static_cast<btScalar>(2 * halfHeight));
        btContinuousConvexCollision cast(&capsule, &boxShape, &simplex, &penetration);
        btConvexCast::CastResult bullet;
        bullet.m_fraction = 1;
        const bool bulletHit = cast.calcTimeOfImpact(
            btTransform(btQuaternion::getIdentity(), centre),
            btTransform(btQuaternion::getIdentity(), target), box, box, bullet);
        CastTouch touch;
        const bool hit = FirstTouch(half, rounded, a, b, move, touch);
        ASSERT_EQ(hit, closest < rounded) << "cast " << n;
        ASSERT_EQ(bulletHit, hit) << "cast " << n;
        if (!hit)
            continue;
        ++hits;
        // Bullet stops once the gap is within its tolerance (a millimetre), so never
        // after the exact moment but for its float rounding (a tenth of a millimetre
        // along the move at most); at that moment the two are the rounded radius apart.
        const double bulletGap = engine::SegmentBoxDistance(half, Along(a, move, bullet.m_fraction),
                                                            Along(b, move, bullet.m_fraction)) -
                                 rounded;
        EXPECT_GE(bulletGap, -1e-4) << "cast " << n;
        EXPECT_LE(bulletGap, 2e-3) << "cast " << n;
        const double moveLength = std::sqrt(move.x * move.x + move.y * move.y + move.z * move.z);
        EXPECT_GE((touch.fraction - bullet.m_fraction) * moveLength, -1e-4) << "cast " << n;
        EXPECT_NEAR(engine::SegmentBoxDistance(half, Along(a, move, touch.fraction),
                                               Along(b, move, touch.fraction)),
                    rounded, 1e-9)
            << "cast " << n;
        const btVector3 normal = box.getBasis() * ToBullet(touch.normal);
        EXPECT_GT(normal.dot(bullet.m_normal.normalized()), 0.995) << "cast " << n;
    }
    EXPECT_GT(compared, 1000);
    EXPECT_GT(hits, 200);
}

}  // namespace
