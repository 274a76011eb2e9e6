// One primitive shape on the GPU, drawn for any number of instances in one call.
//
// The vertex array holds the shape's vertices (position at location 0, normal
// at 1) and indices, and reads the per-instance world matrix (locations 2 to 5),
// colour (6) and emission (7) from a stream buffer, one MeshInstance per instance.
#pragma once

#include <span>

#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlStreamBuffer.h"
#include "engine/render/gl/MeshBatcher.h"
#include "engine/render/gl/PrimitiveGeometry.h"

namespace engine {

class GlInstancedMesh {
public:
    explicit GlInstancedMesh(const MeshData& data);
    ~GlInstancedMesh();
    GlInstancedMesh(const GlInstancedMesh&) = delete;
    GlInstancedMesh& operator=(const GlInstancedMesh&) = delete;

    // Uploads the instances and draws them; the number of draw calls made (0 or 1).
    int Draw(std::span<const MeshInstance> instances);

private:
    GLuint vao_ = 0;
    GLuint vertices_ = 0;
    GLuint indices_ = 0;
    GLsizei indexCount_ = 0;
    GlStreamBuffer instances_{GL_ARRAY_BUFFER};
};

}  // namespace engine
