// The one way into OpenGL for the renderer: OpenGL 3.3 core on the desktop
// (prototypes straight from Mesa's GLVND library, no loader), OpenGL ES 3.0 /
// WebGL 2 under emscripten. The renderer keeps to the calls and formats both
// offer, so nothing else in it depends on the platform.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif

#include <cstddef>
#include <cstdint>

namespace engine {

// A byte offset into the bound buffer, in the pointer form GL's attribute and
// index calls take.
inline const void* GlOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

}  // namespace engine
