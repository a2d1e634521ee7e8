// A linked GL shader program. Passes look their uniforms up once, after Build.
#pragma once

#include <cstddef>

#include "app/desktop/gl_api.h"

namespace tarvolo {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles both stages (each source goes after the platform's #version line) and links
  /// them; false with the driver's log in the error log.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
  void Use() const { glUseProgram(program_); }
  /// -1 for a uniform the program does not have (the driver may drop unused ones).
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

 private:
  GLuint program_ = 0;
};

/// Feeds float attribute `index` of the bound vertex array from the bound buffer: `components`
/// floats at `offset` bytes into each `stride`-byte element.
inline void FloatAttribute(GLuint index, GLint components, std::size_t stride, std::size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                        reinterpret_cast<const void*>(offset));
}

}  // namespace tarvolo
