// An offscreen picture the world is drawn into at fewer pixels than the screen's,
// then scaled up into the default framebuffer (GlRenderer::SetWorldScale).
//
// A framebuffer with an RGBA8 colour and a 24-bit depth renderbuffer. Resize
// reallocates both only when the size changes, so a steady picture allocates
// nothing. BlitTo copies the colour into a rectangle of the default framebuffer
// with linear filtering (glBlitFramebuffer: GL 3.3 and WebGL 2 alike) and leaves
// the default framebuffer bound.
#pragma once

#include <memory>
#include <string>

#include "engine/render/gl/GlApi.h"

namespace engine {

class GlRenderTarget {
public:
    // An empty target (no storage until the first Resize), or null with `error` set.
    static std::unique_ptr<GlRenderTarget> Create(std::string& error);
    ~GlRenderTarget();
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    // Gives the target this size (at least 1 x 1); false when the GPU refuses it.
    bool Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Binds the target for drawing.
    void Bind() const;
    // Copies the whole target into (x, y, width, height) of the default framebuffer.
    void BlitTo(int x, int y, int width, int height) const;

private:
    GlRenderTarget() = default;

    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
