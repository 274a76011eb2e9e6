// A linked GLSL program made from one vertex and one fragment shader source.
//
// Sources are written once in the common subset of GLSL 3.30 core and GLSL ES
// 3.00 (explicit attribute locations, in/out, one fragment output) and get the
// platform's version line (and, for ES, default precisions) put in front, so the
// same text runs on the desktop and in WebGL 2. Uniform locations are looked up
// by name once, when the renderer is built, never per frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/gl/GlApi.h"

namespace engine {

class GlProgram {
public:
    // The program, or null with the compiler's or linker's log in `error`.
    static std::unique_ptr<GlProgram> Build(std::string_view name, std::string_view vertex,
                                            std::string_view fragment, std::string& error);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const { glUseProgram(id_); }
    // -1 when the program has no active uniform of that name.
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

    // The version and precision lines put in front of every source.
    static std::string_view Preamble();

private:
    explicit GlProgram(GLuint id) : id_(id) {}
    GLuint id_;
};

}  // namespace engine
