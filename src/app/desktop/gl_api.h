// The one place that says which OpenGL the renderer talks to: OpenGL 3.3 core on desktops,
// OpenGL ES 3.0 on phones (build with TARVOLO_GLES). The shaders are written in the common
// subset of GLSL 3.30 and GLSL ES 3.00; only their #version line differs.
#pragma once

#if defined(TARVOLO_GLES)
#include <GLES3/gl3.h>
#else
// Mesa's libGL (and every desktop driver we target) exports the 3.3 core entry points.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif

namespace tarvolo::gl {

#if defined(TARVOLO_GLES)
inline constexpr const char* kShaderHeader = "#version 300 es\nprecision highp float;\n";
#else
inline constexpr const char* kShaderHeader = "#version 330 core\nprecision highp float;\n";
#endif

}  // namespace tarvolo::gl
