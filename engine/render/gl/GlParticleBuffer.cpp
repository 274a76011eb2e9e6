/*
 * Draws particles as instanced four-vertex strips. The constructor records the attribute layout in
 * a vertex array once, and Draw then only refills the stream buffer and issues the call.
 */
#include "engine/render/gl/GlParticleBuffer.h"

namespace engine {
GlParticleBuffer::GlParticleBuffer() {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    // glVertexAttribPointer captures the buffer bound to GL_ARRAY_BUFFER at that moment, so this
    // has to precede the pointers below.
    instances_.Upload(nullptr, 0);
    const GLsizei stride = sizeof(ParticleInstance);
    glEnableVertexAttribArray(0);
    // Reads four consecutive floats from position on, so the member order in ParticleInstance
    // matters.
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride,
                          GlOffset(offsetof(ParticleInstance, position)));
    // A divisor of 1 advances the attribute per particle, so all four corners see the same values.
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          GlOffset(offsetof(ParticleInstance, color)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride,
                          GlOffset(offsetof(ParticleInstance, life)));
    glVertexAttribDivisor(2, 1);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          GlOffset(offsetof(ParticleInstance, flat)));
    glVertexAttribDivisor(3, 1);
    glBindVertexArray(0);
}

GlParticleBuffer::~GlParticleBuffer() {
    glDeleteVertexArrays(1, &vao_);
}

int GlParticleBuffer::Draw(std::span<const ParticleInstance> particles) {
    if (particles.empty())
        return 0;
    glBindVertexArray(vao_);
    instances_.Upload(particles.data(), particles.size_bytes());
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles.size()));
    return 1;
}

}  // namespace engine
