// Quads on the GPU: the vertices of a QuadBatch (position at location 0,
// texture coordinates at 1, colour bytes at 2, shape at 3) and a shared index
// list of two triangles per quad, grown to the largest batch so far.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlStreamBuffer.h"
#include "engine/render/gl/QuadBatch.h"

namespace engine {

class GlQuadBuffer {
public:
    GlQuadBuffer();
    ~GlQuadBuffer();
    GlQuadBuffer(const GlQuadBuffer&) = delete;
    GlQuadBuffer& operator=(const GlQuadBuffer&) = delete;

    // Uploads the batch's vertices; then DrawRange draws some of its quads.
    void Upload(const QuadBatch& batch);
    void DrawRange(std::size_t firstQuad, std::size_t quadCount);

private:
    GLuint vao_ = 0;
    GLuint indices_ = 0;
    std::size_t indexedQuads_ = 0;
    std::vector<std::uint32_t> indexScratch_;
    GlStreamBuffer vertices_{GL_ARRAY_BUFFER};
};

}  // namespace engine
