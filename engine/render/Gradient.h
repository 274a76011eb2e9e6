// A colour gradient over t in [0, 1]: colour keys give red, green and blue, alpha
// keys give alpha, each at a time.
//
// Evaluate(t) interpolates each channel set linearly between the two keys around
// t and holds the first or last key's value outside them; keys need not be in
// time order (the nearest key at or before t and at or after t are found by one
// scan, so evaluation allocates nothing); keys at the same time make a hard edge
// (the first listed before it, the last from it on). Without colour keys the
// colour is white, without alpha keys the alpha is 1; a colour key's own alpha
// is not used.
#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/memory/ObjectStorage.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Ranges.h"

namespace engine {

struct Gradient {
    struct ColorKey {
        Color color = Color::White();
        float time = 0.f;
        void Reflect(FieldVisitor& v) {
            v.Field("color", color);
            v.Field("time", time, ranges::kUnit);
        }
    };
    struct AlphaKey {
        float alpha = 1.f;
        float time = 0.f;
        void Reflect(FieldVisitor& v) {
            v.Field("alpha", alpha, ranges::kUnit);
            v.Field("time", time, ranges::kUnit);
        }
    };

    // In pooled storage (ObjectStorage.h): effects copied and recoloured in play
    // take their keys' room from the pool.
    std::vector<ColorKey, StorageAllocator<ColorKey>> colorKeys;
    std::vector<AlphaKey, StorageAllocator<AlphaKey>> alphaKeys;

    void Reflect(FieldVisitor& v) {
        v.Field("colorKeys", colorKeys);
        v.Field("alphaKeys", alphaKeys);
    }

    Color Evaluate(float t) const;
};

}  // namespace engine
