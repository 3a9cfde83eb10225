/*
 * Compiles a vertex and a fragment shader and links them into one program, stopping at the first
 * stage that fails. Failures come back as 0 with the driver's log in the caller's string, and
 * whatever was created by then is deleted. A GL context must be current.
 */
#include "render/gl_program.h"

#include <epoxy/gl.h>

namespace pf {

namespace {

GLuint CompileShader(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error =
            std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader did not compile: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

unsigned LinkProgram(const char* vertex, const char* fragment, std::string& error) {
    const GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, error);
    // A failed vertex stage skips this one, so its message is not overwritten.
    const GLuint fs = vs ? CompileShader(GL_FRAGMENT_SHADER, fragment, error) : 0;
    if (!fs) {
        // Deleting shader 0 is ignored by GL, so this also serves the case where the vertex stage
        // failed.
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shader program did not link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace pf
