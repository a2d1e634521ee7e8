/*
 * Tells the component registry which settings of each built-in component can be given in JSON, and
 * under which key. Register yields a builder, and the chained Field, Enum, Property and Custom
 * calls each add one key to it. Values that need more than a plain member go through the reader
 * functions here, which return an empty string on success and otherwise a message about the bad
 * value. Keys are spelled out apart from the member names, so renaming a member leaves data files
 * as they are, while changing a key means changing the data too.
 */
#include "engine/builtin_components.h"

#include <nlohmann/json.hpp>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_look.h"
#include "engine/render/particle_emitter.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace tarvolo {

namespace {

// Shared by MeshLook's "shape" and ParticleEmitter's "particleShape", so a name added here becomes
// valid in both. The vector is filled during static initialisation; registration started from
// another file's static initialiser could find it still empty.
const std::vector<std::pair<std::string, LookShape>> kShapes = {
    {"cube", LookShape::Cube},         {"sphere", LookShape::Sphere}, {"capsule", LookShape::Capsule},
    {"cylinder", LookShape::Cylinder}, {"cone", LookShape::Cone},     {"quad", LookShape::Quad},
    {"plane", LookShape::Plane},       {"fan", LookShape::Fan}};

/// Reads {"name": value, ...} and hands each entry to `set`.
template <class V>
std::string ReadNamedValues(const nlohmann::json& json, const std::function<void(const std::string&, V)>& set) {
  // An empty object passes and sets nothing; a list or null is turned down, with its text in the
  // message.
  if (!json.is_object()) return "expected {\"name\": value, ...}, got " + json.dump();
  for (const auto& [name, entry] : json.items()) {
    V value{};
    std::string problem;
    // The first bad entry ends the reading, but those before it have already been handed to `set`:
    // if "b" in {"a": 1, "b": 2} cannot be read, "a" is applied and the message starts with 'b'.
    if (!FieldReader<V>::Read(entry, value, problem)) return "'" + name + "': " + problem;
    set(name, value);
  }
  return {};
}

void RegisterLooks(ComponentRegistry& registry) {
  // "color", "texture", "textureScale" and "lit" sit beside "size" in the JSON but land inside the
  // look's material: the first member pointer picks MeshLook::material, the second the member
  // within it.
  registry.Register<MeshLook>("MeshLook")
      .Enum("shape", &MeshLook::shape, kShapes)
      .Field("size", &MeshLook::size)
      .Field("center", &MeshLook::center)
      .Field("color", &MeshLook::material, &Material::color)
      .Field("texture", &MeshLook::material, &Material::texture)
      .Field("textureScale", &MeshLook::material, &Material::textureScale)
      .Field("lit", &MeshLook::material, &Material::lit)
      .Custom("floats", [](MeshLook& look, const nlohmann::json& json, const TemplateContext&) {
        // The value type is written out because it cannot be deduced from a lambda. `look` can be
        // captured by reference, since ReadNamedValues calls the lambda before it returns and does
        // not keep it.
        return ReadNamedValues<float>(json, [&look](const std::string& name, float value) {
          look.material.SetFloat(name, value);
        });
      })
      .Custom("textureOffsets", [](MeshLook& look, const nlohmann::json& json, const TemplateContext&) {
        return ReadNamedValues<Vector2>(json, [&look](const std::string& name, Vector2 value) {
          look.material.SetTextureOffset(name, value);
        });
      });

  // A new LightKind also needs a name in this list before data can ask for it.
  registry.Register<Light>("Light")
      .Enum("kind", &Light::kind,
            {{"directional", LightKind::Directional}, {"point", LightKind::Point}, {"ambient", LightKind::Ambient}})
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range);

  registry.Register<ParticleEmitter>("ParticleEmitter")
      .Field("playOnAwake", &ParticleEmitter::playOnAwake)
      .Field("loop", &ParticleEmitter::loop)
      .Field("duration", &ParticleEmitter::duration)
      .Field("emissionRate", &ParticleEmitter::emissionRate)
      .Field("burstCount", &ParticleEmitter::burstCount)
      .Field("lifetime", &ParticleEmitter::lifetime)
      .Field("lifetimeVariation", &ParticleEmitter::lifetimeVariation)
      .Field("speed", &ParticleEmitter::speed)
      .Field("speedVariation", &ParticleEmitter::speedVariation)
      .Field("spreadAngle", &ParticleEmitter::spreadAngle)
      .Field("gravity", &ParticleEmitter::gravity)
      .Field("drag", &ParticleEmitter::drag)
      .Field("startColor", &ParticleEmitter::startColor)
      .Field("endColor", &ParticleEmitter::endColor)
      .Field("startSize", &ParticleEmitter::startSize)
      .Field("endSize", &ParticleEmitter::endSize)
      .Enum("particleShape", &ParticleEmitter::particleShape, kShapes)
      .Field("maxParticles", &ParticleEmitter::maxParticles);

  registry.Register<Camera>("Camera")
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("backgroundColor", &Camera::backgroundColor);
}

// Adds the fields Text and Image share through Graphic. It returns nothing and so ends the chain:
// a type's own fields have to be added before its builder is passed in.
template <class T>
void AddGraphicFields(ComponentTypeBuilder<T> type) {
  type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

/// "onClick": [{"target": "path", "component": "Type", "method": "Name", "args": [...]}]
std::string ReadClickBindings(Button& button, const nlohmann::json& json, const TemplateContext& context) {
  if (!json.is_array()) return "expected a list of {\"target\", \"method\"}, got " + json.dump();
  // The list replaces the button's bindings instead of adding to them, and an empty list leaves
  // none. When an entry fails further down, the old bindings are already gone and the entries read
  // before it stay.
  button.onClick.clear();
  for (const nlohmann::json& entry : json) {
    // The order of these tests matters: `entry` is const, and indexing a const JSON object with a
    // key it lacks is undefined behaviour, so contains() has to come first.
    if (!entry.is_object() || !entry.contains("method") || !entry["method"].is_string()) {
      return "each binding needs a \"method\", got " + entry.dump();
    }
    ClickBinding binding;
    binding.method = entry["method"].get<std::string>();
    // Both names are stored as given; whether the target has such a component or method is not
    // checked here.
    binding.component = entry.value("component", "");
    std::string path = entry.value("target", ".");
    // A missing "target" and an explicit "." both reach FindPath as the empty path.
    GameObject* target = context.FindPath(path == "." ? "" : path);
    // The target has to exist by the time the bindings are read, as the path is resolved now and
    // not at the click.
    if (!target) return "no object at path '" + path + "'";
    binding.target = Handle<GameObject>(target);
    std::string problem;
    // Without "args" the read is skipped and binding.args keeps its default; when the key is
    // there, it has to read without a problem.
    if (entry.contains("args") && !FieldReader<std::vector<MethodArg>>::Read(entry["args"], binding.args, problem)) {
      return "args of '" + binding.method + "': " + problem;
    }
    // Added only after the target and arguments are settled, so a failed entry leaves no
    // half-filled binding in the list.
    button.onClick.push_back(std::move(binding));
  }
  return {};
}

void RegisterUi(ComponentRegistry& registry) {
  registry.Register<Canvas>("Canvas").Field("sortingOrder", &Canvas::sortingOrder);
  registry.Register<CanvasScaler>("CanvasScaler")
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  registry.Register<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("anchoredPosition", &RectTransform::anchoredPosition);

  // The inner chain runs first and yields the Text builder, from which AddGraphicFields deduces
  // its T before adding the shared fields.
  AddGraphicFields(registry.Register<Text>("Text")
                       .Field("text", &Text::text)
                       .Field("fontSize", &Text::fontSize)
                       .Field("minFontSize", &Text::minFontSize)
                       .Enum("alignment", &Text::alignment,
                             {{"upperLeft", TextAlignment::UpperLeft},
                              {"upperCenter", TextAlignment::UpperCenter},
                              {"upperRight", TextAlignment::UpperRight},
                              {"middleLeft", TextAlignment::MiddleLeft},
                              {"middleCenter", TextAlignment::MiddleCenter},
                              {"middleRight", TextAlignment::MiddleRight},
                              {"lowerLeft", TextAlignment::LowerLeft},
                              {"lowerCenter", TextAlignment::LowerCenter},
                              {"lowerRight", TextAlignment::LowerRight}})
                       .Field("bold", &Text::bold)
                       .Field("wrap", &Text::wrap)
                       .Field("font", &Text::font)
                       .Field("outlineColor", &Text::outlineColor)
                       .Field("outlineWidth", &Text::outlineWidth));
  // "fillAmount" is bound to a setter, so a value from data takes the same path as a call to
  // SetFillAmount in code instead of being written straight into a member.
  AddGraphicFields(registry.Register<Image>("Image")
                       .Field("sprite", &Image::sprite)
                       .Enum("type", &Image::type, {{"simple", ImageType::Simple}, {"filled", ImageType::Filled}})
                       .Enum("fillMethod", &Image::fillMethod,
                             {{"horizontal", FillMethod::Horizontal},
                              {"vertical", FillMethod::Vertical},
                              {"radial360", FillMethod::Radial360}})
                       .Field("fillOrigin", &Image::fillOrigin)
                       .Field("fillClockwise", &Image::fillClockwise)
                       .Field("preserveAspect", &Image::preserveAspect)
                       .Property("fillAmount", &Image::SetFillAmount));
  // "onClick" needs a reader of its own because target paths are resolved through the template
  // context, which FieldReader is not given.
  registry.Register<Button>("Button").Field("interactable", &Button::interactable).Custom("onClick", ReadClickBindings);
}

// Adds the fields the colliders share and hands the builder back, so the caller can go on with the
// shape's own. It remains a builder of T and not of Collider, which is what lets
// SphereCollider::radius follow.
template <class T>
ComponentTypeBuilder<T> AddColliderFields(ComponentTypeBuilder<T> type) {
  return type.Field("isTrigger", &Collider::isTrigger)
      .Field("center", &Collider::center)
      .Field("friction", &Collider::friction)
      .Field("bounciness", &Collider::bounciness);
}

void RegisterPhysics(ComponentRegistry& registry) {
  AddColliderFields(registry.Register<SphereCollider>("SphereCollider")).Field("radius", &SphereCollider::radius);
  AddColliderFields(registry.Register<BoxCollider>("BoxCollider")).Field("size", &BoxCollider::size);
  AddColliderFields(registry.Register<CapsuleCollider>("CapsuleCollider"))
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
  registry.Register<Rigidbody>("Rigidbody")
      .Field("velocity", &Rigidbody::velocity)
      .Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic);
}

void RegisterAnimationAndAudio(ComponentRegistry& registry) {
  registry.Register<Animator>("Animator")
      .Field("controllerPath", &Animator::controllerPath)
      .Field("speed", &Animator::speed);
  // These are the source's public settings. The voices and the paused state are private and have
  // no key, so among these keys playOnAwake is the one that asks for a sound.
  registry.Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("mute", &AudioSource::mute)
      .Field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace

// Fills just the registry it is given, so a caller can set up one of its own in place of the
// global default.
void RegisterBuiltinComponents(ComponentRegistry& registry) {
  RegisterLooks(registry);
  RegisterUi(registry);
  RegisterPhysics(registry);
  RegisterAnimationAndAudio(registry);
}

}  // namespace tarvolo
