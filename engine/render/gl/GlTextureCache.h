// Sprite images on the GPU, by the content path a SpriteRenderer or an Image
// names ("sprites/Sky.png").
//
// An image is read from the content and decoded (PNG, any channel count, as
// RGBA) the first time a name is asked for; the texture then lives as long as
// the cache. A name that cannot be read or decoded is reported once as a
// warning naming the file and the reason, and draws as a plain rectangle (0).
// Lookups by the drawing component first compare the name it had last frame,
// so a steady scene resolves no names.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/content/ContentSource.h"
#include "engine/render/gl/GlApi.h"

namespace engine {

class Object;

class GlTextureCache {
public:
    explicit GlTextureCache(const ContentSource& content);
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The texture of `name` as drawn by `user`; 0 for none or an unusable image.
    GLuint Find(const Object* user, const std::string& name);
    // A 1 x 1 white texture, bound where a draw has no sprite.
    GLuint White() const { return white_; }

private:
    struct Recent {
        std::string name;
        GLuint texture = 0;
    };
    GLuint Load(const std::string& name);

    const ContentSource& content_;
    GLuint white_ = 0;
    std::map<std::string, GLuint, std::less<>> byName_;
    std::unordered_map<const Object*, Recent> byUser_;
};

}  // namespace engine
