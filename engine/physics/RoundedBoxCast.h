// The first touch of a capsule moving without turning and a box, in closed form
// (engine-internal).
//
// Both shapes are rounded the way the physics sees them: a capsule is its axis
// segment grown by its radius (a sphere is a segment of no length), a box is its
// inner box grown by its collision margin. So a capsule touches a box exactly
// when its segment comes within the sum of the radius and the margin of the
// inner box: a segment against a rounded box. Work is done in the box's own
// frame (the inner box is [-half, half]), in double precision.
//
// Algorithm. The distance from a point to the box, along a straight move or
// along a segment, is convex and piecewise quadratic between the parameters
// where the point crosses one of the box's six planes, so each piece is solved
// exactly. The first touch of the moving segment is the earliest of:
//   - each end of the segment against the rounded box (a point along a line);
//   - each corner of the box against the segment's inner part (the corner
//     moving the other way, against the segment's line between its ends);
//   - each edge of the box against the segment, where the two lines come within
//     the radius with their closest points inside both (the edge and the
//     segment not parallel; parallel ones touch first at an end or a corner).
// Every candidate is a moment at which the two really touch, and the first
// touch is one of them, so the earliest is exact. A face meets the segment's
// inner part first only when the two are parallel, and then an end, an edge or
// a corner touches at the same moment. The normal is the direction from the
// closest point of the inner box to the closest point of the segment at that
// moment.
//
// Shapes that already touch at the start (within kTouching of it) report a touch
// at 0 when the move goes into the box (against the normal) and none otherwise:
// the distance along a straight move is convex, so a move that starts away from
// the box never comes back to it. Where the segment already runs through the
// inner box, the normal is the face nearest to the segment's point closest to
// the box's centre.
#pragma once

namespace engine {

struct CastVector {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct CastTouch {
    double fraction = 1.0;  // of the move, 0 to 1
    CastVector normal;      // unit, from the box towards the segment, in the box's frame
};

inline constexpr double kTouching = 1e-5;

// The segment runs from `a` to `b` at the start and moves by `move`; `radius` is
// the capsule's radius plus the box's margin. False when they never touch within
// the move (or touch at the start and the move leaves the box).
bool FirstTouch(const CastVector& half, double radius, const CastVector& a, const CastVector& b,
                const CastVector& move, CastTouch& touch);

// The distance from the segment a-b to the inner box [-half, half].
double SegmentBoxDistance(const CastVector& half, const CastVector& a, const CastVector& b);

}  // namespace engine
