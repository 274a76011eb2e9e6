// Scene queries against the physics world, the scene's gravity, and placements.
//
// Queries see the colliders that are in the world now (enabled, on active
// objects), placed where game code last put their transforms (moved transforms
// are synchronised first, unless the world holds nothing on the query's layers
// that it could find: then it answers at once, with nothing, and syncs nothing),
// those parked out of Bullet's world far from any moving body included
// (Parking.h). Layer mask bit i
// selects layer i; the layer mask and the trigger choice are applied to the broadphase's
// candidates, so colliders they leave out never reach a shape test. Results are deterministic:
// OverlapSphere lists colliders in creation order, RaycastAll lists hits
// nearest first (ties: the older object first, then the older collider), and
// Raycast gives RaycastAll's first hit without collecting the others.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/math/Vec.h"

namespace engine {

class Collider;
class Scene;
class Transform;

inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

enum class QueryTriggers { Include, Ignore };

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{};
    Vec3 normal{};  // surface normal at the hit, facing the ray's origin side
    float distance = 0.f;
};

class Physics {
public:
    // Colliders whose volume overlaps the sphere (touching counts). Clears `out` first.
    static void OverlapSphere(Scene& scene, Vec3 centre, float radius, std::uint32_t layerMask,
                              QueryTriggers triggers, std::vector<Collider*>& out);
    // Every collider the ray enters within maxDistance, nearest first; one hit per
    // collider. Rays that start inside a volume do not hit it. Clears `out` first.
    static void RaycastAll(Scene& scene, const Ray& ray, float maxDistance, std::uint32_t layerMask,
                           std::vector<RaycastHit>& out,
                           QueryTriggers triggers = QueryTriggers::Include);
    // The first of those hits; false (and `hit` untouched) when there is none.
    static bool Raycast(Scene& scene, const Ray& ray, float maxDistance, std::uint32_t layerMask,
                        RaycastHit& hit, QueryTriggers triggers = QueryTriggers::Include);

    static Vec3 Gravity(const Scene& scene);

    // Puts the transform's object at a world position as a placement, not a move:
    // a dynamic body on it (or below it) is not swept there but set down at once,
    // its contacts found afresh, so it may cross walls (putting the character back
    // at the start of a level). Any other write to a body's transform is a move
    // that stops where the physics lets it.
    static void Teleport(Transform& transform, Vec3 position);
};

}  // namespace engine
