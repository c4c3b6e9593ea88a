// The GL entry points of the renderer (through libepoxy) and the shader header of the build's API.
// Everything under platform/gl/ keeps to what both OpenGL 3.3 core and OpenGL ES 3.0 offer; a build
// with PLATFORM_GLES defined targets ES 3.0.
#pragma once

#include <epoxy/gl.h>

#include <string>

#include "platform/base/result.h"

namespace GlApi {
// The first lines of every shader: the version, and for ES the default float precision.
inline const char* ShaderHeader() {
#ifdef PLATFORM_GLES
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
  return "#version 330 core\n";
#endif
}
// What ImGui's GL backend is initialised with.
inline const char* ImGuiGlslVersion() {
#ifdef PLATFORM_GLES
  return "#version 300 es";
#else
  return "#version 330 core";
#endif
}
}  // namespace GlApi

// A linked vertex + fragment program.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  // Compiles both stages (each given without the header) and links them. A failure holds the
  // compiler's or linker's message.
  Status Build(const char* vertexSource, const char* fragmentSource);
  GLuint Id() const { return id_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};
