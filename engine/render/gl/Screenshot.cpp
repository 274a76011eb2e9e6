/*
 * Read copies a rectangle of the default framebuffer into an RGB image, and WritePng encodes such
 * an image in memory before it opens the file. A failed encode therefore neither creates nor
 * truncates a file.
 */
#include "engine/render/gl/Screenshot.h"

// A private copy of the PNG writer (see StbLibraries.cpp).
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <fstream>

#include "engine/render/gl/GlApi.h"

namespace engine {

// Needs a current GL context. Framebuffer 0 and a pack alignment of 1 stay set after the call. The
// rectangle's position and size are cut to whole pixels.
PixelImage Screenshot::Read(Rect picture) {
    PixelImage image;
    image.width = static_cast<int>(picture.width);
    image.height = static_cast<int>(picture.height);
    const auto w = static_cast<std::size_t>(image.width);
    const auto h = static_cast<std::size_t>(image.height);
    std::vector<std::uint8_t> rgba(w * h * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows must come back without padding, as the w * 4 stride below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(static_cast<GLint>(picture.x), static_cast<GLint>(picture.y), image.width,
                 image.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    image.rgb.resize(w * h * 3);
    for (std::size_t row = 0; row < h; ++row) {
        // With h = 3, output row 0 reads source row 2. The alpha byte is skipped in the copy.
        const std::uint8_t* from = rgba.data() + (h - 1 - row) * w * 4;
        std::uint8_t* to = image.rgb.data() + row * w * 3;
        for (std::size_t x = 0; x < w; ++x) {
            to[x * 3 + 0] = from[x * 4 + 0];
            to[x * 3 + 1] = from[x * 4 + 1];
            to[x * 3 + 2] = from[x * 4 + 2];
        }
    }
    return image;
}

bool Screenshot::WritePng(const PixelImage& image, const std::string& path, std::string& error) {
    std::string bytes;
    // Without captures the lambda converts to the plain function pointer the encoder takes, so the
    // string travels through context.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    // The size test comes first, so an empty image never reaches the encoder. The rgb vector must
    // hold width * height * 3 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        stbi_write_png_to_func(append, &bytes, image.width, image.height, 3, image.rgb.data(),
                               image.width * 3) == 0) {
        error = "cannot encode the screenshot '" + path + "' (" + std::to_string(image.width) +
                " x " + std::to_string(image.height) + " pixels)";
        return false;
    }
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        error = "cannot write the screenshot '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace engine
