/*
 * Pairs a square depth texture with a framebuffer that renders into it: Create hands the pair out
 * only when the framebuffer is complete, Begin starts a pass into it, and the destructor deletes
 * both GL objects.
 */
#include "engine/render/gl/GlShadowMap.h"

namespace engine {

std::unique_ptr<GlShadowMap> GlShadowMap::Create(int size, std::string& error) {
    // Owned from the start, so the early return below also frees the texture and the framebuffer.
    std::unique_ptr<GlShadowMap> map(new GlShadowMap(size));
    glGenTextures(1, &map->texture_);
    glBindTexture(GL_TEXTURE_2D, map->texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);

    glGenFramebuffers(1, &map->framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, map->framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map->texture_, 0);
    // No colour is attached, so colour drawing and reading are both switched off.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error =
            "the shadow map's framebuffer is incomplete (status " + std::to_string(status) + ")";
        return nullptr;
    }
    return map;
}

GlShadowMap::~GlShadowMap() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
}

// The target and viewport stay set afterwards, so the caller must set its own again. glClear obeys
// the depth mask, so depth writes must be on.
void GlShadowMap::Begin() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine
