/*
 * Draws a SceneDrawList into the bound framebuffer: opaque meshes first, then transparent ones,
 * then particles. Init must have succeeded before Draw, as it builds two mesh programs from one
 * source (plain looks and the aim fan) and the particle program. Draw gives both mesh programs the
 * frame's camera and lights, and DrawLooks then switches between them for each mesh. Meshes and
 * textures are made on first use and cached until the destructor, so every call needs the same GL
 * context current.
 */
#include "app/desktop/gl_scene_pass.h"

#include <cstddef>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "app/desktop/primitive_mesh.h"
#include "app/desktop/procedural_texture.h"

namespace tarvolo {

namespace {

// vUv is scaled and shifted for the texture, while vLocal keeps the mesh's own uv. The fan is
// painted from vLocal, mapped from 0..1 to -1..1, so a texture's tiling cannot move or stretch it.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec2 vLocal;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvScale + uUvOffset;
  vLocal = aUv;
  gl_Position = uViewProjection * world;
}
)";

// The looks' fragments. Built a second time with AIM_FAN set, for the aim fan: in the flat
// shape's own coordinates (x and z from -1 to 1, apex at the centre) a ring from the crop
// radius out to the line length over the quarter the gun swings through (angles 0 to 90, from
// +z towards +x about local y). The quarter is a see-through fill that brightens towards the
// current angle; the line at that angle and the rim at the gun's reach are bright, and the line
// has a dark edge so that it reads on a light road as on a dark one.
//
// The fan lies at the character's feet, where the road often rises ahead of it. Each of its
// points takes the depth of a point on the same pixel nearer the eye, by 0.8 times how far
// ahead of the apex (along the view) it lies: enough to clear a rise of the road ahead, and
// less than the 1.15 times (with the level camera's 30 degree tilt) by which a body standing
// at the apex is nearer than the part of the fan it hides, so the character stays in front.
const char* const kMeshFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec2 vLocal;
uniform vec4 uColor;
uniform int uLit;
uniform int uTextured;
uniform sampler2D uTexture;
uniform vec3 uAmbient;
uniform int uDirectionalCount;
uniform vec3 uDirectionalDirection[4];
uniform vec3 uDirectionalColor[4];
uniform int uPointCount;
uniform vec3 uPointPosition[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
uniform vec3 uEyePosition;
uniform vec3 uEyeForward;
uniform int uOrthographic;
layout(location = 0) out vec4 fragColor;

#if AIM_FAN
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec3 uFanParams;
const float kFanSwingFill = 0.7;
const float kFanGlowFill = 0.9;
const float kFanGlowDegrees = 30.0;
const float kFanLineWidth = 0.014;
const float kFanEdgeWidth = 0.009;
const float kFanRimWidth = 0.015;
const vec3 kFanEdgeColor = vec3(0.08, 0.06, 0.06);

// The fan's paint at a point: its colour and how much of it covers what lies below.
vec4 FanPaint(vec2 local, vec4 color) {
  vec2 p = local * 2.0 - 1.0;
  float radius = length(p);
  float crop = uFanParams.z;
  float reach = uFanParams.y;
  float smoothing = fwidth(radius);
  float ring = smoothstep(crop - smoothing, crop + smoothing, radius) *
               (1.0 - smoothstep(reach - smoothing, reach + smoothing, radius));
  if (ring <= 0.0) return vec4(0.0);

  float bearing = degrees(atan(p.x, p.y));
  float swing = smoothstep(-1.0, 0.0, bearing) * (1.0 - smoothstep(90.0, 91.0, bearing));
  float turn = radians(uFanParams.x);
  vec2 direction = vec2(sin(turn), cos(turn));
  float ahead = step(0.0, dot(p, direction));
  float across = abs(p.x * direction.y - p.y * direction.x);
  float glow = 1.0 - smoothstep(0.0, kFanGlowDegrees, abs(bearing - uFanParams.x));
  float fill = max(kFanSwingFill * swing, kFanGlowFill * glow * ahead);

  float line = ahead * (1.0 - smoothstep(kFanLineWidth - smoothing, kFanLineWidth + smoothing, across));
  float edgeOut = kFanLineWidth + kFanEdgeWidth;
  float edge = ahead * (1.0 - smoothstep(edgeOut - smoothing, edgeOut + smoothing, across)) - line;
  float rim = swing * (1.0 - smoothstep(kFanRimWidth - smoothing, kFanRimWidth + smoothing, reach - radius));

  float bright = max(line, rim);
  float coverage = ring * max(max(fill, bright), edge);
  vec3 paint = mix(color.rgb, kFanEdgeColor, edge * (1.0 - bright));
  return vec4(paint, color.a * coverage);
}

const float kFanPullPerAhead = 0.8;

// The window depth the fan is drawn at, for a point of it.
float FanDepth(vec3 world) {
  vec3 apex = uModel[3].xyz;
  vec3 level = vec3(uEyeForward.x, 0.0, uEyeForward.z);
  float ahead = dot(level, level) > 1e-6 ? max(dot(world - apex, normalize(level)), 0.0) : 0.0;
  vec3 toEye = uOrthographic == 1 ? -uEyeForward : normalize(uEyePosition - world);
  vec4 clip = uViewProjection * vec4(world + toEye * (kFanPullPerAhead * ahead), 1.0);
  return clamp(0.5 * clip.z / clip.w + 0.5, 0.0, 1.0);
}
#endif

vec3 Lighting(vec3 normal) {
  vec3 toEye = uOrthographic == 1 ? -uEyeForward : normalize(uEyePosition - vWorldPosition);
  if (dot(normal, toEye) < 0.0) normal = -normal;  // flat shapes are lit on the side we see
  vec3 light = uAmbient;
  for (int i = 0; i < 4; ++i) {
    if (i >= uDirectionalCount) break;
    light += uDirectionalColor[i] * max(dot(normal, -uDirectionalDirection[i]), 0.0);
  }
  for (int i = 0; i < 4; ++i) {
    if (i >= uPointCount) break;
    vec3 toLight = uPointPosition[i] - vWorldPosition;
    float distance = length(toLight);
    float fade = clamp(1.0 - distance / uPointRange[i], 0.0, 1.0);
    light += uPointColor[i] * fade * fade * max(dot(normal, toLight / max(distance, 0.0001)), 0.0);
  }
  return light;
}

void main() {
  vec4 color = uColor;
  if (uTextured == 1) color *= texture(uTexture, vUv);
#if AIM_FAN
  color = FanPaint(vLocal, color);
  gl_FragDepth = FanDepth(vWorldPosition);
#endif
  if (color.a <= 0.0) discard;
  if (uLit == 1) color.rgb *= Lighting(normalize(vNormal));
  fragColor = vec4(min(color.rgb, vec3(1.0)), color.a);
}
)";

// Each particle is one instance: its six vertices (two triangles) are made here from
// gl_VertexID, spread along the camera's right and up and turned about the view axis.
const char* const kParticleVertex = R"(
layout(location = 0) in vec4 aPositionSize;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aTurnRound;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec4 vColor;
out vec2 vCorner;
out float vRound;
const vec2 kCorners[6] = vec2[6](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(1.0, 1.0),
                                 vec2(-1.0, -1.0), vec2(1.0, 1.0), vec2(-1.0, 1.0));
void main() {
  vec2 corner = kCorners[gl_VertexID];
  float c = cos(aTurnRound.x);
  float s = sin(aTurnRound.x);
  vec2 turned = vec2(c * corner.x - s * corner.y, s * corner.x + c * corner.y) * aPositionSize.w;
  vec3 world = aPositionSize.xyz + uCameraRight * turned.x + uCameraUp * turned.y;
  vColor = aColor;
  vCorner = corner;
  vRound = aTurnRound.y;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// vCorner runs from -1 to 1 on both axes. A round particle is solid out to 0.85 of its radius and
// fades to nothing at 1, so the corners of its square, at a distance of about 1.41, are discarded.
const char* const kParticleFragment = R"(
in vec4 vColor;
in vec2 vCorner;
in float vRound;
layout(location = 0) out vec4 fragColor;
void main() {
  float coverage = 1.0;
  if (vRound > 0.5) coverage = 1.0 - smoothstep(0.85, 1.0, length(vCorner));
  if (coverage <= 0.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

// The values must lie one after another in memory, since GL reads count times three floats from
// the first one on. The shader's arrays have room for four, so a larger count would light nothing
// more.
void SetVec3Array(GLint location, const auto& values, int count) {
  if (location >= 0 && count > 0) glUniform3fv(location, count, glm::value_ptr(values[0]));
}

}  // namespace

// The GL context must still be current here. The shader programs are members and delete themselves
// after this body has run.
GlScenePass::~GlScenePass() {
  for (auto& [key, mesh] : meshes_) {
    glDeleteVertexArrays(1, &mesh.vertexArray);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
  }
  for (auto& [name, texture] : textures_) glDeleteTextures(1, &texture);
  if (particleArray_) glDeleteVertexArrays(1, &particleArray_);
  if (particleBuffer_) glDeleteBuffers(1, &particleBuffer_);
}

bool GlScenePass::BuildLooks(LooksProgram& looks, const char* name, bool aimFan) {
  // The switch goes in front of the source, and GlProgram::Build puts the #version line in front
  // of both, so #version stays first. AIM_FAN is defined in both cases because the shader tests
  // its value with #if.
  const std::string fragment = std::string(aimFan ? "#define AIM_FAN 1\n" : "#define AIM_FAN 0\n") + kMeshFragment;
  if (!looks.program.Build(name, kMeshVertex, fragment.c_str())) return false;
  const GlProgram& program = looks.program;
  // These are taken by position, so their order must match the fields of MeshUniforms; two swapped
  // entries would still compile and set the wrong uniforms. A uniform that a variant lacks, such
  // as uFanParams in the plain looks, gets -1, and GL ignores values set there.
  looks.uniforms = {program.Uniform("uModel"), program.Uniform("uNormalMatrix"), program.Uniform("uViewProjection"),
                    program.Uniform("uUvScale"), program.Uniform("uUvOffset"), program.Uniform("uColor"),
                    program.Uniform("uLit"), program.Uniform("uTextured"), program.Uniform("uTexture"),
                    program.Uniform("uFanParams"), program.Uniform("uAmbient"),
                    program.Uniform("uDirectionalCount"), program.Uniform("uDirectionalDirection"),
                    program.Uniform("uDirectionalColor"), program.Uniform("uPointCount"),
                    program.Uniform("uPointPosition"), program.Uniform("uPointColor"),
                    program.Uniform("uPointRange"), program.Uniform("uEyePosition"), program.Uniform("uEyeForward"),
                    program.Uniform("uOrthographic")};
  return true;
}

bool GlScenePass::Init() {
  if (!BuildLooks(looks_, "looks", false) || !BuildLooks(fanLooks_, "aim fan", true)) return false;
  if (!particleProgram_.Build("particles", kParticleVertex, kParticleFragment)) return false;
  particleViewProjection_ = particleProgram_.Uniform("uViewProjection");

  particleRight_ = particleProgram_.Uniform("uCameraRight");
  particleUp_ = particleProgram_.Uniform("uCameraUp");

  glGenVertexArrays(1, &particleArray_);
  glGenBuffers(1, &particleBuffer_);
  glBindVertexArray(particleArray_);
  // The buffer must be bound before the FloatAttribute calls, because each of them records the
  // buffer bound at that moment in the vertex array. It has no storage yet; DrawParticles
  // allocates that when the first particles come.
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  // Four floats are read from position on, and the shader takes the fourth as the size. The turn
  // below likewise reads two, the second being the round flag. Moving fields in ParticleInstance
  // would therefore break the drawing without a compile error.
  FloatAttribute(0, 4, sizeof(ParticleInstance), offsetof(ParticleInstance, position));
  FloatAttribute(1, 4, sizeof(ParticleInstance), offsetof(ParticleInstance, color));
  FloatAttribute(2, 2, sizeof(ParticleInstance), offsetof(ParticleInstance, turn));
  // A divisor of 1 moves on by one element per instance, not per vertex, so all six corners of a
  // square read the same particle.
  for (GLuint attribute = 0; attribute < 3; ++attribute) glVertexAttribDivisor(attribute, 1);
  glBindVertexArray(0);
  return true;
}

// Builds the mesh of a shape and variant once and then returns it from the cache. A first use
// leaves vertex array 0 bound, so the caller must bind the mesh's array after this call, as
// DrawLooks does.
const GlScenePass::GpuMesh& GlScenePass::MeshFor(LookShape shape, int variant) {
  auto found = meshes_.find({shape, variant});
  if (found != meshes_.end()) return found->second;
  const MeshData data = BuildPrimitive(shape, variant);
  GpuMesh mesh;
  glGenVertexArrays(1, &mesh.vertexArray);
  glGenBuffers(1, &mesh.vertexBuffer);
  glGenBuffers(1, &mesh.indexBuffer);
  glBindVertexArray(mesh.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  // The index buffer's binding is part of the vertex array's state, so it is made while that array
  // is bound and must not be undone before the array is unbound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  FloatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
  FloatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
  FloatAttribute(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv));
  glBindVertexArray(0);
  mesh.indexCount = static_cast<GLsizei>(data.indices.size());
  return meshes_.emplace(std::make_pair(shape, variant), mesh).first->second;
}

// Makes a texture on its first use and finds it by name afterwards. Only the first use binds it,
// to whichever texture unit is active, so the caller selects the unit beforehand and binds the
// result itself.
GLuint GlScenePass::TextureFor(const std::string& name) {
  auto found = textures_.find(name);
  if (found != textures_.end()) return found->second;
  const TextureImage image = MakeProceduralTexture(name);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // The minifying filter below reads the smaller levels; without them the texture would be
  // incomplete and would not sample properly.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Repeating lets a uv scale above 1 tile the image: with a scale of 3, uv 0 to 1 shows it three
  // times.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  textures_.emplace(name, texture);
  return texture;
}

// Sets what stays the same for a whole frame. GL keeps uniform values per program, so each mesh
// program needs its own call, but switching between them later loses nothing.
void GlScenePass::SetFrameUniforms(const LooksProgram& looks, const SceneDrawList& list) {
  const SceneView& view = list.view;
  const LightSet& lights = list.lights;
  const MeshUniforms& uniforms = looks.uniforms;
  const glm::mat4 viewProjection = view.projection * view.view;
  looks.program.Use();
  // The view is applied first and the projection second. glm stores matrices column by column as
  // GL expects, hence no transpose.
  glUniformMatrix4fv(uniforms.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(uniforms.ambient, 1, glm::value_ptr(lights.ambient));
  glUniform1i(uniforms.directionalCount, lights.directionalCount);
  SetVec3Array(uniforms.directionalDirection, lights.directionalDirection, lights.directionalCount);
  SetVec3Array(uniforms.directionalColor, lights.directionalColor, lights.directionalCount);
  glUniform1i(uniforms.pointCount, lights.pointCount);
  SetVec3Array(uniforms.pointPosition, lights.pointPosition, lights.pointCount);
  SetVec3Array(uniforms.pointColor, lights.pointColor, lights.pointCount);
  if (lights.pointCount > 0) glUniform1fv(uniforms.pointRange, lights.pointCount, lights.pointRange.data());
  glUniform3fv(uniforms.eyePosition, 1, glm::value_ptr(view.position));
  glUniform3fv(uniforms.eyeForward, 1, glm::value_ptr(view.forward));
  glUniform1i(uniforms.orthographic, view.orthographic ? 1 : 0);
  // Texture unit 0, the one DrawLooks activates before it binds a texture.
  glUniform1i(uniforms.texture, 0);
}

// Draws the meshes in the order given, without sorting them. Both programs must already have their
// frame uniforms, since a fan may turn up anywhere in the list.
void GlScenePass::DrawLooks(const std::vector<MeshDraw>& draws) {
  const LooksProgram* inUse = nullptr;
  for (const MeshDraw& draw : draws) {
    const bool fan = draw.shape == LookShape::Fan;
    const LooksProgram& looks = fan ? fanLooks_ : looks_;
    // The first draw always gets here, because inUse starts as null; the pass does not rely on
    // whatever program was in use before.
    if (&looks != inUse) {
      looks.program.Use();
      inUse = &looks;
    }
    const MeshUniforms& uniforms = looks.uniforms;
    const GpuMesh& mesh = MeshFor(draw.shape, draw.variant);
    glUniformMatrix4fv(uniforms.model, 1, GL_FALSE, glm::value_ptr(draw.model));
    glUniformMatrix3fv(uniforms.normalMatrix, 1, GL_FALSE, glm::value_ptr(draw.normalMatrix));
    glUniform4f(uniforms.color, draw.color.r, draw.color.g, draw.color.b, draw.color.a);
    glUniform1i(uniforms.lit, draw.lit ? 1 : 0);
    glUniform1i(uniforms.textured, draw.texture ? 1 : 0);
    // An untextured mesh leaves the previous uv scale and offset in place, which does no harm as
    // the shader samples the texture only when uTextured is 1.
    if (draw.texture) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, TextureFor(*draw.texture));
      glUniform2f(uniforms.uvScale, draw.uvScale.x, draw.uvScale.y);
      glUniform2f(uniforms.uvOffset, draw.uvOffset.x, draw.uvOffset.y);
    }
    // The current angle in degrees, then the outer and inner radius as shares of the flat shape's
    // half width. With the angle at 45, a point at 45 degrees is filled at 0.9. At 60 degrees the
    // glow is down to half, 0.45, so the quarter's even 0.7 is used instead.
    if (fan) glUniform3f(uniforms.fanParams, draw.fanAngle, draw.fanLineLength, draw.fanCropRadius);
    glBindVertexArray(mesh.vertexArray);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
  }
}

void GlScenePass::DrawParticles(const SceneDrawList& list) {
  if (list.particles.empty()) return;
  particleProgram_.Use();
  const glm::mat4 viewProjection = list.view.projection * list.view.view;
  glUniformMatrix4fv(particleViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(particleRight_, 1, glm::value_ptr(list.view.right));
  glUniform3fv(particleUp_, 1, glm::value_ptr(list.view.up));
  glBindVertexArray(particleArray_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  // Storage grows to twice what is needed, so that a slowly rising count does not reallocate each
  // frame. With room for 200, a frame of 150 reuses the buffer and one of 201 enlarges it to 402.
  if (list.particles.size() > particleCapacity_) {
    particleCapacity_ = list.particles.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_ * sizeof(ParticleInstance)), nullptr,
                 GL_STREAM_DRAW);
  }
  // Only this frame's particles are overwritten. Old ones may remain behind them, but the instance
  // count below keeps them from being drawn.
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(list.particles.size() * sizeof(ParticleInstance)),
                  list.particles.data());
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(list.particles.size()));
}

void GlScenePass::Draw(const SceneDrawList& list) {
  glEnable(GL_DEPTH_TEST);
  // Equal depth passes, so a later mesh covers an earlier one in the same plane. It also lets a
  // fan point whose depth was clamped to 1 show over a buffer cleared to 1.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);  // flat shapes show both sides; closed ones hide their backs by depth
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Both programs are fed before the first DrawLooks, which sets only the values that differ from
  // mesh to mesh.
  SetFrameUniforms(fanLooks_, list);
  SetFrameUniforms(looks_, list);
  DrawLooks(list.opaque);

  glEnable(GL_BLEND);
  // Alpha has factors of its own so that the target's alpha adds up as coverage: a mesh of alpha
  // 0.5 over an empty pixel stores 0.5, where the colour's factors would store 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent things are still hidden by opaque ones in front of them but write no depth, so
  // they cannot cut holes in what is drawn after them. Their order in the list decides which lies
  // on top.
  glDepthMask(GL_FALSE);
  DrawLooks(list.transparent);
  // Particles come last and so blend over every transparent mesh that they are not hidden behind
  // by opaque depth.
  DrawParticles(list);
  // Needed beyond this pass: glClear leaves the depth buffer untouched while depth writes are off,
  // so the next frame would be tested against this one's depths.
  glDepthMask(GL_TRUE);
  // Unbound so that an index buffer bound by later code does not end up in the last array used
  // here.
  glBindVertexArray(0);
}

}  // namespace tarvolo
