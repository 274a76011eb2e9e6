/*
 * Resolves sprite names in two steps: the name each user asked for last, then a map shared by all
 * users, which Load fills on a miss. The map owns the textures; the per-user records only copy
 * their ids, so the destructor deletes through the map and frees the white texture separately.
 */
#include "engine/render/gl/GlTextureCache.h"

#include <stb/stb_image.h>

#include "engine/platform/Log.h"

namespace engine {
namespace {

GLuint Upload(int width, int height, const unsigned char* rgba) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

}  // namespace

GlTextureCache::GlTextureCache(const ContentSource& content) : content_(content) {
    const unsigned char white[4] = {255, 255, 255, 255};
    white_ = Upload(1, 1, white);
}

GlTextureCache::~GlTextureCache() {
    for (auto& [name, id] : byName_) {
        if (id != 0)
            glDeleteTextures(1, &id);
    }
    glDeleteTextures(1, &white_);
}

GLuint GlTextureCache::Find(const Object* user, const std::string& name) {
    if (name.empty())
        return 0;
    Recent& recent = byUser_[user];
    // A new record has an empty name, and empty requests have already returned, so a user's first
    // lookup goes on to the map.
    if (recent.name != name) {
        auto it = byName_.find(name);
        recent.texture = it != byName_.end() ? it->second : Load(name);
        recent.name = name;
    }
    return recent.texture;
}

GLuint GlTextureCache::Load(const std::string& name) {
    GLuint id = 0;
    std::string error;
    const auto path = NormalizeContentPath(name, error);
    // A name that fails to normalise is not read, and `error` keeps the reason for the warning
    // below.
    const auto bytes = path ? content_.Read(*path, error) : std::nullopt;
    if (bytes) {
        int width = 0, height = 0, channels = 0;
        unsigned char* pixels =
            stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                  static_cast<int>(bytes->size()), &width, &height, &channels, 4);
        if (pixels != nullptr) {
            id = Upload(width, height, pixels);
            stbi_image_free(pixels);
        } else {
            error = std::string("not a PNG image (") + stbi_failure_reason() + ")";
        }
    }
    if (id == 0)
        Log::Warning("Renderer: sprite '" + name + "' cannot be drawn: " + error);
    // Failures are stored as 0 too, so other users of the same name cause no second read or
    // warning.
    byName_.emplace(name, id);
    return id;
}

}  // namespace engine
