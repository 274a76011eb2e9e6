#include "engine/physics/RoundedBoxCast.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

using V = CastVector;

V operator+(V a, V b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V operator-(V a, V b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V operator*(V a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
double Dot(V a, V b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V Cross(V a, V b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double At(V v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}
void Set(V& v, int axis, double value) {
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
}

constexpr double kNever = std::numeric_limits<double>::infinity();

// The point of the inner box nearest to p.
V Clamp(V p, V half) {
    return {std::clamp(p.x, -half.x, half.x), std::clamp(p.y, -half.y, half.y),
            std::clamp(p.z, -half.z, half.z)};
}

double Distance2(V p, V half) {
    const V d = p - Clamp(p, half);
    return Dot(d, d);
}

// The parameters in (0, 1) at which p + t * d crosses one of the box's planes,
// with 0 and 1, in order: between two of them the squared distance to the box is
// one quadratic. Returns their number (at most 8).
int Breaks(V p, V d, V half, double (&out)[8]) {
    int n = 0;
    out[n++] = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        const double dk = At(d, axis);
        if (dk == 0.0)
            continue;
        for (const double plane : {-At(half, axis), At(half, axis)}) {
            const double t = (plane - At(p, axis)) / dk;
            if (t > 0.0 && t < 1.0)
                out[n++] = t;
        }
    }
    out[n++] = 1.0;
    std::sort(out, out + n);
    return n;
}

// On the piece around parameter `mid`, the squared distance from p + t * d to
// the box is A t^2 + 2 B t + C: the sum over the axes on which the point lies
// outside the box of (offset + t * d)^2.
struct Quadratic {
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
};

Quadratic PieceAt(V p, V d, V half, double mid) {
    Quadratic q;
    for (int axis = 0; axis < 3; ++axis) {
        const double at = At(p, axis) + mid * At(d, axis);
        const double h = At(half, axis);
        double offset = 0.0;
        if (at > h)
            offset = At(p, axis) - h;
        else if (at < -h)
            offset = At(p, axis) + h;
        else
            continue;
        const double dk = At(d, axis);
        q.a += dk * dk;
        q.b += offset * dk;
        q.c += offset * offset;
    }
    return q;
}

// The first root in [from, to] of A t^2 + 2 B t + C = r2 where the value falls
// through r2 (kNever when none).
double FirstEntry(const Quadratic& q, double r2, double from, double to) {
    const double c = q.c - r2;
    if (q.a * from * from + 2.0 * q.b * from + c <= 0.0)
        return from;
    if (q.a <= 0.0)
        return kNever;
    const double disc = q.b * q.b - q.a * c;
    if (disc < 0.0)
        return kNever;
    const double root = std::sqrt(disc);
    // The smaller root, without cancellation.
    const double t = q.b <= 0.0 ? c / (-q.b + root) : (-q.b - root) / q.a;
    return t >= from && t <= to ? t : kNever;
}

// The first t in [0, 1] at which p + t * d comes within sqrt(r2) of the box.
double PointEntry(V p, V d, V half, double r2) {
    double breaks[8];
    const int n = Breaks(p, d, half, breaks);
    for (int i = 0; i + 1 < n; ++i) {
        const double from = breaks[i];
        const double to = breaks[i + 1];
        const double t = FirstEntry(PieceAt(p, d, half, 0.5 * (from + to)), r2, from, to);
        if (t != kNever)
            return t;
    }
    return kNever;
}

// The first t in [0, 1] at which the corner c, moving by -d, comes within
// sqrt(r2) of the segment a + u * s with its nearest point inside (0 < u < 1).
double CornerEntry(V c, V a, V s, V d, double r2) {
    const double ss = Dot(s, s);
    const V r0 = c - a;
    // u(t) = u0 - t * du, kept inside [0, 1].
    const double u0 = Dot(r0, s) / ss;
    const double du = Dot(d, s) / ss;
    double from = 0.0;
    double to = 1.0;
    if (du == 0.0) {
        if (u0 <= 0.0 || u0 >= 1.0)
            return kNever;
    } else {
        const double t0 = u0 / du;
        const double t1 = (u0 - 1.0) / du;
        from = std::max(from, std::min(t0, t1));
        to = std::min(to, std::max(t0, t1));
        if (from > to)
            return kNever;
    }
    // Across the segment's line: |r0p - t * dp|^2.
    const V r0p = r0 - s * u0;
    const V dp = d - s * du;
    Quadratic q;
    q.a = Dot(dp, dp);
    q.b = -Dot(r0p, dp);
    q.c = Dot(r0p, r0p);
    return FirstEntry(q, r2, from, to);
}

// The first t in [0, 1] at which the edge e0 + v * e and the segment a + u * s,
// moving by d, come within `radius` with their nearest points inside both.
double EdgeEntry(V e0, V e, V a, V s, V d, double radius) {
    const V n = Cross(s, e);
    const double ss = Dot(s, s);
    const double ee = Dot(e, e);
    const double nn = Dot(n, n);
    if (nn <= 1e-12 * ss * ee)
        return kNever;  // parallel: an end or a corner touches first
    const double se = Dot(s, e);
    const double den = ss * ee - se * se;
    // w(t) = a + t d - e0; u = (se (w.e) - ee (w.s)) / den, v = (ss (w.e) - se (w.s)) / den.
    const V w0 = a - e0;
    const double we0 = Dot(w0, e);
    const double ws0 = Dot(w0, s);
    const double wed = Dot(d, e);
    const double wsd = Dot(d, s);
    const double u0 = (se * we0 - ee * ws0) / den;
    const double u1 = (se * wed - ee * wsd) / den;
    const double v0 = (ss * we0 - se * ws0) / den;
    const double v1 = (ss * wed - se * wsd) / den;
    double from = 0.0;
    double to = 1.0;
    // Keeps value0 + t * value1 inside [0, 1].
    auto within = [&](double value0, double value1) {
        if (value1 == 0.0) {
            if (value0 < 0.0 || value0 > 1.0)
                to = -1.0;
            return;
        }
        const double t0 = -value0 / value1;
        const double t1 = (1.0 - value0) / value1;
        from = std::max(from, std::min(t0, t1));
        to = std::min(to, std::max(t0, t1));
    };
    within(u0, u1);
    within(v0, v1);
    if (from > to)
        return kNever;
    // The signed distance between the lines, linear in t.
    const double length = std::sqrt(nn);
    const double g0 = Dot(w0, n) / length;
    const double g1 = Dot(d, n) / length;
    const double start = g0 + from * g1;
    if (std::abs(start) <= radius)
        return from;
    if (start * g1 >= 0.0)
        return kNever;  // moving apart
    const double t = ((start > 0.0 ? radius : -radius) - g0) / g1;
    return t >= from && t <= to ? t : kNever;
}

// The nearest points of the segment a + u * s (u in [0, 1]) and the inner box:
// the squared distance, the segment's point and the box's point.
double SegmentBoxClosest(V half, V a, V s, V& onSegment, V& onBox) {
    double breaks[8];
    const int n = Breaks(a, s, half, breaks);
    double best = kNever;
    for (int i = 0; i + 1 < n; ++i) {
        const double from = breaks[i];
        const double to = breaks[i + 1];
        const Quadratic q = PieceAt(a, s, half, 0.5 * (from + to));
        const double u = q.a > 0.0 ? std::clamp(-q.b / q.a, from, to) : from;
        const V p = a + s * u;
        const double d2 = Distance2(p, half);
        if (d2 < best) {
            best = d2;
            onSegment = p;
            onBox = Clamp(p, half);
        }
    }
    return best;
}

// Where the segment runs through the inner box: the face nearest to its point
// closest to the centre.
V InsideNormal(V half, V a, V s) {
    const double ss = Dot(s, s);
    const double u = ss > 0.0 ? std::clamp(-Dot(a, s) / ss, 0.0, 1.0) : 0.0;
    const V p = a + s * u;
    int axis = 0;
    double depth = kNever;
    for (int k = 0; k < 3; ++k) {
        const double d = At(half, k) - std::abs(At(p, k));
        if (d < depth) {
            depth = d;
            axis = k;
        }
    }
    V normal;
    Set(normal, axis, At(p, axis) < 0.0 ? -1.0 : 1.0);
    return normal;
}

V NormalBetween(V half, V a, V s) {
    V onSegment;
    V onBox;
    const double d2 = SegmentBoxClosest(half, a, s, onSegment, onBox);
    if (d2 <= 1e-24)
        return InsideNormal(half, a, s);
    return (onSegment - onBox) * (1.0 / std::sqrt(d2));
}

}  // namespace

double SegmentBoxDistance(const CastVector& half, const CastVector& a, const CastVector& b) {
    V onSegment;
    V onBox;
    return std::sqrt(SegmentBoxClosest(half, a, b - a, onSegment, onBox));
}

bool FirstTouch(const CastVector& half, double radius, const CastVector& a, const CastVector& b,
                const CastVector& move, CastTouch& touch) {
    const V s = b - a;
    const double r2 = radius * radius;
    V onSegment;
    V onBox;
    const double start2 = SegmentBoxClosest(half, a, s, onSegment, onBox);
    if (start2 <= (radius + kTouching) * (radius + kTouching)) {
        const V normal = start2 <= 1e-24 ? InsideNormal(half, a, s)
                                         : (onSegment - onBox) * (1.0 / std::sqrt(start2));
        if (-Dot(move, normal) <= 1.1920929e-7)
            return false;  // leaving, or along the surface
        touch.fraction = 0.0;
        touch.normal = normal;
        return true;
    }

    // Nothing to meet unless the swept segment's box, grown by the radius, meets
    // the inner box.
    for (int axis = 0; axis < 3; ++axis) {
        const double a0 = At(a, axis);
        const double b0 = At(b, axis);
        const double m = At(move, axis);
        const double low = std::min({a0, b0, a0 + m, b0 + m}) - radius;
        const double high = std::max({a0, b0, a0 + m, b0 + m}) + radius;
        if (low > At(half, axis) || high < -At(half, axis))
            return false;
    }

    double first = std::min(PointEntry(a, move, half, r2), PointEntry(b, move, half, r2));
    if (Dot(s, s) > 0.0) {
        // A corner or edge meets the segment first only where the move goes in
        // against its outward side on some axis of its (the normal at the touch
        // lies between those axes' outward directions and faces the move).
        auto facesMove = [&](int axis, bool upper) {
            const double m = At(move, axis);
            return upper ? m < 0.0 : m > 0.0;
        };
        for (int corner = 0; corner < 8; ++corner) {
            const bool ux = corner & 1, uy = corner & 2, uz = corner & 4;
            if (!facesMove(0, ux) && !facesMove(1, uy) && !facesMove(2, uz))
                continue;
            const V c{ux ? half.x : -half.x, uy ? half.y : -half.y, uz ? half.z : -half.z};
            first = std::min(first, CornerEntry(c, a, s, move, r2));
        }
        for (int axis = 0; axis < 3; ++axis) {
            const double h = At(half, axis);
            if (h <= 0.0)
                continue;
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            V e;
            Set(e, axis, 2.0 * h);
            for (int side = 0; side < 4; ++side) {
                const bool upperU = side & 1, upperV = side & 2;
                if (!facesMove(u, upperU) && !facesMove(v, upperV))
                    continue;
                V e0;
                Set(e0, axis, -h);
                Set(e0, u, upperU ? At(half, u) : -At(half, u));
                Set(e0, v, upperV ? At(half, v) : -At(half, v));
                first = std::min(first, EdgeEntry(e0, e, a, s, move, radius));
            }
        }
    }
    if (first == kNever)
        return false;
    touch.fraction = first;
    touch.normal = NormalBetween(half, a + move * first, s);
    return true;
}

}  // namespace engine
