// An animation clip: keyframes of local position, rotation and scale on named
// descendants of the animated object, looping or not.
//
// A track names its target by a '/'-joined path of child names below the object
// that carries the AnimationController (empty: that object itself). Keys of each
// property are in time order (the controller asset checks it on load). Sampling
// interpolates positions and scales linearly and rotations along the shortest
// arc, and holds the first or last key outside them. The clip's time is wrapped
// into [0, length) when it loops and clamped to [0, length] when it does not;
// `length` 0 means the time of the last key of any track.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Ranges.h"

namespace engine {

struct AnimationClip {
    struct VectorKey {
        float time = 0.f;
        Vec3 value{};
        void Reflect(FieldVisitor& v) {
            v.Field("time", time, ranges::kSeconds);
            v.Field("value", value, ranges::kWorldOffset);
        }
    };
    struct RotationKey {
        float time = 0.f;
        Quat value{};  // authored as Euler angles in degrees
        void Reflect(FieldVisitor& v) {
            v.Field("time", time, ranges::kSeconds);
            v.Field("value", value);
        }
    };
    struct Track {
        std::string path;
        std::vector<VectorKey> position;
        std::vector<RotationKey> rotation;
        std::vector<VectorKey> scale;
        void Reflect(FieldVisitor& v) {
            v.Field("path", path);
            v.Field("position", position);
            v.Field("rotation", rotation);
            v.Field("scale", scale);
        }
    };

    float length = 0.f;
    bool loop = true;
    std::vector<Track> tracks;

    void Reflect(FieldVisitor& v) {
        v.Field("length", length, ranges::kSeconds);
        v.Field("loop", loop);
        v.Field("tracks", tracks);
    }

    // The authored length, or the time of the last key when none is authored.
    float Duration() const;
    // Clip time after playing for `elapsed` seconds, given the clip's Duration().
    float ClipTime(float elapsed, float duration) const;

    // Keyed values at clip time t; the key list must not be empty.
    static Vec3 Sample(const std::vector<VectorKey>& keys, float t);
    static Quat Sample(const std::vector<RotationKey>& keys, float t);
};

}  // namespace engine
