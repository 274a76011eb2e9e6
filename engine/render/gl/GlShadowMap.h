// The sun's shadow map: a square depth texture rendered from the light and
// read by the mesh shader with hardware depth comparison (linear filtering
// gives each lookup a 2 x 2 soft edge).
#pragma once

#include <memory>
#include <string>

#include "engine/render/gl/GlApi.h"

namespace engine {

class GlShadowMap {
public:
    // A map of size x size texels, or null with `error` set.
    static std::unique_ptr<GlShadowMap> Create(int size, std::string& error);
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    // Binds the map as the render target with its viewport and clears it.
    void Begin() const;
    GLuint Texture() const { return texture_; }
    int Size() const { return size_; }

private:
    explicit GlShadowMap(int size) : size_(size) {}

    int size_;
    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
};

}  // namespace engine
