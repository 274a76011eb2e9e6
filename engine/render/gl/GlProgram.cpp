/*
 * Compiles two shader stages, links them and hands the program to an owning object. Each failure
 * puts the driver's log, prefixed with the program's name, in the error string and deletes the GL
 * objects made so far, so a null result leaves nothing behind.
 */
#include "engine/render/gl/GlProgram.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

GLuint Compile(GLenum stage, std::string_view name, std::string_view body, std::string& error) {
    // GLSL wants the version line before any other code, so the preamble goes first and a body
    // must not carry its own.
    const std::string source = std::string(GlProgram::Preamble()) + std::string(body);
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed char keeps the log a valid empty string when the driver reports length
    // 0.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
            " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

std::string_view GlProgram::Preamble() {
#ifdef __EMSCRIPTEN__
    return "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
#else
    return "#version 330 core\n";
#endif
}

std::unique_ptr<GlProgram> GlProgram::Build(std::string_view name, std::string_view vertex,
                                            std::string_view fragment, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, name, vertex, error);
    if (vs == 0)
        return nullptr;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, name, fragment, error);
    if (fs == 0) {
        glDeleteShader(vs);
        return nullptr;
    }
    const GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // Deleting an attached shader only marks it; GL frees it once the program is deleted, so this
    // is right whether or not the link succeeded.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetProgramInfoLog(id, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string(name) + " program: " + log.data();
        glDeleteProgram(id);
        return nullptr;
    }
    return std::unique_ptr<GlProgram>(new GlProgram(id));
}

GlProgram::~GlProgram() {
    glDeleteProgram(id_);
}

}  // namespace engine
