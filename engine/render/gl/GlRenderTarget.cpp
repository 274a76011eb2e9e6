/*
 * Keeps one framebuffer with its colour and depth renderbuffers, made without storage in Create,
 * sized in Resize and copied out by BlitTo. width_ and height_ hold the last size that proved
 * complete, and BlitTo reads them as its source rectangle, so a successful Resize must come before
 * Bind and BlitTo.
 */
#include "engine/render/gl/GlRenderTarget.h"

#include <algorithm>

namespace engine {

std::unique_ptr<GlRenderTarget> GlRenderTarget::Create(std::string& error) {
    std::unique_ptr<GlRenderTarget> target(new GlRenderTarget());
    glGenFramebuffers(1, &target->framebuffer_);
    glGenRenderbuffers(1, &target->colour_);
    glGenRenderbuffers(1, &target->depth_);
    // An early return destroys target, and its destructor deletes whichever names were made, since
    // the glDelete calls skip 0.
    if (target->framebuffer_ == 0 || target->colour_ == 0 || target->depth_ == 0) {
        error = "the GPU gave no framebuffer for the world's picture";
        return nullptr;
    }
    return target;
}

GlRenderTarget::~GlRenderTarget() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &colour_);
    glDeleteRenderbuffers(1, &depth_);
}

bool GlRenderTarget::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_)
        return true;
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A refused size is stored as 0 x 0, which no clamped request can equal, so the next Resize
    // tries again instead of returning early.
    width_ = complete ? width : 0;
    height_ = complete ? height : 0;
    return complete;
}

void GlRenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void GlRenderTarget::BlitTo(int x, int y, int width, int height) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Depth stays behind: GL_LINEAR is only allowed when colour alone is copied.
    glBlitFramebuffer(0, 0, width_, height_, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
