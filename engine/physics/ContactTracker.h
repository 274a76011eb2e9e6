// The touching pairs of a world and their reports: begin and end for solid
// contacts, enter, stay and exit for triggers (engine-internal).
//
// After each step Collect gathers every touching pair from Bullet's contact
// manifolds: a manifold with at least one point touches. For solid pairs Bullet
// keeps a point while the surfaces stay within its contact-breaking distance,
// about 2 cm, so a body pressing on a wall keeps one steady contact. Kept points
// go stale when a body passes through a volume (their normal never turns), so
// BeforeStep empties the manifolds of trigger pairs that the step will compute
// again (one party awake): trigger overlap is always this step's. A pair whose
// parties both sleep keeps its points and its state. A pair is keyed by the
// creation numbers of its two colliders, lower first, and by whether it is a
// trigger pair; the set is sorted and unique. Deliver merges it with the
// previous step's set in key order, so reports come in the parties' creation
// order: a new pair begins (enters), a pair in both stays (a trigger stay;
// solid contacts report nothing), a pair gone ends (exits). Each report goes to
// every component that takes hooks (HookCaller::Receives) on the first party's
// object, then on the second's, never from inside Bullet. Both sets keep their
// capacity, so a warm step allocates nothing.
//
// Leaving: a collider that leaves the world (disabled, object deactivated) is
// missing from the next set, so its pairs end at the next step and only parties
// that still take hooks hear of it. A collider being destroyed (Forget, from
// its destroy hook) ends its pairs at once: the surviving parties get their end
// or exit reports then, the destroyed party none. While the scene itself is
// being torn down nothing is delivered.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vec.h"

class btDispatcher;

namespace engine {

class Collider;
class Scene;

class ContactTracker {
public:
    explicit ContactTracker(Scene& scene) : scene_(scene) {}

    // Room for `pairs` touching pairs in each list (kept as they grow), so that
    // steps allocate nothing; the world asks when its colliders grow in number.
    void Reserve(std::size_t pairs);
    void BeforeStep(btDispatcher& dispatcher);
    void Collect(btDispatcher& dispatcher);
    void Deliver();
    void Forget(Collider& collider);

private:
    struct Pair {
        std::uint64_t firstId = 0;
        std::uint64_t secondId = 0;
        bool trigger = false;
        Collider* first = nullptr;
        Collider* second = nullptr;
        Vec3 point{};
        Vec3 normal{};  // from the second party towards the first
    };
    static bool KeyLess(const Pair& a, const Pair& b);
    static bool SameKey(const Pair& a, const Pair& b);

    enum class Report { Begin, Stay, End };
    // Delivers one report to `self`'s object about `other`; `towardsSelf` is the contact normal.
    static void Notify(Report report, bool trigger, Collider& self, Collider& other, Vec3 point,
                       Vec3 towardsSelf);
    static void NotifyBoth(Report report, const Pair& pair);

    Scene& scene_;
    std::vector<Pair> previous_;
    std::vector<Pair> current_;
    std::vector<Pair> forgotten_;  // Forget's list (the ends it reports), kept for its capacity
};

}  // namespace engine
