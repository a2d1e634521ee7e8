/*
 * Turns two shader sources into one linked program. Build compiles each stage through Compile,
 * links them and keeps the program only if that works; on failure LogOf fetches the driver's text
 * for the error log. All of it needs a current GL context, the destructor included.
 */
#include "app/desktop/gl_program.h"

#include <spdlog/spdlog.h>

#include <string>
#include <vector>

namespace tarvolo {

namespace {

std::string LogOf(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The length GL reports counts the closing zero. With no log it is 0, and the one zeroed char
  // still makes a valid empty string.
  std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
  if (isProgram) glGetProgramInfoLog(object, length, nullptr, log.data());
  else glGetShaderInfoLog(object, length, nullptr, log.data());
  return std::string(log.data());
}

GLuint Compile(const char* name, GLenum stage, const char* source) {
  GLuint shader = glCreateShader(stage);
  // The header has to come first, because GLSL accepts nothing but comments and blanks before
  // #version.
  const char* parts[] = {gl::kShaderHeader, source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled == GL_TRUE) return shader;
  spdlog::error("the {} shader of '{}' does not compile: {}", stage == GL_VERTEX_SHADER ? "vertex" : "fragment", name,
                LogOf(shader, false));
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
  GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  // Both stages are compiled before this test, so one run logs the errors of both. glDeleteShader
  // ignores the 0 of a failed stage.
  if (!vertex || !fragment) {
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  glDeleteShader(vertex);  // the program keeps them while it lives
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &linked);
  if (linked == GL_TRUE) return true;
  spdlog::error("the shaders of '{}' do not link: {}", name, LogOf(program_, true));
  glDeleteProgram(program_);
  // Back to 0 so that the destructor does not delete the program a second time.
  program_ = 0;
  return false;
}

}  // namespace tarvolo
