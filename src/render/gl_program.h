#pragma once
// Compiling and linking the renderer's GLSL programs.

#include <string>

namespace pf {

// The linked program, or 0 with `error` saying which stage failed and why.
unsigned LinkProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace pf
