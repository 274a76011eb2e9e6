/*
 * Keeps one GL buffer name for the object's life and gives it fresh storage on each upload.
 */
#include "engine/render/gl/GlStreamBuffer.h"

namespace engine {

GlStreamBuffer::GlStreamBuffer(GLenum target) : target_(target) {
    glGenBuffers(1, &id_);
}

GlStreamBuffer::~GlStreamBuffer() {
    glDeleteBuffers(1, &id_);
}

void GlStreamBuffer::Upload(const void* data, std::size_t bytes) {
    glBindBuffer(target_, id_);
    if (bytes > capacity_) {
        capacity_ = capacity_ == 0 ? 4096 : capacity_;
        // A first upload of 10000 bytes reserves 16384; a later one of 500 still uses 16384.
        while (capacity_ < bytes)
            capacity_ *= 2;
    }
    glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    if (bytes > 0)
        glBufferSubData(target_, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace engine
