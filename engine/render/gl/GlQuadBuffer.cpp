/*
 * Streams quad vertices and draws them through an index buffer that is shared by all batches. The
 * index pattern depends only on a quad's number, so it is rebuilt only when a batch exceeds the
 * largest count so far. Upload() must come before DrawRange(), which reads whatever was uploaded
 * last.
 */
#include "engine/render/gl/GlQuadBuffer.h"

#include <algorithm>
#include <initializer_list>

namespace engine {
GlQuadBuffer::GlQuadBuffer() {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    vertices_.Upload(nullptr, 0);
    const GLsizei stride = sizeof(QuadVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          GlOffset(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, GlOffset(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised bytes reach the shader as 0 to 1, so 255 reads as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          GlOffset(offsetof(QuadVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, GlOffset(offsetof(QuadVertex, shape)));
    glGenBuffers(1, &indices_);
    // The vertex array keeps this binding, which is why Upload() can fill the index buffer after
    // binding only vao_.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBindVertexArray(0);
}

GlQuadBuffer::~GlQuadBuffer() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &indices_);
}

void GlQuadBuffer::Upload(const QuadBatch& batch) {
    glBindVertexArray(vao_);
    const auto vertices = batch.Vertices();
    vertices_.Upload(vertices.data(), vertices.size_bytes());
    const std::size_t quads = batch.QuadCount();
    if (quads <= indexedQuads_)
        return;
    // At least doubling keeps rebuilds rare: going from 100 to 101 quads indexes 200.
    indexedQuads_ = std::max<std::size_t>(quads, indexedQuads_ * 2);
    indexScratch_.clear();
    for (std::uint32_t q = 0; q < indexedQuads_; ++q) {
        // Two triangles share corners 0 and 2; quad 2 gives 8, 9, 10 and 8, 10, 11.
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            indexScratch_.push_back(q * 4 + i);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indexScratch_.size() * sizeof(std::uint32_t)),
                 indexScratch_.data(), GL_STATIC_DRAW);
}

void GlQuadBuffer::DrawRange(std::size_t firstQuad, std::size_t quadCount) {
    glBindVertexArray(vao_);
    // Six indices per quad, so firstQuad 3 starts 18 indices or 72 bytes in.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quadCount * 6), GL_UNSIGNED_INT,
                   GlOffset(firstQuad * 6 * sizeof(std::uint32_t)));
}

}  // namespace engine
