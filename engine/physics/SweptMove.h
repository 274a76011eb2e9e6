// Moving a dynamic body to a position written by game code (engine-internal).
//
// A body driven by writing its transform would otherwise be dropped inside the
// walls it runs into: at 10 units per second and 30 frames per second it jumps a
// third of a unit per frame, deep enough to be pushed out on the far side of a
// thin wall. Instead the move is swept: the body's convex shape is cast from its
// current position to the written one (at the written rotation) against the
// static and kinematic solids it collides with. At a hit it stops kSkin short
// along the move, the rest of the move is projected onto the hit surface and
// cast again, at most kPasses casts in all, so it slides along walls; sliding
// along a tangent drifts away from a rounded or cornered surface, so a body that
// pressed into one settles back against it (a cast of up to kSettle along the
// surface's normal). The body thus keeps one steady contact while it presses,
// however it slides, and leaves it once it stops pressing. Surfaces
// the move does not press into (within about 6 degrees of parallel, like the
// floor under a run) are not obstacles, nor are dynamic bodies (the solver
// pushes those), triggers or the body itself. Those are left out before the
// shape test: by the pair rules, and, for a sphere or capsule riding on top of a
// box (its core above the box's flat top face all along the cast, a move that
// does not run down into it), by that placement alone, since such a test could
// only find the face it rides on. Bodies whose shape is a compound
// (or that have no collider) are placed without a sweep. A move is swept however
// long it is, so a sideways jump of the whole track stops at the wall between;
// placements that must not be swept, such as putting the character back at the
// start of a level, go through Physics::Teleport.
//
// A cast: Bullet's broadphase lists the candidates whose boxes the cast's swept
// box meets, in Bullet's own order, as its convex sweep would; a sphere or
// capsule meets a box in closed form, exactly (RoundedBoxCast.h), any other pair
// of shapes by Bullet's conservative advancement (which stops up to a millimetre
// short of the touch). The parked objects whose boxes the swept box meets come
// after those (Parking.h). The closest hit the move presses into is kept; a
// later candidate replaces it only when strictly closer.
#pragma once

#include <LinearMath/btTransform.h>

namespace engine {

class BulletWorld;
class Scene;
struct BodyProxy;

btVector3 SweptPosition(BulletWorld& world, const Scene& scene, const BodyProxy& body,
                        const btTransform& target);

}  // namespace engine
