/*
 * Records the whole vertex layout once in a vertex array, so that drawing only has to bind it,
 * refill the instance stream and issue one call. The shape's vertices and indices are uploaded at
 * construction and stay unchanged, while the instance data is replaced on each non-empty draw.
 */
#include "engine/render/gl/GlInstancedMesh.h"

namespace engine {
GlInstancedMesh::GlInstancedMesh(const MeshData& data)
    : indexCount_(static_cast<GLsizei>(data.indices.size())) {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);

    glGenBuffers(1, &vertices_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          GlOffset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          GlOffset(offsetof(MeshVertex, normal)));

    glGenBuffers(1, &indices_);
    // The vertex array remembers this binding, so it has to be made while vao_ is bound; Draw()
    // never binds the indices itself.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);

    // An attribute pointer captures the buffer bound to GL_ARRAY_BUFFER when it is set, so the
    // pointers below rely on this empty upload binding the stream in place of the shape's
    // vertices.
    instances_.Upload(nullptr, 0);
    for (GLuint column = 0; column < 4; ++column) {
        const GLuint location = 2 + column;
        glEnableVertexAttribArray(location);
        // A matrix attribute takes one location per column: column 2 goes to location 4, 32 bytes
        // into the model matrix.
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              GlOffset(offsetof(MeshInstance, model) + column * 4 * sizeof(float)));
        // Divisor 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(location, 1);
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          GlOffset(offsetof(MeshInstance, color)));
    glVertexAttribDivisor(6, 1);
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          GlOffset(offsetof(MeshInstance, emission)));
    glVertexAttribDivisor(7, 1);
    glBindVertexArray(0);
}

GlInstancedMesh::~GlInstancedMesh() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vertices_);
    glDeleteBuffers(1, &indices_);
}

int GlInstancedMesh::Draw(std::span<const MeshInstance> instances) {
    if (instances.empty())
        return 0;
    glBindVertexArray(vao_);
    instances_.Upload(instances.data(), instances.size_bytes());
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    return 1;
}

}  // namespace engine
