// A linked GL shader program. Passes look their uniforms up once, after Build.
#pragma once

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

}  // namespace tarvolo
