/*
 * Turns a list of mesh renderers into instance lists for one view. Collect empties the old lists,
 * filters each renderer by layer, alpha and bounding sphere, files it by opacity, then sorts.
 * Translucent instances first wait in translucent_ beside their distances, then move in sorted
 * order to translucentSorted_, which the runs index. Spans handed out earlier do not survive the
 * next Collect.
 */
#include "engine/render/gl/MeshBatcher.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Compares squared column lengths and takes a single root at the end. Axes scaled by 1, 3 and 2
// give 3.
float LargestAxis(const Mat4& m) {
    float largest = 0.f;
    for (int c = 0; c < 3; ++c)
        largest = std::max(largest, Vec3{m.m[c][0], m.m[c][1], m.m[c][2]}.SqrLength());
    return std::sqrt(largest);
}

Vec3 Translation(const Mat4& m) {
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

}  // namespace

void MeshBatcher::Collect(const std::vector<MeshRenderer*>& renderers, const Frustum& view,
                          std::uint32_t cullingMask, Vec3 eye, bool withTranslucent) {
    for (auto& list : opaque_)
        list.clear();
    translucent_.clear();
    translucentSorted_.clear();
    runs_.clear();

    for (const MeshRenderer* r : renderers) {
        const SceneObject& object = r->Owner();
        // The shift needs a layer from 0 to 31, one bit of the mask for each.
        if (((cullingMask >> object.Layer()) & 1u) == 0 || r->color.a <= 0.f)
            continue;
        const bool translucent = r->color.a < 1.f;
        const float emission = std::clamp(r->emission, 0.f, 1.f);
        if (translucent && !withTranslucent)
            continue;
        const Mat4& model = object.GetTransform().LocalToWorld();
        const Vec3 centre = Translation(model);
        const float radius = PrimitiveGeometry::BoundingRadius(r->shape) * LargestAxis(model);
        // An object scaled to zero on all axes has radius 0 and is dropped here.
        if (radius <= 0.f || !view.Intersects(centre, radius))
            continue;
        if (translucent) {
            // The squared distance is enough, since it is only compared and sorts the same way as
            // the distance.
            translucent_.push_back(
                {(centre - eye).SqrLength(), r->shape, {model, r->color, emission}});
        } else {
            opaque_[static_cast<std::size_t>(r->shape)].push_back({model, r->color, emission});
        }
    }

    // Near to far, so the depth test rejects what nearer shapes hide before it is shaded.
    for (auto& list : opaque_) {
        std::sort(list.begin(), list.end(), [eye](const MeshInstance& a, const MeshInstance& b) {
            return (Translation(a.model) - eye).SqrLength() <
                   (Translation(b.model) - eye).SqrLength();
        });
    }
    std::sort(translucent_.begin(), translucent_.end(),
              [](const Pending& a, const Pending& b) { return a.distance > b.distance; });
    for (const Pending& p : translucent_) {
        // Only neighbours in depth order may share a run. Box, box, sphere, box gives runs (first
        // 0, count 2), (2, 1) and (3, 1); joining the last box to the first two would break the
        // far-to-near order.
        if (runs_.empty() || runs_.back().shape != p.shape)
            runs_.push_back({p.shape, translucentSorted_.size(), 0});
        ++runs_.back().count;
        translucentSorted_.push_back(p.instance);
    }
}

std::size_t MeshBatcher::InstanceCount() const {
    std::size_t n = translucentSorted_.size();
    for (const auto& list : opaque_)
        n += list.size();
    return n;
}

}  // namespace engine
