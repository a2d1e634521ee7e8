// The desktop front end: the pieces that need no display (PNG files, pointer mapping, taps,
// frame pacing, draw lists), then the game itself in a window under Xvfb, whose screenshot
// must show the scene the engine holds.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/frame_pacer.h"
#include "app/desktop/png_writer.h"
#include "app/desktop/portrait_area.h"
#include "app/desktop/scene_draw_list.h"
#include "app/desktop/sdl_input.h"
#include "app/desktop/showcase_scene.h"
#include "app/desktop/sprite_look.h"
#include "app/desktop/ui_draw_list.h"
#include "app/game_setup.h"
#include "app/options.h"
#include "app/paths.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_look.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "level/enemy_controller.h"
#include "level/game_controller.h"
#include "support/scratch_dir.h"

namespace tarvolo {
namespace {

using testing::ScratchDir;

// --- reading our PNGs back ---------------------------------------------------------------

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // rows top to bottom

  // Rows start at the top, and nothing checks the range, so callers keep x and y inside the
  // picture. In a picture 450 wide, pixel (1, 1) starts at byte (1 * 450 + 1) * 3 = 1353. The cast
  // makes the product a size_t instead of an int.
  Color At(int x, int y) const {
    const std::uint8_t* pixel = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return Color::FromBytes(pixel[0], pixel[1], pixel[2]);
  }
};

// PNG stores its 32-bit numbers with the high byte first. The top byte is widened to unsigned
// before the shift, because as a promoted int a value of 128 or more would run into the sign bit.
std::uint32_t BigEndian(const std::uint8_t* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
}

// The predictor of PNG's filter 4: whichever neighbour lies nearest to left + up - upLeft. Ties go
// to left, then up, and the encoder breaks them the same way, so another order would decode wrong
// bytes. With left 10, up 20 and upLeft 15 the estimate is 15 and upLeft wins at distance 0.
int Paeth(int left, int up, int upLeft) {
  const int estimate = left + up - upLeft;
  const int toLeft = std::abs(estimate - left), toUp = std::abs(estimate - up), toUpLeft = std::abs(estimate - upLeft);
  return toLeft <= toUp && toLeft <= toUpLeft ? left : (toUp <= toUpLeft ? up : upLeft);
}

/// An 8-bit RGB or RGBA PNG (any row filter), as RGB.
std::optional<Picture> ReadPng(const std::vector<std::uint8_t>& file) {
  // The letters PNG sit at bytes 1 to 3 of the 8-byte signature. The size test comes first, so an
  // empty or missing file ends here.
  if (file.size() < 8 || file[1] != 'P' || file[2] != 'N' || file[3] != 'G') return std::nullopt;
  Picture picture;
  int channels = 0;
  std::vector<std::uint8_t> packed;
  // Walks the chunks that follow the signature. A chunk is a 4-byte length, a 4-byte type, the
  // data and a 4-byte checksum, so 12 bytes surround the data. Chunks other than IHDR and IDAT are
  // stepped over.
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t length = BigEndian(&file[at]);
    const std::string type(file.begin() + at + 4, file.begin() + at + 8);
    const std::uint8_t* data = &file[at + 8];
    if (type == "IHDR") {
      picture.width = static_cast<int>(BigEndian(data));
      picture.height = static_cast<int>(BigEndian(data + 4));
      // Byte 8 of the header is the bit depth and byte 9 the colour type: 2 is RGB, 6 is RGBA.
      // Palette, grey and 16-bit pictures are refused, as the code below counts on three or four
      // one-byte channels.
      if (data[8] != 8 || (data[9] != 2 && data[9] != 6)) return std::nullopt;
      channels = data[9] == 6 ? 4 : 3;
    } else if (type == "IDAT") {
      // One zlib stream may be split over several IDAT chunks, so the pieces are joined in file
      // order before anything is inflated.
      packed.insert(packed.end(), data, data + length);
    }
    at += 12 + length;
  }
  // Still 0 means that no header chunk was read, and the sizes below would have no meaning.
  if (channels == 0) return std::nullopt;
  const std::size_t stride = static_cast<std::size_t>(picture.width) * channels;
  // A packed row is one filter byte followed by its pixels. A 5 x 3 RGB picture has a stride of 15
  // and so (15 + 1) * 3 = 48 bytes.
  std::vector<std::uint8_t> raw((stride + 1) * picture.height);
  uLongf rawSize = raw.size();
  // uncompress sets rawSize to the bytes it wrote, so a stream that ends early is refused too,
  // instead of leaving zeros in the last rows.
  if (uncompress(raw.data(), &rawSize, packed.data(), packed.size()) != Z_OK || rawSize != raw.size()) return std::nullopt;
  // The row above the first one counts as zeros, which lets the first row use the same formulas as
  // the others.
  std::vector<std::uint8_t> previous(stride, 0), row(stride);
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t filter = raw[y * (stride + 1)];
    for (std::size_t x = 0; x < stride; ++x) {
      const int value = raw[y * (stride + 1) + 1 + x];
      // Neighbours are one whole pixel back, not one byte, so red is predicted from red. The first
      // pixel of a row has nothing to its left and uses 0.
      const int left = x >= static_cast<std::size_t>(channels) ? row[x - channels] : 0;
      const int upLeft = x >= static_cast<std::size_t>(channels) ? previous[x - channels] : 0;
      // Indexed by the row's filter byte: none, left, up, the average of both rounded down, and
      // Paeth. The sums are made in int, so two large bytes do not wrap before they are halved.
      const int predictions[] = {0, left, previous[x], (left + previous[x]) / 2, Paeth(left, previous[x], upLeft)};
      // Must stand before the lookup, which has just five entries.
      if (filter > 4) return std::nullopt;
      // Filtered bytes are differences modulo 256, and the cast does the wrapping: 250 with a
      // prediction of 10 is 260, stored as 4.
      row[x] = static_cast<std::uint8_t>(value + predictions[filter]);
    }
    for (int x = 0; x < picture.width; ++x) {
      // Copies the first three bytes of the pixel, which drops the alpha of an RGBA file.
      // Everything that uses a Picture can then count on three bytes a pixel.
      picture.rgb.insert(picture.rgb.end(), row.begin() + x * channels, row.begin() + x * channels + 3);
    }
    // The next row is predicted from the restored bytes, not from the filtered ones in raw.
    previous = row;
  }
  return picture;
}

// A file that cannot be opened reads as no bytes, which ReadPng answers with nullopt, so callers
// have one failure to check for.
std::optional<Picture> ReadPngFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return ReadPng(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
}

// Compares channel by channel, so a large error in one is not hidden by a good match in the
// others. Alpha is not looked at.
bool Near(Color a, Color b, float tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

constexpr float kExact = 3.0f / 255;  // what 8-bit rounding and blending of a flat colour leave

template <class Match>
long CountPixels(const Picture& picture, Match match) {
  long count = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) count += match(picture.At(x, y)) ? 1 : 0;
  }
  return count;
}

long CountNear(const Picture& picture, Color color) {
  return CountPixels(picture, [&](Color pixel) { return Near(pixel, color, kExact); });
}

// Packs each pixel into one integer, 0xRRGGBB, and sorts them so that equal colours are
// neighbours, since std::unique drops adjacent duplicates only. A picture without pixels gives 0.
long DistinctColours(const Picture& picture) {
  std::vector<std::uint32_t> seen;
  for (std::size_t at = 0; at + 2 < picture.rgb.size(); at += 3) {
    seen.push_back((picture.rgb[at] << 16) | (picture.rgb[at + 1] << 8) | picture.rgb[at + 2]);
  }
  std::sort(seen.begin(), seen.end());
  return std::unique(seen.begin(), seen.end()) - seen.begin();
}

// --- pieces that need no display -------------------------------------------------------------

TEST(PngWriter, WritesPixelsThatReadBackTheSame) {
  for (int channels : {3, 4}) {
    std::vector<std::uint8_t> pixels;
    // There are at most 60 bytes, and 37 is odd, so the values modulo 256 all differ: a byte that
    // moved or changed places cannot go unnoticed.
    for (int index = 0; index < 5 * 3 * channels; ++index) pixels.push_back(static_cast<std::uint8_t>(index * 37));
    const std::optional<Picture> picture = ReadPng(EncodePng(5, 3, channels, pixels));
    ASSERT_TRUE(picture) << channels;
    ASSERT_EQ(picture->width, 5);
    ASSERT_EQ(picture->height, 3);
    for (int pixel = 0; pixel < 15; ++pixel) {
      for (int channel = 0; channel < 3; ++channel) {
        // Alpha is left out of the comparison because ReadPng drops it; the stride of `channels`
        // on the source side skips it.
        EXPECT_EQ(picture->rgb[pixel * 3 + channel], pixels[pixel * channels + channel]) << channels << " " << pixel;
      }
    }
  }
  // Three channels need 5 * 3 * 3 = 45 bytes. The encoder answers a short buffer with an empty
  // file instead of reading past its end.
  EXPECT_TRUE(EncodePng(5, 3, 3, std::vector<std::uint8_t>(10)).empty());  // too few pixels
}

TEST(PointerMapping, PutsTheOriginAtTheBottomLeftInDrawablePixels) {
  // A window of 450 x 800 points drawn with 900 x 1600 pixels, as on a high-density display.
  // Window y runs down and game y runs up: (100, 200) doubles to (200, 400), and then 1600 - 400
  // gives (200, 1200).
  const PointerMapping highDensity{{450, 800}, {900, 1600}};
  struct Case {
    Vector2 window, expected;
  };
  for (const Case& c : {Case{{0, 0}, {0, 1600}}, Case{{450, 800}, {900, 0}}, Case{{100, 200}, {200, 1200}}}) {
    EXPECT_EQ(highDensity.FromWindow(c.window.x, c.window.y), c.expected);
  }
  // Touch positions are fractions of the window from its top left, so they scale by the drawable
  // size directly: 0.5 * 900 = 450 and 1600 - 0.25 * 1600 = 1200.
  EXPECT_EQ(highDensity.FromTouch(0.5f, 0.25f), Vector2(450, 1200));
}

TEST(PortraitArea, AWideWindowKeepsACentredPortraitAreaAndATallOneIsAllGame) {
  struct Case {
    Vector2 drawable;
    Rect area;
  };
  // Drawables too wide for the game keep their full height and lose width on both sides: 800 x 450
  // leaves x from 273 to 526, which is 253 wide, or 0.562 of the height. 750 x 1334 is already
  // narrow enough and stays whole.
  for (const Case& c : {Case{{450, 800}, {{0, 0}, {450, 800}}}, Case{{1080, 2400}, {{0, 0}, {1080, 2400}}},
                        Case{{800, 450}, {{273, 0}, {526, 450}}}, Case{{750, 1334}, {{0, 0}, {750, 1334}}},
                        Case{{1000, 1000}, {{219, 0}, {781, 1000}}}}) {
    const Rect area = PortraitArea(c.drawable);
    EXPECT_EQ(area.min, c.area.min) << c.drawable.x << "x" << c.drawable.y;
    EXPECT_EQ(area.max, c.area.max) << c.drawable.x << "x" << c.drawable.y;
    // The slack of 0.005 allows for area edges that lie on whole pixels.
    EXPECT_LE(area.width() / area.height(), kWidestPortraitAspect + 0.005f);
  }
}

TEST(PointerMapping, AWideWindowsTapsLandInItsPortraitArea) {
  // With an area given, positions count from its corner instead of the window's: 400 - 273 = 127
  // across and 450 - 225 = 225 up.
  const PointerMapping wide{{800, 450}, {800, 450}, PortraitArea({800, 450})};
  EXPECT_EQ(wide.FromWindow(273, 450), Vector2(0, 0)) << "the area's bottom left corner";
  EXPECT_EQ(wide.FromWindow(400, 225), Vector2(127, 225));
  // A tap beside the area is not clamped to its edge. It comes out at 10 - 273 = -263, so it
  // cannot press something that sits at the border.
  EXPECT_LT(wide.FromWindow(10, 10).x, 0) << "the sides are outside the game";
  EXPECT_EQ(wide.FromTouch(0.5f, 0.5f), Vector2(127, 225));
}

// `which` names the device. SDL sets it to SDL_TOUCH_MOUSEID on mouse events that it makes up from
// touches, and the test passes that value to imitate them.
SDL_Event MouseButton(Uint32 type, Uint32 which, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.which = which;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.x = x;
  event.button.y = y;
  return event;
}

// x and y are fractions of the window from 0 to 1, measured from the top left, as SDL reports
// fingers.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = finger;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

TEST(SdlInput, ATouchTapsOnceAndItsSyntheticClickIsDropped) {
  const PointerMapping mapping{{450, 800}, {450, 800}};
  SdlInput events;
  Input input;
  // Handle only feeds the input, and BeginFrame makes what has arrived visible as this frame's
  // state. That is why a BeginFrame stands between the events and the checks throughout these
  // tests.
  events.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 10, 10), input, mapping);
  input.BeginFrame();
  EXPECT_FALSE(input.GetMouseButtonDown(0)) << "a mouse event made from a touch is not a tap of its own";

  // The first finger down becomes the tapping one. It lands at 0.5 * 450 = 225 across and 800 -
  // 0.25 * 800 = 600 up, and the position checked below shows that the second finger did not move
  // it.
  events.Handle(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f), input, mapping);
  events.Handle(Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f), input, mapping);  // a second finger is ignored
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.mousePosition(), Vector2(225, 600));
  // The ignored finger lifts first. Were fingers not told apart by their ids, this would end the
  // tap that finger 1 still holds.
  events.Handle(Finger(SDL_FINGERUP, 2, 0.9f, 0.9f), input, mapping);
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButton(0)) << "only the tapping finger releases";
  events.Handle(Finger(SDL_FINGERUP, 1, 0.5f, 0.25f), input, mapping);
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButtonUp(0));

  // A real mouse must still work once the touch is over. Window y 80 becomes 800 - 80 = 720.
  events.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 45, 80), input, mapping);
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.mousePosition(), Vector2(45, 720));
}

TEST(SdlInput, EscapeAndAPhonesBackKeyAskToGoBackOncePerPress) {
  const PointerMapping mapping{{450, 800}, {450, 800}};
  SdlInput events;
  Input input;
  for (const SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    // A fresh, zeroed event for each key, so the repeat count and key-up type set further down do
    // not carry over to the next key.
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.keysym.sym = key;
    EXPECT_EQ(events.Handle(press, input, mapping), SdlInput::Request::Back);
    // SDL marks the key-down events of a held key with a nonzero repeat. Without this check,
    // holding the key would go back through several screens at once.
    press.key.repeat = 1;
    EXPECT_EQ(events.Handle(press, input, mapping), SdlInput::Request::None) << "a held key is one press";
    press.type = SDL_KEYUP;
    press.key.repeat = 0;
    EXPECT_EQ(events.Handle(press, input, mapping), SdlInput::Request::None);
  }
  // Starts a frame first, so that a tap queued by mistake would show up in the check.
  input.BeginFrame();
  EXPECT_FALSE(input.GetMouseButtonDown(0)) << "going back is no tap";
}

TEST(SdlInput, SpaceTapsAndLosingTheWindowPausesUntilItComesBack) {
  const PointerMapping mapping{{450, 800}, {450, 800}};
  SdlInput events;
  Input input;
  SDL_Event space{};
  space.type = SDL_KEYDOWN;
  space.key.keysym.sym = SDLK_SPACE;
  events.Handle(space, input, mapping);
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.mousePosition(), Vector2(225, 400)) << "before any pointer event Space taps the centre";

  SDL_Event window{};
  window.type = SDL_WINDOWEVENT;
  // Both happen in a row with no return between them, so the window ends up unfocused and
  // minimized at once. Each needs its own event to undo it, which the two checks after the loop
  // tell apart.
  for (Uint8 away : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
    window.window.event = away;
    events.Handle(window, input, mapping);
    EXPECT_FALSE(events.active());
  }
  window.window.event = SDL_WINDOWEVENT_RESTORED;
  events.Handle(window, input, mapping);
  EXPECT_FALSE(events.active()) << "restored but still without the focus";
  window.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  events.Handle(window, input, mapping);
  EXPECT_TRUE(events.active());
}

TEST(FramePacer, StepsRealTimeClampedAndNothingOfAPause) {
  FramePacer pacer;
  // There is no earlier tick to measure from, so the step comes from the target rate and not from
  // the clock's arbitrary start of 10 seconds.
  EXPECT_FLOAT_EQ(pacer.Tick(10.0, 60), 1.0f / 60) << "the first frame counts as one frame";
  EXPECT_NEAR(pacer.Tick(10.02, 60), 0.02f, 1e-5);
  // 4.98 seconds have passed since the previous tick. Played in one step, they would throw the
  // game far ahead.
  EXPECT_FLOAT_EQ(pacer.Tick(15.0, 60), static_cast<float>(kLongestFrameSeconds)) << "a stall is clamped";
  // The wait counts from the last tick, at 15.0: a frame at 60 per second lasts 16.67 ms, 5 ms are
  // used up, and 11.67 ms remain.
  EXPECT_NEAR(pacer.SecondsToWait(15.005, 60), 1.0 / 60 - 0.005, 1e-9);
  // Forgets the last tick, so the next one counts as a first frame: 1/30 of a second instead of
  // the 85 seconds that went by.
  pacer.Restart();
  EXPECT_FLOAT_EQ(pacer.Tick(100.0, 30), 1.0f / 30) << "the time away is not played";
  EXPECT_EQ(TargetFramesPerSecond(-1), 60);
}

TEST(TapList, ReadsFramesWithOrWithoutPositions) {
  using Taps = std::vector<ScriptedTapAt>;
  EXPECT_EQ(ParseTapList("30"), (Taps{{30, std::nullopt}}));
  // A comma parts two taps and also the x and y of one. After an @ the next two numbers belong to
  // the point, so 200 is a y here while the 30 behind it is a tap of its own.
  EXPECT_EQ(ParseTapList("10,20@100,200,30"),
            (Taps{{10, std::nullopt}, {20, std::pair(100.0f, 200.0f)}, {30, std::nullopt}}));
  // Frames start at 1, so 0 and -2 fail. The others have no number, lack a y or have one that is
  // no number, or hold an empty entry. One bad entry fails the whole list.
  for (const char* malformed : {"x", "0", "10@5", "10@5,y", "3,,4", "-2"}) {
    EXPECT_FALSE(ParseTapList(malformed)) << malformed;
  }
}

TEST(SpriteLook, IconsComeFromTheirItemsTemplates) {
  // The folder of the icon decides the kind of item and the end of its name the template, so an
  // icon can be drawn from the item's own model. Paths outside those folders, such as UI/Button,
  // have no source.
  EXPECT_EQ(IconSourceOf("GunIconSmall/Gun_Icon_AK").value().templatePath, "Guns/Gun_AK");
  EXPECT_EQ(IconSourceOf("Char_Icon/Char_Icon_007").value().templatePath, "Characters/Character_007");
  EXPECT_EQ(IconSourceOf("BossIcons/Boss_Icon_031").value().templatePath, "Enemies/Boss_031");
  EXPECT_FALSE(IconSourceOf("UI/Button"));
  EXPECT_EQ(PaintOf(""), SpritePaint::Plain);
  EXPECT_EQ(PaintOf("UI/IconCoin"), SpritePaint::Disc);
  EXPECT_EQ(PaintOf("UI/Panel"), SpritePaint::Rounded);
}

TEST(SceneDrawList, DrawsWhatTheCameraShowsWithWorldScaleAndBlendingOrder) {
  Engine engine;
  GameObject* cameraObject = engine.CreateObject("Camera");
  cameraObject->AddComponent<Camera>()->backgroundColor = Color(0.1f, 0.2f, 0.3f);
  GameObject* parent = engine.CreateObject("Parent");
  // The scale reaches the child's position as well as its size: the box at local z 5 stands at
  // world z 10.
  parent->transform().SetLocalScale({2, 2, 2});
  GameObject* box = engine.CreateObject("Box", &parent->transform());
  box->transform().SetLocalPosition({0, 0, 5});
  box->AddComponent<MeshLook>(LookShape::Cube, Vector3(1, 3, 1), Color::white());
  // A disabled look must not be drawn. It would otherwise be a second opaque entry and fail the
  // size check below.
  engine.CreateObject("Hidden")->AddComponent<MeshLook>()->SetEnabled(false);
  // Created before the farther one on purpose of the order check: a list left in creation order
  // would hold the glasses front to back. An alpha of 0.5 is what sends both to the transparent
  // list.
  GameObject* near = engine.CreateObject("NearGlass");
  near->transform().SetPosition({0, 0, 2});
  near->AddComponent<MeshLook>(LookShape::Sphere, Vector3::one(), Color(1, 1, 1, 0.5f));
  GameObject* far = engine.CreateObject("FarGlass");
  far->transform().SetPosition({0, 0, 20});
  far->AddComponent<MeshLook>(LookShape::Sphere, Vector3::one(), Color(1, 1, 1, 0.5f));

  SceneDrawList list;
  BuildSceneDrawList(engine, list);
  EXPECT_EQ(list.view.background, Color(0.1f, 0.2f, 0.3f));
  ASSERT_EQ(list.opaque.size(), 1u);
  // The middle of a unit cube's top face. The model matrix carries the look's size and the
  // parent's scale, so 0.5 * 3 * 2 gives a height of 3.
  const glm::vec4 top = list.opaque[0].model * glm::vec4(0, 0.5f, 0, 1);
  EXPECT_NEAR(top.y, 3.0f, 1e-5) << "half of 3 high, scaled by the parent's 2";
  EXPECT_NEAR(top.z, 10.0f, 1e-5);
  ASSERT_EQ(list.transparent.size(), 2u);
  // Blending mixes with what is already drawn, so the glass at z 20 has to be drawn before the one
  // at z 2.
  EXPECT_GT(list.transparent[0].viewDepth, list.transparent[1].viewDepth) << "blended looks go back to front";
  EXPECT_EQ(list.lights.directionalCount, 1) << "a default sun when the scene has no light";
}

TEST(SceneDrawList, LeavesOutOnlyLooksWhollyOutsideTheViewAndDrawsOpaqueOnesFrontToBack) {
  // Position alone does not settle whether a look is drawn. The long box is centred at x 60 but
  // reaches from -15 to 135 and so crosses the middle of the view; a test of centres would drop
  // it.
  struct Case {
    const char* what;
    Vector3 position;
    LookShape shape;
    Vector3 size;
    bool drawn;
  };
  // The camera at the origin looks along +z.
  const Case cases[] = {
      {"ahead", {0, 0, 10}, LookShape::Cube, {1, 1, 1}, true},
      {"behind", {0, 0, -10}, LookShape::Cube, {1, 1, 1}, false},
      {"far off to the side", {200, 0, 10}, LookShape::Cube, {1, 1, 1}, false},
      {"off to the side but long enough to reach in", {60, 0, 10}, LookShape::Cube, {150, 1, 1}, true},
      {"a tall capsule whose top reaches in from below", {0, -13, 10}, LookShape::Capsule, {1, 16, 1}, true},
      {"past the far plane", {0, 0, 5000}, LookShape::Sphere, {1, 1, 1}, false},
  };
  // Perspective and orthographic views have volumes of different shape, and the expected answers
  // hold for both. A new engine for each keeps the objects of the first round out of the second.
  for (bool orthographic : {false, true}) {
    Engine engine;
    engine.SetScreenSize({450, 800});
    Camera* camera = engine.CreateObject("Camera")->AddComponent<Camera>();
    camera->orthographic = orthographic;
    camera->orthographicSize = 10;
    for (const Case& entry : cases) {
      GameObject* object = engine.CreateObject(entry.what);
      object->transform().SetPosition(entry.position);
      object->AddComponent<MeshLook>(entry.shape, entry.size, Color::white());
    }
    // Created last, so it can lead the list only through sorting by depth: z 5 against 10 or more
    // for the other looks in view.
    GameObject* nearer = engine.CreateObject("nearer");
    nearer->transform().SetPosition({0, 0, 5});
    nearer->AddComponent<MeshLook>(LookShape::Cube, Vector3::one(), Color::white());

    SceneDrawList list;
    BuildSceneDrawList(engine, list);
    for (const Case& entry : cases) {
      const bool drawn = std::any_of(list.opaque.begin(), list.opaque.end(), [&](const MeshDraw& draw) {
        // The fourth column of a model matrix is its translation. The cases stand at six different
        // positions, so it tells which of them a draw belongs to.
        return glm::vec3(draw.model[3]) == glm::vec3(entry.position.x, entry.position.y, entry.position.z);
      });
      EXPECT_EQ(drawn, entry.drawn) << entry.what << (orthographic ? ", orthographic" : ", perspective");
    }
    // Stops here on an empty list, since front() below needs an element.
    ASSERT_FALSE(list.opaque.empty());
    EXPECT_EQ(list.opaque.front().model[3].z, 5) << "the nearest opaque look comes first";
  }
}

TEST(SceneDrawList, ProjectsWorldPointsWhereTheEnginesCameraSaysTheyAre) {
  Engine engine;
  engine.SetScreenSize({450, 800});
  GameObject* cameraObject = engine.CreateObject("Camera");
  Camera* camera = cameraObject->AddComponent<Camera>();
  cameraObject->transform().SetPosition({19, 14, -19});
  // Aimed at the origin, the camera shows that point at the centre of the screen, while the other
  // two points test the axes and their signs.
  cameraObject->transform().LookAt(Vector3::zero());
  for (bool orthographic : {true, false}) {
    camera->orthographic = orthographic;
    const SceneView view = ViewOf(*camera, 450.0f / 800.0f);
    for (const Vector3 world : {Vector3(0, 0, 0), Vector3(2, 1, 3), Vector3(-3, 0.5f, 1)}) {
      // Clip space before the perspective division. Dividing by w gives -1 to 1 on both axes, and
      // (value + 1) / 2 * 450 turns that into pixels, so 0 lands at 225. Both sides count y
      // upwards, so no flip is needed.
      const glm::vec4 clip = view.projection * view.view * glm::vec4(world.x, world.y, world.z, 1);
      const Vector3 expected = camera->WorldToScreenPoint(world);
      EXPECT_NEAR((clip.x / clip.w + 1) / 2 * 450, expected.x, 0.01f) << orthographic << " " << ToString(world);
      EXPECT_NEAR((clip.y / clip.w + 1) / 2 * 800, expected.y, 0.01f) << orthographic << " " << ToString(world);
      EXPECT_GT(clip.z / clip.w, -1) << "in front of the near plane";
      EXPECT_LT(clip.z / clip.w, 1) << "before the far plane";
    }
  }
}

TEST(UiDrawList, AFilledBarCoversItsShareAndTheCanvasScales) {
  Engine engine;
  engine.SetScreenSize({375, 667});  // half the reference resolution
  GameObject* canvas = engine.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>();
  canvas->AddComponent<RectTransform>();
  GameObject* bar = engine.CreateObject("Bar", &canvas->transform());
  // In canvas units. The canvas is scaled to half, so the full bar would be 200 x 20 pixels on the
  // screen.
  bar->AddComponent<RectTransform>()->sizeDelta = {400, 40};
  auto* image = bar->AddComponent<Image>();
  image->type = ImageType::Filled;
  image->SetFillAmount(0.25f);

  UiDrawList list;
  BuildUiDrawList(engine, list);
  ASSERT_EQ(list.quads.size(), 1u);
  const UiQuad& quad = list.quads[0];
  // Corner 3 lies to the right of corner 0, and corner 1 above it. The fill cuts the width alone:
  // 400 * 0.25 * 0.5 = 50 pixels, while the height stays 40 * 0.5 = 20.
  EXPECT_NEAR(quad.corners[3].x - quad.corners[0].x, 50.0f, 1e-3) << "a quarter of 400 units at half scale";
  EXPECT_NEAR(quad.corners[1].y - quad.corners[0].y, 20.0f, 1e-3);
  // The texture range is cut to the same quarter, so the picture is cropped and not squeezed into
  // the shorter bar.
  EXPECT_NEAR(quad.uvRect.z, 0.25f, 1e-6);
}

TEST(UiDrawList, AnOutlinedTextIsDrawnOverItsRimAllAround) {
  Engine engine;
  engine.SetScreenSize({450, 800});
  GameObject* canvas = engine.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<RectTransform>();
  GameObject* object = engine.CreateObject("Damage", &canvas->transform());
  object->AddComponent<RectTransform>()->sizeDelta = {200, 60};
  auto* text = object->AddComponent<Text>();
  text->text = "-10";
  text->color = Color(1, 0, 0, 0.5f);  // half faded, as it rises
  text->outlineColor = Color(0, 0, 0, 1);

  for (float width : {0.0f, 4.0f}) {
    text->outlineWidth = width;
    UiDrawList list;
    BuildUiDrawList(engine, list);
    ASSERT_FALSE(list.quads.empty());
    // Quads are drawn in list order, so the last one lies on top. Rim copies placed after the text
    // would cover it.
    EXPECT_EQ(list.quads.back().color, text->color) << "the text itself on top";
    if (width == 0) {
      EXPECT_EQ(list.quads.size(), 1u) << "no outline";
      continue;
    }
    // The text's own quad is the reference, and the rim copies are measured as shifts from it.
    const Affine2D& centre = list.quads.back().localToScreen;
    Vector2 spread;
    float farthest = 0, nearest = 1e9f;
    // Stops one short of the end, because the last quad is the text and not part of the rim.
    for (std::size_t index = 0; index + 1 < list.quads.size(); ++index) {
      const UiQuad& rim = list.quads[index];
      EXPECT_EQ(rim.text, text);
      // The outline's alpha of 1 is multiplied by the text's 0.5. Otherwise a black rim would stay
      // behind while the number fades.
      EXPECT_EQ(rim.color, Color(0, 0, 0, 0.5f)) << "the rim fades with the text";
      const Vector2 shift(rim.localToScreen.tx - centre.tx, rim.localToScreen.ty - centre.ty);
      // Shifts in opposite directions cancel, so a sum near zero shows that the rim is not heavier
      // on one side.
      spread += shift;
      farthest = std::max(farthest, shift.magnitude());
      nearest = std::min(nearest, shift.magnitude());
    }
    EXPECT_GE(list.quads.size(), 5u) << "copies on every side";
    EXPECT_LT(spread.magnitude(), 1e-3f) << "as far to each side as to the other";
    // The outline width is in the text's own units and the shifts are in screen pixels, hence the
    // factor. Nearest and farthest both matching it means that the copies all lie on one circle.
    const float expected = width * PixelsPerUnit(centre);
    EXPECT_NEAR(farthest, expected, 1e-3f);
    EXPECT_NEAR(nearest, expected, 1e-3f);
  }
}

TEST(UiDrawList, AButtonShowsPushedInWhileHeldAndDimmedWhileItCannotBeClicked) {
  Engine engine;
  engine.SetScreenSize({750, 1334});
  GameObject* canvas = engine.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<RectTransform>();
  GameObject* object = engine.CreateObject("Button", &canvas->transform());
  object->AddComponent<RectTransform>()->sizeDelta = {300, 100};
  const Color white = Color::white();
  object->AddComponent<Image>()->color = white;
  auto* button = object->AddComponent<Button>();
  // Builds the list anew on each call, so it shows the button's present state. at(0) throws if the
  // button is not drawn, instead of reading past the end.
  const auto shown = [&] {
    UiDrawList list;
    BuildUiDrawList(engine, list);
    return list.quads.at(0).color;
  };
  const Vector2 centre(375, 667);

  // A queued press takes effect in the next frame, so a frame is run before the tint is checked.
  // The release below needs the same.
  engine.input().QueuePress(centre);
  engine.RunFrames(1);
  EXPECT_EQ(shown(), kHeldTint);
  engine.input().QueueRelease(centre);
  engine.RunFrames(1);
  EXPECT_EQ(shown(), white);
  // No frame is run after this: the tint follows from the button's state at the time the list is
  // built.
  button->interactable = false;
  EXPECT_EQ(shown(), kNotInteractableTint);
}

// --- the game in a window, under Xvfb -----------------------------------------------------

constexpr int kScreenshotFrames = 30;

// The shell's exit status is 0 when it finds the program on the path; its output is thrown away.
bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

/// Runs the game under its own Xvfb server for `frames` frames and returns its screenshot.
std::optional<Picture> ScreenshotAt(const ScratchDir& dir, long frames, const std::string& arguments,
                                    const std::string& screen = "450x800") {
  const std::filesystem::path png = dir / "screen.png";
  // Mesa and the X libraries keep some memory to the end on purpose; the leak checker of a
  // sanitizer build would count it against the game.
  // Tests run in parallel: each looks for a free X display from a number of its own.
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " + std::to_string(100 + getpid() % 800) +
                              " -s '-screen 0 " + screen + "x24' '" +
                              std::string(TARVOLO_BINARY) + "' --screenshot '" + png.string() + "' --frames " +
                              std::to_string(frames) + " --data-dir '" + (dir / "data").string() + "' " +
                              arguments + " > '" + (dir / "log.txt").string() + "' 2>&1";
  // Blocks until the game has ended. Its output goes to the log file, which is read next so that a
  // failure can show it.
  const int status = std::system(command.c_str());
  std::ifstream log(dir / "log.txt");
  const std::string output((std::istreambuf_iterator<char>(log)), {});
  // The fatal ASSERT macros cannot be used in a function that returns a value, so failures are
  // recorded here and the caller stops on the empty picture.
  EXPECT_EQ(status, 0) << output;
  std::optional<Picture> picture = ReadPngFile(png);
  EXPECT_TRUE(picture) << "no readable screenshot: " << output;
  return picture;
}

std::optional<Picture> Screenshot(const ScratchDir& dir, const std::string& arguments) {
  return ScreenshotAt(dir, kScreenshotFrames, arguments);
}

// A macro because GTEST_SKIP returns from the function it stands in: inside a helper it would
// leave the helper, and the test would run on. It belongs before anything that starts the game.
#define REQUIRE_XVFB()                                                                                \
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (tools/install-deps.sh installs it): " \
                                   "the windowed game cannot be started here"

TEST(Screenshot, ShowsTheGamesSceneAsTheEngineHoldsIt) {
  REQUIRE_XVFB();
  ScratchDir dir;
  const std::optional<Picture> picture = Screenshot(dir, "--seed 5 --tap-at 10,20@225,400");
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->width, 450);
  ASSERT_EQ(picture->height, 800);
  EXPECT_GE(DistinctColours(*picture), 3) << "not blank, not one colour";

  // The same game, headless, holds the scene the window showed.
  ScratchDir headlessDir;
  // The seed matches the one on the windowed game's command line. The separate directory keeps the
  // two runs from sharing saved data.
  std::unique_ptr<Engine> engine = CreateGameEngine(5, ResolveGamePaths(headlessDir.path(), {}));
  engine->RunFrames(kScreenshotFrames);
  const Camera* camera = Camera::Main(*engine);
  // A scene may have no main camera; the fallback is then the colour to look for.
  const Color background = camera ? camera->backgroundColor : kNoCameraBackground;
  // A twentieth of the window, 18000 pixels: far more than a chance match of the colour would
  // give.
  EXPECT_GT(CountNear(*picture, background), 450 * 800 / 20) << "the camera's background";

  UiDrawList ui;
  BuildUiDrawList(*engine, ui);
  const UiQuad* topmost = nullptr;
  for (const UiQuad& quad : ui.quads) {
    // Text, shaped or radial paint and translucency would mix the colour with what lies below.
    // Only a plain, fully opaque quad shows its exact colour on the screen.
    const bool solid = !quad.text && quad.paint == SpritePaint::Plain && !quad.radial.enabled && quad.color.a == 1;
    const Rect bounds = BoundsOf(quad.corners);
    // Quads come in drawing order, so the last that fits is kept, as the one least covered by
    // others. The size limit leaves out slivers.
    if (solid && bounds.width() >= 8 && bounds.height() >= 8) topmost = &quad;
  }
  ASSERT_NE(topmost, nullptr) << "the first scene has an opaque UI element to look for";
  // The smallest quad accepted above covers 64 pixels; asking for more than 40 leaves room for
  // something drawn over part of it.
  EXPECT_GT(CountNear(*picture, topmost->color), 40) << "the topmost solid UI element's colour";
}

/// The share of each channel in a colour: what lighting leaves of a look's colour.
Vector3 Chroma(Color color) {
  const float sum = color.r + color.g + color.b;
  // Dividing by the sum removes brightness: (0.8, 0.4, 0.4) and its half (0.4, 0.2, 0.2) both give
  // (0.5, 0.25, 0.25). In near-black colours rounding would dominate the shares, so they return
  // zero, which callers take as no usable colour.
  return sum <= 0.05f ? Vector3() : Vector3(color.r, color.g, color.b) / sum;
}

/// The colours of `actor`'s looks that tell it from the scene: lit, they keep their chroma;
/// greys, and colours the rows of `scene` (a stretch of the screen far from the actors) show
/// often, are left out.
std::vector<Vector3> OwnChromas(const GameObject& actor, const Picture& picture, int sceneTop, int sceneBottom) {
  std::vector<Vector3> chromas;
  for (const MeshLook* look : actor.GetComponentsInChildren<MeshLook>()) {
    const Vector3 wanted = Chroma(look->material.color);
    // A grey has three equal shares, and its two differences add up to about 0. White looks and
    // grey parts of the scene would match each other, so such colours prove nothing.
    if (wanted == Vector3() || std::abs(wanted.x - wanted.y) + std::abs(wanted.y - wanted.z) < 0.1f) continue;
    long inScene = 0;
    // These rows count from the top of the image, unlike the upward y that RowsShowing uses.
    for (int y = sceneTop; y < sceneBottom; ++y) {
      for (int x = 0; x < picture.width; ++x) inScene += (Chroma(picture.At(x, y)) - wanted).magnitude() < 0.03f ? 1 : 0;
    }
    // A few stray pixels are forgiven; from 20 on, the colour counts as part of the scene and
    // cannot identify the actor.
    if (inScene < 20) chromas.push_back(wanted);
  }
  return chromas;
}

/// How many rows of the screenshot, in a column around `actor` as the camera shows it, hold
/// its own colours: its height on the screen, in pixels.
int RowsShowing(const Picture& picture, const Camera& camera, const GameObject& actor, const std::vector<Vector3>& chromas) {
  // Screen points count y from the bottom, so the loops below run upwards from the feet and flip y
  // when they read the picture.
  const Vector3 feet = camera.WorldToScreenPoint(actor.transform().position());
  // For 450 x 800 the column reaches 56 pixels to each side and 200 up, starting 20 below the
  // feet. The result is therefore capped near 220 rows, well above the tenth of the screen that
  // the test asks for.
  const int halfWidth = picture.width / 8, reach = picture.height / 4;
  int lowest = picture.height, highest = -1;
  for (int y = std::max(0, static_cast<int>(feet.y) - 20); y < std::min(picture.height, static_cast<int>(feet.y) + reach); ++y) {
    int matches = 0;
    for (int x = std::max(0, static_cast<int>(feet.x) - halfWidth); x < std::min(picture.width, static_cast<int>(feet.x) + halfWidth); ++x) {
      const Vector3 seen = Chroma(picture.At(x, picture.height - 1 - y));  // rows run from the top
      for (const Vector3& chroma : chromas) matches += (seen - chroma).magnitude() < 0.03f ? 1 : 0;
    }
    // One matching pixel could be noise, and a single stray row would stretch the measured height.
    if (matches >= 2) {
      lowest = std::min(lowest, y);
      highest = std::max(highest, y);
    }
  }
  // Counts both end rows and the gaps between them, so parts of the actor in other colours do not
  // shorten it. With no matching row highest stays -1, and the answer is 0.
  return highest < lowest ? 0 : highest - lowest + 1;
}

TEST(Screenshot, ALevelInPlayShowsTheMapsColourAndItsCharactersStandingTall) {
  REQUIRE_XVFB();
  // A new profile's first level opens on the preview of the next bosses, skipped as soon as
  // its skip button shows.
  constexpr long kAtHome = 150, kSkip = 310, kInPlay = 490;
  // A headless twin of the same run finds the buttons and says what the level holds.
  ScratchDir headlessDir;
  std::unique_ptr<Engine> twin = CreateGameEngine(5, ResolveGamePaths(headlessDir.path(), {}));
  // Stops one frame before the tap, so that the button is measured as it stands when the tap
  // arrives, and frame 150 is the next to run.
  twin->RunFrames(kAtHome - 1);
  GameObject* start = twin->Find("MainCanvas/PanelMain/BtnStart");
  ASSERT_NE(start, nullptr) << "the home panel's start button";
  const Vector2 button = start->GetComponent<RectTransform>()->screenRect().center();
  ScriptedTaps tapStart({{kAtHome, button}});
  twin->SetInputSource(&tapStart);
  // Runs 160 frames, from the tap at 150 up to 309, and so stops just before the frame of the
  // second tap.
  twin->RunFrames(kSkip - kAtHome);
  EXPECT_EQ(twin->Find("MainCanvas/PanelMain"), nullptr) << "the start hides the home panel";
  const GameObject* preview = GameController::Of(*twin)->PanelNextWanted.Get();
  // A missing preview leaves skip null, so the assertion below reports it instead of the test
  // crashing.
  const Transform* skip = preview ? preview->transform().Find("NextWanted/btnSkip") : nullptr;
  ASSERT_TRUE(skip && skip->gameObject().activeInHierarchy()) << "the preview's skip button shows";
  const Vector2 skipButton = skip->gameObject().GetComponent<RectTransform>()->screenRect().center();
  ScriptedTaps tapSkip({{kSkip, skipButton}});
  twin->SetInputSource(&tapSkip);
  // 181 frames, from 310 to 490 inclusive. With the 149 and 160 before, the twin has run the 490
  // frames that the windowed game is given.
  twin->RunFrames(kInPlay - kSkip + 1);
  EXPECT_FALSE(preview->activeInHierarchy()) << "the skip hides the preview";

  ScratchDir dir;
  // Writes a tap the way ParseTapList reads it, so the windowed game taps the points that the twin
  // found.
  const auto tapAt = [](long frame, Vector2 point) {
    return std::to_string(frame) + "@" + std::to_string(point.x) + "," + std::to_string(point.y);
  };
  const std::optional<Picture> picture =
      ScreenshotAt(dir, kInPlay, "--seed 5 --tap-at " + tapAt(kAtHome, button) + "," + tapAt(kSkip, skipButton));
  ASSERT_TRUE(picture);
  EXPECT_GE(DistinctColours(*picture), 20) << "a scene, not a blank or flat screen";
  const Color levelOneBackground = Color::FromBytes(104, 63, 50);
  EXPECT_EQ(Camera::Main(*twin)->backgroundColor, levelOneBackground);
  EXPECT_GT(CountNear(*picture, levelOneBackground), 450 * 800 / 50) << "the map's background colour";

  // The character's own colours, lit, around where the camera shows it.
  const GameController* level = GameController::Of(*twin);
  ASSERT_NE(level, nullptr);
  GameObject* character = level->mainPlayer.Get();
  ASSERT_NE(character, nullptr) << "the player's character is in the scene";
  // Aims 0.7 above the character's position, so that the square searched below centres on the body
  // rather than on the ground at its feet.
  const Vector3 onScreen = Camera::Main(*twin)->WorldToScreenPoint(character->transform().position() + Vector3(0, 0.7f, 0));
  long characterPixels = 0;
  for (const MeshLook* look : character->GetComponentsInChildren<MeshLook>()) {
    const Vector3 wanted = Chroma(look->material.color);
    if (wanted == Vector3() || std::abs(wanted.x - wanted.y) + std::abs(wanted.y - wanted.z) < 0.1f) continue;  // greys
    for (int y = static_cast<int>(onScreen.y) - 40; y <= static_cast<int>(onScreen.y) + 40; ++y) {
      for (int x = static_cast<int>(onScreen.x) - 40; x <= static_cast<int>(onScreen.x) + 40; ++x) {
        // Picture::At does not check its range, and a square of 81 x 81 pixels may hang over the
        // edge of the screen.
        if (x < 0 || y < 0 || x >= picture->width || y >= picture->height) continue;
        const Color pixel = picture->At(x, picture->height - 1 - y);  // rows run from the top
        if ((Chroma(pixel) - wanted).magnitude() < 0.03f) ++characterPixels;
      }
    }
  }
  EXPECT_GT(characterPixels, 30) << "the character's colours where the camera shows it";

  // The player and the enemy at its post each stand at least a tenth of the screen tall. The
  // lowest rows of the screen show the road behind the player, whose colours do not count.
  const GameObject* enemy = level->scriptEnemy.Get() ? &level->scriptEnemy.Get()->gameObject() : nullptr;
  ASSERT_NE(enemy, nullptr) << "an enemy waits at its post";
  // The cast gives both entries the same pointer type, which the braced list needs to deduce its
  // own.
  for (const GameObject* actor : {static_cast<const GameObject*>(character), enemy}) {
    // The lowest 40 rows of the image serve as the sample of the scene. An actor whose colours all
    // turn up there, or are grey, leaves the list empty, and the test stops instead of measuring
    // nothing.
    const std::vector<Vector3> chromas = OwnChromas(*actor, *picture, picture->height - 40, picture->height);
    ASSERT_FALSE(chromas.empty()) << actor->name() << " wears colours of its own";
    EXPECT_GE(RowsShowing(*picture, *Camera::Main(*twin), *actor, chromas), picture->height / 10) << actor->name();
  }
}

#ifdef TARVOLO_DESTROY_WINDOW
// The script starts the game in the background, lets the helper act on the window, then waits for
// the game and writes its exit code to a file. Waiting on the process id keeps the helper's own
// result out of it.
TEST(Window, DestroyedFromOutsideEndsTheGameCleanly) {
  REQUIRE_XVFB();
  ScratchDir dir;
  // The game and the stand-in for a window manager, on one X display.
  std::ofstream(dir / "run.sh") << "'" << TARVOLO_BINARY << "' --data-dir '" << (dir / "data").string() << "' > '"
                                << (dir / "log.txt").string() << "' 2>&1 &\n"
                                << "game=$!\n'" << TARVOLO_DESTROY_WINDOW << "' Tarvolo\n"
                                << "wait $game\necho $? > '" << (dir / "status").string() << "'\n";
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " + std::to_string(100 + getpid() % 800) +
                              " -s '-screen 0 450x800x24' sh '" + (dir / "run.sh").string() + "' > /dev/null 2>&1";
  // This is the status of the script, whose last command is an echo. It shows that the script ran,
  // and the game's own exit code has to come from the file.
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream statusFile(dir / "status");
  // Stays -1 if the file is missing or empty, so a run that recorded nothing fails the check
  // below.
  int status = -1;
  statusFile >> status;
  std::ifstream logFile(dir / "log.txt");
  const std::string log((std::istreambuf_iterator<char>(logFile)), {});
  // Xlib's own handler would end the process with 1 at the first X error that follows.
  EXPECT_EQ(status, 0) << log;
}
#endif

/// The smallest rect around the pixels that match, in image pixels (rows from the top).
template <class Match>
std::optional<Rect> BoundsOfPixels(const Picture& picture, Match match, int fromRow = 0, int toRow = -1) {
  std::optional<Rect> bounds;
  // toRow is exclusive, and a negative one means down to the last row.
  for (int y = fromRow; y < (toRow < 0 ? picture.height : toRow); ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (!match(picture.At(x, y))) continue;
      const Vector2 at(static_cast<float>(x), static_cast<float>(y));
      // The first match starts the rect as a single point, so no made-up corner can stretch it.
      // Without a match the result stays nullopt.
      if (!bounds) bounds = Rect{at, at};
      bounds->min = {std::min(bounds->min.x, at.x), std::min(bounds->min.y, at.y)};
      // The maximum is the last matching pixel itself, so width() is one less than the pixels
      // covered: columns 10 to 19 give 9. The callers' tolerances take that in.
      bounds->max = {std::max(bounds->max.x, at.x), std::max(bounds->max.y, at.y)};
    }
  }
  return bounds;
}

// The name becomes part of the test's name, where GoogleTest accepts just letters, digits and
// underscores.
struct WindowShape {
  const char* name;
  int width, height;
};

class WholeCanvas : public ::testing::TestWithParam<WindowShape> {};

// The PLAY button (440 x 132 on the 750 x 1334 canvas) and the coin at the top right show
// whole inside the window at any shape; a wide window shows the scene's background at its sides.
TEST_P(WholeCanvas, ThePlayButtonAndTheCoinCounterAreInsideTheWindow) {
  REQUIRE_XVFB();
  const WindowShape& shape = GetParam();
  const std::string size = std::to_string(shape.width) + "x" + std::to_string(shape.height);
  ScratchDir dir;
  // The X screen gets the size of the window, so the window fits it and the screenshot holds the
  // whole of it.
  const std::optional<Picture> picture = ScreenshotAt(dir, 150, "--seed 5 --window " + size, size);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->width, shape.width);
  ASSERT_EQ(picture->height, shape.height);
  const Rect area = PortraitArea({static_cast<float>(shape.width), static_cast<float>(shape.height)});
  // Window pixels for one canvas unit. At 450 x 800 it is 0.6, so the button should measure 264 x
  // 79; at 800 x 450 the area is 253 wide, the scale 0.337, and the button 148 x 45.
  const float scale = area.width() / 750;

  const Color play = Color::FromBytes(0xff, 0x9f, 0x1c);
  const std::optional<Rect> button = BoundsOfPixels(*picture, [&](Color pixel) { return Near(pixel, play, 0.02f); });
  ASSERT_TRUE(button) << "the PLAY button shows";
  // Strict comparisons: a button that touches the edge of the area may have been cut off there, so
  // it must end short of it.
  EXPECT_GT(button->min.x, area.min.x);
  EXPECT_LT(button->max.x, area.max.x);
  EXPECT_GT(button->min.y, 0);
  EXPECT_LT(button->max.y, shape.height - 1);
  EXPECT_NEAR(button->width(), 440 * scale, 4) << "the whole button, not a cut one";
  EXPECT_NEAR(button->height(), 132 * scale, 4);

  const Color coin = Color::FromBytes(0xf2, 0xc2, 0x30);
  const int topFifth = shape.height / 5;  // the counter sits at the top, above the lucky slot's button
  const std::optional<Rect> icon = BoundsOfPixels(*picture, [&](Color pixel) { return Near(pixel, coin, 0.02f); }, 0, topFifth);
  ASSERT_TRUE(icon) << "the coin counter's coin shows";
  EXPECT_GT(icon->min.x, area.center().x) << "at the top right";
  EXPECT_LT(icon->max.x, area.max.x);
  EXPECT_GT(icon->min.y, 0);
  EXPECT_NEAR(icon->width(), 58 * scale, 3) << "the whole coin";

  // Holds for the landscape shape, whose area starts at x 273. The point halfway into the left
  // side is compared with one near the window's corner; the portrait shapes have no sides to look
  // at.
  if (area.min.x > 0) {
    const Color side = picture->At(static_cast<int>(area.min.x) / 2, shape.height / 2);
    const Color corner = picture->At(1, 1);
    EXPECT_TRUE(Near(side, corner, 0.01f)) << "the sides are one background colour";
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WholeCanvas,
                         ::testing::Values(WindowShape{"Portrait450x800", 450, 800},
                                           WindowShape{"Landscape800x450", 800, 450},
                                           WindowShape{"TallPhone1080x2400", 1080, 2400}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Screenshot, ShowcaseShowsItsShapesIconsAndUi) {
  REQUIRE_XVFB();
  ScratchDir dir;
  const std::optional<Picture> picture = Screenshot(dir, "--showcase");
  ASSERT_TRUE(picture);
  EXPECT_GT(CountNear(*picture, showcase::kBackground), 2000);
  EXPECT_GT(CountNear(*picture, showcase::kTopBar), 10000);
  EXPECT_GT(CountNear(*picture, showcase::kPlayButton), 5000);
  // Lighting gives the faces of the box different shades, so it is found by a range in which red
  // dominates and not by one exact colour.
  const long red = CountPixels(*picture, [](Color pixel) { return pixel.r > 0.45f && pixel.g < 0.2f && pixel.b < 0.2f; });
  EXPECT_GT(red, 1500) << "the lit red box";
  const long fan = CountPixels(*picture, [](Color pixel) { return Near(pixel, showcase::kFan, 0.05f); });
  EXPECT_GT(fan, 20) << "the aim fan's line";
  // The gun icon on the left card is rendered from the gun's dark grey model.
  long gunGrey = 0;
  // An 80 x 80 square of image pixels, with rows counted from the top. It is tied to where the
  // showcase puts its left card, so moving the card means moving these bounds.
  for (int y = 560; y < 640; ++y) {
    for (int x = 30; x < 110; ++x) {
      const Color pixel = picture->At(x, y);
      // Dark, with red and blue nearly equal: that takes the gun's greys in any shade of light and
      // leaves out coloured pixels.
      gunGrey += pixel.r < 0.4f && std::abs(pixel.r - pixel.b) < 0.08f ? 1 : 0;
    }
  }
  EXPECT_GT(gunGrey, 100) << "the gun icon";
}

}  // namespace
}  // namespace tarvolo
