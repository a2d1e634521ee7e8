/*
 * Builds a demonstration scene in code: primitive looks, lights, music and particles on a ground
 * plane, with a canvas of UI elements over them. BuildShowcase registers the gun and character
 * templates, then runs the world, extra row and UI builders inside one construction scope. Small
 * helpers create an object, attach its component and return a pointer, so that the builders can go
 * on setting fields before anything wakes. After that ShowcaseMotion moves the animated objects
 * each frame. The number of extra copies scales the load of both the world and the UI.
 */
#include "app/desktop/showcase_scene.h"

#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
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

/// Keeps the showcase moving, so a look at it shows the animated parts work.
class ShowcaseMotion : public Component {
  TARVOLO_COMPONENT(ShowcaseMotion)

 public:
  enum class Kind { Spin, SweepFan, ScrollTexture, RadialClock };
  Kind kind = Kind::Spin;
  // The unit depends on the kind: degrees a second for Spin, radians of the sine's phase a second
  // for SweepFan, texture offset a second for ScrollTexture and whole turns a second for
  // RadialClock.
  float speed = 60;

  // Spin adds a step for each frame's deltaTime, while the other kinds compute their value from
  // the absolute time and so keep no state between frames. A kind whose look or image is missing
  // does nothing.
  void Update() override {
    const float now = static_cast<float>(time().time);
    if (kind == Kind::Spin) {
      transform().Rotate(Vector3(0, speed * time().deltaTime, 0), Space::World);
    } else if (kind == Kind::SweepFan) {
      // The angle swings between 50 - 40 = 10 and 50 + 40 = 90. At a speed of 1.5 a full swing
      // takes 2 * pi / 1.5, about 4.2 seconds.
      if (auto* look = GetComponent<MeshLook>()) look->material.SetFloat("_Angle", 50 + 40 * std::sin(now * speed));
    } else if (kind == Kind::ScrollTexture) {
      if (auto* look = GetComponent<MeshLook>()) look->material.SetTextureOffset(Material::kMainTexture, {-now * speed, 0});
    } else if (auto* image = GetComponent<Image>()) {
      // Repeat wraps the amount back to 0 when it reaches 1. At a speed of 0.25 the first wrap
      // comes 2.6 seconds in, as 0.35 + 2.6 * 0.25 = 1, and the next ones 4 seconds apart.
      image->SetFillAmount(Mathf::Repeat(0.35f + now * speed, 1.0f));
    }
  }
};

// The table is static so that the returned reference outlives the call; nothing is added to it.
const MethodTable& ShowcaseMotion::Methods() {
  static const MethodTable table;
  return table;
}

// The camera looks down the diagonal like the game's: screen right is world (1, 0, 1),
// screen up (away from the camera) is world (-1, 0, 1).
Vector3 OnGround(float across, float away, float height = 0) {
  // Scales both diagonals to unit length, so across and away are measured in world units.
  // OnGround(2, 1) gives x = 0.707 and z = 2.121, which is sqrt(5) from the origin, just as (2, 1)
  // is.
  const float half = std::sqrt(0.5f);
  return {(across - away) * half, height, (across + away) * half};
}

// The position is local to the parent, or a world position when there is none. The rotation is
// left for the caller to set on the returned object.
GameObject* Look(Engine& engine, const std::string& name, LookShape shape, Vector3 size, Color color,
                 Vector3 position, Transform* parent = nullptr) {
  GameObject* object = engine.CreateObject(name, parent);
  object->transform().SetLocalPosition(position);
  object->AddComponent<MeshLook>(shape, size, color);
  return object;
}

void Animate(GameObject* object, ShowcaseMotion::Kind kind, float speed) {
  auto* motion = object->AddComponent<ShowcaseMotion>();
  motion->kind = kind;
  motion->speed = speed;
}

// The root's origin lies at the feet: the legs are 0.6 high and centred at 0.3, so they start at 0
// and the root can be put straight on the ground. Neighbouring parts overlap a little, as the body
// from 0.45 to 1.25 does with the legs' top at 0.6, so no gap shows between them.
GameObject* BuildCharacter(Engine& engine, Transform* parent) {
  GameObject* root = engine.CreateObject("Character_Showcase", parent);
  Look(engine, "Legs", LookShape::Cube, {0.5f, 0.6f, 0.3f}, Color::FromBytes(40, 60, 120), {0, 0.3f, 0}, &root->transform());
  Look(engine, "Body", LookShape::Capsule, {0.6f, 0.8f, 0.6f}, Color::FromBytes(230, 120, 40), {0, 0.85f, 0},
       &root->transform());
  Look(engine, "Head", LookShape::Sphere, {0.5f, 0.5f, 0.5f}, Color::FromBytes(245, 200, 160), {0, 1.45f, 0},
       &root->transform());
  Look(engine, "Cap", LookShape::Cylinder, {0.52f, 0.14f, 0.52f}, Color::FromBytes(200, 30, 30), {0, 1.66f, 0},
       &root->transform());
  return root;
}

// The gun points along its local z and its origin is the middle of the body, which is the point a
// spin turns it about.
GameObject* BuildGun(Engine& engine, Transform* parent) {
  GameObject* root = engine.CreateObject("Gun_Showcase", parent);
  Look(engine, "Body", LookShape::Cube, {0.16f, 0.2f, 0.7f}, Color::FromBytes(60, 64, 72), {0, 0, 0}, &root->transform());
  // A cylinder's length runs along its local y, so the quarter turn about x below lays the barrel
  // along z. It then spans 0.3 to 0.8 and starts inside the body, which ends at 0.35.
  Look(engine, "Barrel", LookShape::Cylinder, {0.08f, 0.5f, 0.08f}, Color::FromBytes(30, 30, 34), {0, 0.04f, 0.55f},
       &root->transform())
      ->transform()
      .SetLocalEulerAngles({90, 0, 0});
  Look(engine, "Grip", LookShape::Cube, {0.12f, 0.3f, 0.14f}, Color::FromBytes(120, 70, 30), {0, -0.2f, -0.2f},
       &root->transform());
  return root;
}

GameObject* Sparks(Engine& engine, Vector3 position, int perSecond) {
  GameObject* object = engine.CreateObject("Sparks");
  object->transform().SetPosition(position);
  object->transform().SetEulerAngles({270, 0, 0});  // forward points up
  auto* emitter = object->AddComponent<ParticleEmitter>();
  emitter->emissionRate = static_cast<float>(perSecond);
  emitter->lifetime = 1.2f;
  emitter->speed = 2.5f;
  emitter->spreadAngle = 30;
  emitter->gravity = 3;
  emitter->startColor = Color::FromBytes(255, 230, 90);
  emitter->endColor = Color(1, 0.2f, 0.1f, 0);
  emitter->startSize = 0.18f;
  emitter->endSize = 0.05f;
  emitter->particleShape = LookShape::Sphere;
  // Leaves headroom over the steady count: 40 a second living 1.2 seconds makes 48 at once, under
  // a cap of 80. A longer lifetime than 2 seconds would need a higher factor.
  emitter->maxParticles = perSecond * 2;
  return object;
}

void BuildWorld(Engine& engine) {
  GameObject* cameraObject = engine.CreateObject("Main Camera");
  cameraObject->SetTag(Camera::kMainCameraTag);
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->orthographicSize = 6;
  camera->backgroundColor = showcase::kBackground;
  // The offset is (11.4, 8.4, -11.4), whose ground part points straight against OnGround's away
  // axis, so across stays horizontal on the screen. LookAt aims at the same ground point and must
  // come after the position is set.
  cameraObject->transform().SetPosition(OnGround(0, 1.5f) + Vector3(19, 14, -19) * 0.6f);
  cameraObject->transform().LookAt(OnGround(0, 1.5f));

  GameObject* sun = engine.CreateObject("Sun");
  sun->transform().SetEulerAngles({55, -20, 0});
  sun->AddComponent<Light>()->intensity = 0.75f;
  auto* music = engine.CreateObject("Music")->AddComponent<AudioSource>();
  music->clip = "backgroundMusic";
  music->loop = true;
  music->playOnAwake = true;
  // With an ambient light in the scene, AddDefaultLights does not fill in its own.
  auto* ambient = engine.CreateObject("Ambient")->AddComponent<Light>();
  ambient->kind = LightKind::Ambient;
  ambient->color = Color(0.42f, 0.44f, 0.5f);

  GameObject* ground = Look(engine, "Ground", LookShape::Plane, {16, 1, 16}, Color::FromBytes(110, 170, 90), {});
  ground->GetComponent<MeshLook>()->material.texture = "Textures/CheckerFloor";
  ground->GetComponent<MeshLook>()->material.textureScale = {4, 4};
  // The road's length is its local x, so the texture scrolls along it as ScrollUV scrolls u.
  GameObject* road = Look(engine, "Road", LookShape::Cube, {16, 0.04f, 1.6f}, Color::FromBytes(150, 150, 160),
                          OnGround(0, 0, 0.02f));
  road->transform().SetEulerAngles({0, 45, 0});
  road->GetComponent<MeshLook>()->material.texture = "Textures/Road";
  road->GetComponent<MeshLook>()->material.textureScale = {6, 1};
  Animate(road, ShowcaseMotion::Kind::ScrollTexture, 0.5f);

  // The heights given to the standing shapes here are half their own height, which rests them on
  // the ground: 0.5 for this box of 1, 0.9 for the pill of 1.8.
  Animate(Look(engine, "RedBox", LookShape::Cube, {1, 1, 1}, showcase::kRedBox, OnGround(-2, -2, 0.5f)),
          ShowcaseMotion::Kind::Spin, 30);
  Look(engine, "Ball", LookShape::Sphere, {1, 1, 1}, Color::FromBytes(250, 150, 30), OnGround(0, -2.5f, 0.5f));
  Look(engine, "Pill", LookShape::Capsule, {0.7f, 1.8f, 0.7f}, Color::FromBytes(240, 220, 60), OnGround(2, -2, 0.9f));
  Look(engine, "Drum", LookShape::Cylinder, {1, 1.2f, 1}, Color::FromBytes(60, 180, 110), OnGround(-2, 1, 0.6f));
  Look(engine, "Spike", LookShape::Cone, {1, 1.4f, 1}, Color::FromBytes(60, 110, 230), OnGround(2, 1, 0.7f));
  GameObject* sign = Look(engine, "Sign", LookShape::Quad, {1.6f, 1, 1}, Color::FromBytes(150, 80, 200), OnGround(2, 4, 1.2f));
  sign->transform().SetForward(cameraObject->transform().forward());  // a quad faces -z: this turns it to us
  Look(engine, "Glass", LookShape::Cube, {0.8f, 0.8f, 0.8f}, Color(0.4f, 0.9f, 1.0f, 0.45f), OnGround(0.9f, -1.1f, 0.4f));

  // At 0.06 the fan lies just above the road, whose top is at 0.02 + 0.02 = 0.04, so the road does
  // not cover it.
  GameObject* fan = Look(engine, "AimFan", LookShape::Fan, {3.2f, 1, 3.2f}, showcase::kFan, OnGround(0, 1, 0.06f));
  fan->transform().SetEulerAngles({0, -45, 0});
  // Only the fixed parameters are set here; SweepFan writes _Angle every frame.
  fan->GetComponent<MeshLook>()->material.SetFloat("_LineLength", 0.85f);
  fan->GetComponent<MeshLook>()->material.SetFloat("_CropRadius", 0.15f);
  Animate(fan, ShowcaseMotion::Kind::SweepFan, 1.5f);

  GameObject* character = BuildCharacter(engine, nullptr);
  character->transform().SetPosition(OnGround(-2, 4));
  character->transform().SetEulerAngles({0, 225, 0});  // facing the camera
  GameObject* gun = BuildGun(engine, nullptr);
  gun->transform().SetPosition(OnGround(0, 4, 1));
  Animate(gun, ShowcaseMotion::Kind::Spin, 45);
  // Starts the sparks just over the red box, whose top is at a height of 1.
  Sparks(engine, OnGround(-2, -2, 1.1f), 40);
}

// --- UI ------------------------------------------------------------------------------------

struct Placement {
  // Anchors are fractions of the parent's rectangle, from (0, 0) at the bottom left to (1, 1) at
  // the top right.
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  // Counts on top of the distance between the anchors. Equal anchors make it the plain size, while
  // anchors from 0 to 1 make it the difference from the parent: {-20, -20} in a card of 170 gives
  // 150.
  Vector2 size{100, 100};
  Vector2 position;
};

GameObject* Element(Engine& engine, const std::string& name, Transform& parent, const Placement& placement) {
  GameObject* object = engine.CreateObject(name, &parent);
  auto* rect = object->AddComponent<RectTransform>();
  rect->anchorMin = placement.anchorMin;
  rect->anchorMax = placement.anchorMax;
  rect->sizeDelta = placement.size;
  rect->anchoredPosition = placement.position;
  return object;
}

Image* AddImage(GameObject* object, Color color, std::string sprite = "") {
  auto* image = object->AddComponent<Image>();
  image->color = color;
  image->sprite = std::move(sprite);
  return image;
}

// The text stretches over its whole parent, so it is placed and sized through the parent element.
Text* AddText(Engine& engine, Transform& parent, const std::string& content, int size, Color color, bool bold = true) {
  GameObject* object = Element(engine, "Text", parent, {{0, 0}, {1, 1}, {0, 0}, {}});
  auto* text = object->AddComponent<Text>();
  text->text = content;
  text->fontSize = size;
  text->color = color;
  text->bold = bold;
  // Lets a tap on the label through to the button it lies on.
  text->raycastTarget = false;
  return text;
}

void IconCard(Engine& engine, Transform& canvas, const std::string& sprite, Vector2 position) {
  GameObject* card = Element(engine, "IconCard", canvas, {{0.5f, 0}, {0.5f, 0}, {170, 170}, position});
  AddImage(card, Color(1, 1, 1, 0.9f), "UI/Card");
  GameObject* icon = Element(engine, "Icon", card->transform(), {{0, 0}, {1, 1}, {-20, -20}, {}});
  AddImage(icon, Color::white(), sprite)->preserveAspect = true;
}

void BuildUi(Engine& engine, int extraCopies) {
  GameObject* canvasObject = engine.CreateObject("Canvas");
  canvasObject->AddComponent<Canvas>();
  canvasObject->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;
  canvasObject->AddComponent<RectTransform>();
  Transform& canvas = canvasObject->transform();

  // Spans the canvas's full width. The bar is 120 high and its centre is 60 below the top edge, so
  // it sits flush with that edge.
  GameObject* bar = Element(engine, "TopBar", canvas, {{0, 1}, {1, 1}, {0, 120}, {0, -60}});
  AddImage(bar, showcase::kTopBar);
  AddText(engine, bar->transform(), "TARVOLO", 56, Color::white());
  GameObject* coin = Element(engine, "Coin", bar->transform(), {{0, 0.5f}, {0, 0.5f}, {60, 60}, {60, 0}});
  AddImage(coin, Color::FromBytes(255, 200, 40), "UI/IconCoin");
  GameObject* coins = Element(engine, "Coins", bar->transform(), {{0, 0.5f}, {0, 0.5f}, {160, 60}, {175, 0}});
  AddText(engine, coins->transform(), "1250", 40, Color::FromBytes(255, 220, 90))->alignment = TextAlignment::MiddleLeft;
  GameObject* clock = Element(engine, "Clock", bar->transform(), {{1, 0.5f}, {1, 0.5f}, {76, 76}, {-70, 0}});
  // The fill amount that RadialClock writes shows as a sweeping clock only with both the Filled
  // type and the radial method.
  AddImage(clock, Color::white(), "UI/Circle")->type = ImageType::Filled;
  clock->GetComponent<Image>()->fillMethod = FillMethod::Radial360;
  Animate(clock, ShowcaseMotion::Kind::RadialClock, 0.25f);

  GameObject* badge = Element(engine, "NewBadge", canvas, {{1, 1}, {1, 1}, {150, 54}, {-110, -175}});
  badge->transform().SetLocalEulerAngles({0, 0, -12});
  AddImage(badge, Color::FromBytes(235, 50, 90), "UI/Badge");
  AddText(engine, badge->transform(), "NEW!", 32, Color::white());

  GameObject* hint = Element(engine, "Hint", canvas, {{0.5f, 0}, {0.5f, 0}, {620, 100}, {0, 560}});
  Text* hintText = AddText(engine, hint->transform(), "Tap when the swinging gun points at the enemy's head.", 34,
                           Color::white(), false);
  hintText->wrap = true;

  GameObject* track = Element(engine, "Progress", canvas, {{0.5f, 0}, {0.5f, 0}, {560, 34}, {0, 470}});
  AddImage(track, Color(0.1f, 0.1f, 0.14f, 0.85f));
  // Inset by 4 on each side, which leaves the track visible as a rim: 560 - 8 = 552 wide.
  GameObject* fill = Element(engine, "Fill", track->transform(), {{0, 0}, {1, 1}, {-8, -8}, {}});
  Image* fillImage = AddImage(fill, Color::FromBytes(255, 150, 30));
  fillImage->type = ImageType::Filled;
  fillImage->SetFillAmount(0.65f);

  GameObject* play = Element(engine, "PlayButton", canvas, {{0.5f, 0}, {0.5f, 0}, {380, 116}, {0, 150}});
  AddImage(play, showcase::kPlayButton, "UI/ButtonGreen");
  auto* click = play->AddComponent<AudioSource>();
  // The listener keeps a plain pointer to the audio source on the same object, so that source must
  // stay for as long as the button can be tapped.
  play->AddComponent<Button>()->AddListener([click] { click->PlayOneShot("soundClick"); });
  AddText(engine, play->transform(), "PLAY", 52, Color::white());
  GameObject* shop = Element(engine, "ShopButton", canvas, {{0.5f, 0}, {0.5f, 0}, {230, 80}, {0, 45}});
  AddImage(shop, Color::FromBytes(70, 120, 230), "UI/Button");
  shop->AddComponent<Button>()->interactable = false;
  AddText(engine, shop->transform(), "SHOP", 36, Color::white());

  IconCard(engine, canvas, "GunIconSmall/Gun_Icon_Showcase", {-260, 330});
  IconCard(engine, canvas, "Char_Icon/Char_Icon_Showcase", {260, 330});
  // Puts eleven cards in a row, 60 apart from -300 to 300, and each new row 20 higher. Copy 12
  // lands at (-240, 720). The cards are 170 wide, so they overlap heavily.
  for (int copy = 0; copy < extraCopies; ++copy) {
    IconCard(engine, canvas, copy % 2 ? "Char_Icon/Char_Icon_Showcase" : "GunIconSmall/Gun_Icon_Showcase",
             {-300.0f + 60.0f * (copy % 11), 700.0f + 20.0f * (copy / 11)});
    GameObject* label = Element(engine, "Label", canvas, {{0.5f, 0}, {0.5f, 0}, {200, 40}, {0, 800.0f + 8.0f * copy}});
    AddText(engine, label->transform(), "Row " + std::to_string(copy), 24, Color::white(), false);
  }
}

// Each copy is a row of six looks and one spark emitter, 1.5 further away than the row before it,
// starting at 6.
void BuildExtraRows(Engine& engine, int extraCopies) {
  constexpr LookShape kShapes[] = {LookShape::Cube, LookShape::Sphere, LookShape::Capsule, LookShape::Cylinder,
                                   LookShape::Cone, LookShape::Quad};
  for (int copy = 0; copy < extraCopies; ++copy) {
    const float away = 6.0f + 1.5f * copy;
    // The bound must match the length of kShapes, which column indexes. The columns run from -3 to
    // -3 + 1.2 * 5 = 3.
    for (int column = 0; column < 6; ++column) {
      // Cycles through ten shades from 0 to 0.9, so neighbours differ in colour; copy 1, column 4
      // is look 10 and starts again at 0.
      const float shade = static_cast<float>((copy * 6 + column) % 10) / 10.0f;
      Look(engine, "Extra", kShapes[column], {0.6f, 0.8f, 0.6f}, Color(shade, 0.5f, 1 - shade),
           OnGround(-3.0f + 1.2f * column, away, 0.4f));
    }
    Sparks(engine, OnGround(0, away, 0.8f), 50);
  }
}

}  // namespace

// Makes the two models available to the engine by name without building the rest of the showcase.
// The lambdas capture nothing and build into the engine they are handed.
void InstallShowcaseTemplates(Engine& engine) {
  engine.RegisterTemplate(showcase::kGunTemplate, [](Engine& target, Transform* parent) { return BuildGun(target, parent); });
  engine.RegisterTemplate(showcase::kCharacterTemplate,
                          [](Engine& target, Transform* parent) { return BuildCharacter(target, parent); });
}

// The scope stays open until this function returns, so it covers all three builders. Settings such
// as the music's playOnAwake are therefore in place before their component wakes. With extraCopies
// at 0 only the base scene is built.
void BuildShowcase(Engine& engine, int extraCopies) {
  InstallShowcaseTemplates(engine);
  Engine::ConstructionScope scope(engine);  // components awake once all their fields are set
  BuildWorld(engine);
  BuildExtraRows(engine, extraCopies);
  BuildUi(engine, extraCopies);
}

}  // namespace tarvolo
