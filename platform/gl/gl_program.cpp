// Shader compilation and linking, with the driver's messages kept for the error line.
#include "platform/gl/gl_api.h"

namespace {
// Returns a shader the caller must delete, or the driver's log after deleting it here.
Result<GLuint> Compile(GLenum stage, const char* source) {
  GLuint shader = glCreateShader(stage);
  // The header is a separate first string because the version directive must come before any other
  // code.
  const char* parts[] = {GlApi::ShaderHeader(), source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    return Status::Fail(std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log);
  }
  return shader;
}
}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

Status GlProgram::Build(const char* vertexSource, const char* fragmentSource) {
  Result<GLuint> vertex = Compile(GL_VERTEX_SHADER, vertexSource);
  if (!vertex) return Status::Fail(vertex.Error());
  Result<GLuint> fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
  if (!fragment) {
    // The vertex stage has already compiled by now and would leak if only the error were returned.
    glDeleteShader(*vertex);
    return Status::Fail(fragment.Error());
  }
  GLuint vs = *vertex, fs = *fragment;
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Deleting an attached shader only marks it; the driver frees it when the program goes, so the
  // handles need no further care.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    glDeleteProgram(id_);
    // Zero keeps the destructor from deleting the program a second time.
    id_ = 0;
    return Status::Fail(std::string("link: ") + log);
  }
  return Status::Ok();
}
