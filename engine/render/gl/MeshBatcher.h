// Sorts the mesh renderers one view sees into instanced batches: one near-to-far
// list per primitive shape for the opaque ones (so hidden fragments fail the
// depth test before they are shaded), and one far-to-near list of the
// translucent ones (colour alpha below 1) cut into runs of a shape.
//
// A renderer is taken when its object's layer is in the view's culling mask, its
// colour is not fully transparent and its bounding sphere (the unit shape's,
// scaled by the largest axis of the world matrix) meets the view's frustum. Each
// opaque shape is then one instanced draw whatever the number of objects, and
// translucent objects blend in depth order at the cost of one draw per run.
// Lists keep their capacity between frames, so collecting allocates nothing once
// they have grown to the scene's size.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/Frustum.h"
#include "engine/render/gl/PrimitiveGeometry.h"

namespace engine {

// Per-instance data as the mesh shaders read it.
struct MeshInstance {
    Mat4 model;
    Color color;
    float emission = 0.f;  // 0 to 1, see MeshRenderer
};

class MeshBatcher {
public:
    struct Run {
        PrimitiveShape shape = PrimitiveShape::Box;
        std::size_t first = 0;
        std::size_t count = 0;
    };

    // Replaces the batches with the renderers `view` sees from `eye`.
    // Translucent renderers are left out when `withTranslucent` is false (shadows).
    void Collect(const std::vector<MeshRenderer*>& renderers, const Frustum& view,
                 std::uint32_t cullingMask, Vec3 eye, bool withTranslucent);

    std::span<const MeshInstance> Opaque(PrimitiveShape shape) const {
        return opaque_[static_cast<std::size_t>(shape)];
    }
    std::span<const MeshInstance> Translucent() const { return translucentSorted_; }
    std::span<const Run> TranslucentRuns() const { return runs_; }
    std::size_t InstanceCount() const;

private:
    struct Pending {
        float distance = 0.f;
        PrimitiveShape shape = PrimitiveShape::Box;
        MeshInstance instance;
    };

    std::array<std::vector<MeshInstance>, PrimitiveGeometry::kShapeCount> opaque_;
    std::vector<Pending> translucent_;
    std::vector<MeshInstance> translucentSorted_;
    std::vector<Run> runs_;
};

}  // namespace engine
