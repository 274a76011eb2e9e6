// A GL buffer whose contents are replaced every time they are drawn (instances,
// particles, quads).
//
// Upload orphans the old storage (glBufferData with the current capacity and no
// data) before writing, so the driver never waits for a draw that still reads
// it; the capacity doubles when the data outgrows it and never shrinks, so a
// steady scene uploads without reallocating.
#pragma once

#include <cstddef>

#include "engine/render/gl/GlApi.h"

namespace engine {

class GlStreamBuffer {
public:
    explicit GlStreamBuffer(GLenum target);
    ~GlStreamBuffer();
    GlStreamBuffer(const GlStreamBuffer&) = delete;
    GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

    GLuint Id() const { return id_; }
    // Binds the buffer and replaces its contents with `bytes` bytes of `data`.
    void Upload(const void* data, std::size_t bytes);

private:
    GLenum target_;
    GLuint id_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace engine
