// Particles on the GPU: a four-vertex strip drawn once per ParticleInstance
// (centre and size at location 0, colour at 1, life at 2, lying flat at 3),
// all in one call.
#pragma once

#include <span>

#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlStreamBuffer.h"
#include "engine/render/gl/ParticleBatcher.h"

namespace engine {

class GlParticleBuffer {
public:
    GlParticleBuffer();
    ~GlParticleBuffer();
    GlParticleBuffer(const GlParticleBuffer&) = delete;
    GlParticleBuffer& operator=(const GlParticleBuffer&) = delete;

    // Uploads and draws; the number of draw calls made (0 or 1).
    int Draw(std::span<const ParticleInstance> particles);

private:
    GLuint vao_ = 0;
    GlStreamBuffer instances_{GL_ARRAY_BUFFER};
};

}  // namespace engine
