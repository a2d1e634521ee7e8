// Every text the game places (its layouts and panels, and the leaderboard and "PAUSED" it
// builds in code), in each of the four languages, laid out with the shipped font on the
// 750 x 1334 reference canvas: nothing is cut (so no word is split and every text stays in
// its box), counters hold seven digits, the names the game fills in fit, and no two texts a
// panel shows together overlap, nor a text the pill or button another one sits on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/desktop/paused_notice.h"
#include "app/game_setup.h"
#include "app/paths.h"
#include "engine/engine.h"
#include "engine/text/font_library.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "level/boss_tables.h"
#include "profile/catalogue.h"
#include "profile/loading_home_scene.h"
#include "profile/localization.h"
#include "profile/localize.h"
#include "services/leaderboard_screen.h"
#include "support/scratch_dir.h"

namespace tarvolo {
namespace {

using testing::ScratchDir;

const Vector2 kReferenceCanvas(750, 1334);
constexpr std::size_t kLeaderboardRows = 10;  // the most the screen lists

/// Texts that count up during play: room for seven digits.
const std::set<std::string> kCounters = {"txtUserCoin", "txtUserScore", "txtUserBestScore", "txtBestScoreGameOver"};
/// Texts the game fills with a boss's or a gun's name.
const std::set<std::string> kBossNames = {"Name", "txtBossName"};
const std::set<std::string> kGunNames = {"txtGunName", "txtName", "gunName", "winGunName"};
/// The duel's names of the two players (a guest's, or "ME") and their levels.
const std::set<std::string> kPlayerNames = {"txtPlayerNameOnHeader", "txtFriendNameOnHeader", "txtPlayerNameOnVs",
                                            "txtFriendNameOnVs",     "txtUserNameWin",        "txtFriendNameWin",
                                            "txtUserNameLose",       "txtFriendNameLose"};
const std::set<std::string> kLevelLabels = {"txtPlayerLevelOnHeader", "txtFriendLevelOnHeader", "txtPlayerLevelOnVs",
                                            "txtFriendLevelOnVs", "txtLevelGameOver"};

struct PlacedText {
  std::string panel;
  std::string path;
  const Text* text = nullptr;
  std::string key;                        ///< its Localize key, or empty
  std::vector<const GameObject*> hidden;  ///< inactive objects from the panel down to it
  std::vector<std::string> route;         ///< object names from the panel down to it
};

void Collect(const GameObject& object, const std::string& panel, PlacedText trail, std::vector<PlacedText>& found) {
  trail.path += "/" + object.name();
  trail.route.push_back(object.name());
  if (!object.activeSelf() && trail.route.size() > 1) trail.hidden.push_back(&object);
  if (const Text* text = object.GetComponent<Text>()) {
    PlacedText placed = trail;
    placed.text = text;
    if (const Localize* localize = object.GetComponent<Localize>()) placed.key = localize->key;
    found.push_back(std::move(placed));
  }
  for (const Transform* child : object.transform().children()) Collect(child->gameObject(), panel, trail, found);
}

std::string WithNumbers(std::string term) {
  for (const char* slot : {"{0}", "{1}", "{2}"}) {
    for (std::size_t at; (at = term.find(slot)) != std::string::npos;) term.replace(at, 3, "999");
  }
  return term;
}

constexpr const char* kLeaderboard = "Overlay:LeaderboardScreen";
constexpr const char* kPausedNotice = "Overlay:PausedNotice";

/// The leaderboard screen is built by code: what it puts in its texts.
std::vector<std::string> LeaderboardContents(const std::string& name, const LanguageTable& language) {
  if (name == "txtTitle") {
    return {language.Translate("LEADERBOARD_BEST_SCORE"), language.Translate("LEADERBOARD_TOP_LEVEL"),
            language.Translate("LEADERBOARD_TOP_DUEL")};
  }
  if (name == "txtEmpty") return {language.Translate("LEADERBOARD_EMPTY")};
  if (name == "txtName") return {language.Translate("GUEST") + "99999", "Player"};
  if (name == "txtScore") return {"9999999"};
  if (name == "txtRank") return {"10"};
  return {};
}

/// What the text shows: its term in the language, or the contents the game puts in it.
std::vector<std::string> ContentsOf(const PlacedText& placed, const LanguageTable& language) {
  const std::string& name = placed.route.back();
  if (placed.panel.starts_with(kLeaderboard)) return LeaderboardContents(name, language);
  if (placed.panel == kPausedNotice) return {language.Translate("PAUSED")};
  if (kCounters.contains(name)) return {"9999999"};
  if (kBossNames.contains(name)) {
    std::vector<std::string> names;
    for (int boss = 1; !BossName(boss).empty(); ++boss) names.push_back(BossName(boss));
    return names;
  }
  if (kGunNames.contains(name)) {
    std::vector<std::string> names;
    for (const auto& [id, gun] : GunCatalogue()) names.push_back(gun.name);
    return names;
  }
  if (kPlayerNames.contains(name)) return {language.Translate("GUEST") + "99999", language.Translate("ME")};
  if (kLevelLabels.contains(name)) return {language.Translate("LEVEL") + " 9999"};
  if (!placed.key.empty()) {
    if (const std::string* term = language.Find(placed.key)) return {WithNumbers(*term)};
  }
  if (placed.text->text.empty()) return {};
  return {placed.text->text};
}

Vector2 Intersection(const Rect& a, const Rect& b) {
  return {std::max(0.0f, std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x)),
          std::max(0.0f, std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y))};
}

bool Overlap(const Rect& a, const Rect& b) {
  constexpr float kTouch = 1;  // UI units: texts that merely touch do not overlap
  const Vector2 shared = Intersection(a, b);
  return shared.x > kTouch && shared.y > kTouch;
}

bool Within(const std::vector<const GameObject*>& small, const std::vector<const GameObject*>& large) {
  return std::all_of(small.begin(), small.end(),
                     [&](const GameObject* o) { return std::find(large.begin(), large.end(), o) != large.end(); });
}

/// Texts the game can show at the same time. Not so: texts in hidden parts that exclude each
/// other (a win of 150 coins or of 225); a text in a hidden part with a look of its own (a
/// button, a panel drawn over the rest), which comes in its own turn; and texts whose boxes
/// take the same place, which the game shows by turns (the price, "USE" or "EQUIPPED" of an
/// item; a shadow under its text).
bool ShownTogether(const PlacedText& a, const PlacedText& b) {
  if (!Within(a.hidden, b.hidden) && !Within(b.hidden, a.hidden)) return false;
  const PlacedText& deeper = a.hidden.size() > b.hidden.size() ? a : b;
  const PlacedText& other = &deeper == &a ? b : a;
  for (const GameObject* hidden : deeper.hidden) {
    const bool extra = std::find(other.hidden.begin(), other.hidden.end(), hidden) == other.hidden.end();
    if (extra && hidden->GetComponent<Image>()) return false;
  }
  const Rect boxA = a.text->rectTransform()->canvasRect(), boxB = b.text->rectTransform()->canvasRect();
  const Vector2 shared = Intersection(boxA, boxB);
  const float smaller = std::min(boxA.width() * boxA.height(), boxB.width() * boxB.height());
  return shared.x * shared.y <= 0.5f * smaller;
}

/// The pill, badge or button a text sits on: its parent's image, when that holds this one
/// text and is about its size (not a card with a title and lines). On the canvas; none for
/// a turned one (the wheel's sectors), whose bounds say little.
struct Backing {
  const GameObject* holder;
  Rect rect;
};
std::optional<Backing> BackingOf(const Text& text) {
  constexpr float kLargestShare = 3;  // a backing at most this many times the text's box
  const Transform* parent = text.transform().parent();
  const GameObject* holder = parent ? &parent->gameObject() : nullptr;
  const Image* image = holder ? holder->GetComponent<Image>() : nullptr;
  if (!image || !image->enabled() || image->color.a <= 0) return std::nullopt;
  const auto texts = std::count_if(parent->children().begin(), parent->children().end(),
                                   [](const Transform* child) { return child->gameObject().GetComponent<Text>(); });
  const RectTransform* place = holder->GetComponent<RectTransform>();
  const Affine2D map = place->localToCanvas();
  if (texts != 1 || map.b != 0 || map.c != 0) return std::nullopt;
  const Rect rect = place->canvasRect();
  const Rect own = text.rectTransform()->canvasRect();
  if (rect.width() * rect.height() > kLargestShare * own.width() * own.height()) return std::nullopt;
  return Backing{holder, rect};
}

class TextFit : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new ScratchDir;
    engine_ = CreateGameEngine(3, ResolveGamePaths(scratch_->path(), {})).release();
    engine_->SetScreenSize(kReferenceCanvas);
    engine_->RunFrames(150);  // the loading scene, then the home screen
    GameObject* canvas = engine_->Find("MainCanvas");
    ASSERT_NE(canvas, nullptr);
    CollectScene(*canvas, "Scenes/Home");
    // Each panel as the game builds it, under a hidden holder so none of its parts starts.
    for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(TARVOLO_ASSET_DIR) / "Panels")) {
      const std::string panel = "Panels/" + file.path().stem().string();
      GameObject* holder = engine_->CreateObject("Holder", &canvas->transform());
      auto* place = holder->AddComponent<RectTransform>();
      place->anchorMin = {0, 0};
      place->anchorMax = {1, 1};
      place->sizeDelta = {0, 0};
      holder->SetActive(false);
      GameObject* built = engine_->Instantiate(panel, &holder->transform());
      ASSERT_NE(built, nullptr) << panel;
      Collect(*built, panel, {panel, "", nullptr, "", {}, {}}, texts_);
    }
    CollectDuelScene();
    PausedNotice().Show(*engine_);  // its objects stay in the scene
    GameObject* paused = engine_->Find("PausedNotice");
    ASSERT_NE(paused, nullptr);
    Collect(*paused, kPausedNotice, {kPausedNotice, "", nullptr, "", {}, {}}, texts_);
    // The leaderboard with a full board, and empty.
    std::vector<BoardScore> scores(kLeaderboardRows, BoardScore{"Player", 9999999});
    for (const auto& board : {scores, std::vector<BoardScore>{}}) {
      LeaderboardScreen* screen = LeaderboardScreen::Open(*engine_, "LEADERBOARD", board, "Player");
      ASSERT_NE(screen, nullptr);
      const std::string panel = std::string(kLeaderboard) + (board.empty() ? " (empty)" : "");
      Collect(screen->gameObject(), panel, {panel, "", nullptr, "", {}, {}}, texts_);
    }
  }
  static void CollectScene(const GameObject& canvas, const std::string& scene) {
    // Each part of a scene's canvas is a panel of its own.
    for (const Transform* part : canvas.transform().children()) {
      const std::string panel = scene + ":" + part->gameObject().name();
      Collect(part->gameObject(), panel, {panel, "", nullptr, "", {}, {}}, texts_);
    }
  }

  /// The duel's scene as it opens, in an engine of its own (the home scene's texts live on in the first).
  static void CollectDuelScene() {
    duelEngine_ = CreateGameEngine(4, ResolveGamePaths(scratch_->path() / "duel", {})).release();
    duelEngine_->SetScreenSize(kReferenceCanvas);
    duelEngine_->RunFrames(150);
    duelEngine_->LoadScene(kDuelSceneIndex);
    duelEngine_->RunFrames(1);
    GameObject* canvas = duelEngine_->Find("MainCanvas");
    ASSERT_NE(canvas, nullptr) << "the duel's canvas";
    ASSERT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 1);
    CollectScene(*canvas, "Scenes/Duel");
  }

  static void TearDownTestSuite() {
    delete duelEngine_;
    delete engine_;
    delete scratch_;
    texts_.clear();
  }

  static inline ScratchDir* scratch_ = nullptr;
  static inline Engine* engine_ = nullptr;
  static inline Engine* duelEngine_ = nullptr;
  static inline std::vector<PlacedText> texts_;
};

TEST_P(TextFit, EveryTextFitsItsBoxAndNoneOverlapsAnother) {
  ASSERT_NE(engine_, nullptr);
  ASSERT_GT(texts_.size(), 100u) << "the layouts' texts are found";
  ASSERT_TRUE(std::any_of(texts_.begin(), texts_.end(), [](const PlacedText& t) { return t.panel.starts_with("Scenes/Duel"); }))
      << "the duel's texts are found";
  ASSERT_FLOAT_EQ(engine_->FindObjectOfType<Canvas>()->scaleFactor(), 1) << "measured on the reference canvas";
  LanguageTable language;
  language.Load(*engine_, LanguageResourcePath(GetParam()));
  ASSERT_GT(language.size(), 100u);
  FontLibrary fonts(TARVOLO_ASSET_DIR);

  std::ostringstream problems;
  struct Shown {
    const PlacedText* placed;
    std::string content;
    Rect bounds;   ///< the text's own extent
    Rect backing;  ///< with the pill or button it sits on
    const GameObject* holder;  ///< the pill or button, or null
  };
  std::vector<Shown> shown;
  for (const PlacedText& placed : texts_) {
    const FontFace* face = fonts.Face(placed.text->font, placed.text->bold);
    ASSERT_NE(face, nullptr) << placed.path;
    const RectTransform* place = placed.text->rectTransform();
    ASSERT_NE(place, nullptr) << placed.path;
    for (const std::string& content : ContentsOf(placed, language)) {
      const TextLayout layout = LayOutText(*face, content, place->rect(), FitOf(*placed.text));
      if (layout.cut) {
        problems << placed.panel << placed.path << ": \"" << content << "\" does not fit its " << place->rect().width()
                 << " x " << place->rect().height() << " box even at size " << layout.fontSize << "\n";
      }
      const Rect ink = BoundsOf(MapCorners(place->localToCanvas(), layout.bounds));
      const std::optional<Backing> backing = BackingOf(*placed.text);
      shown.push_back({&placed, content, ink, backing ? backing->rect : ink, backing ? backing->holder : nullptr});
    }
  }
  for (std::size_t i = 0; i < shown.size(); ++i) {
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      const Shown &a = shown[i], &b = shown[j];
      if (a.placed == b.placed || a.placed->panel != b.placed->panel || !ShownTogether(*a.placed, *b.placed)) continue;
      // Two texts on one button are measured by their own extents alone.
      const bool sameBacking = a.holder && a.holder == b.holder;
      if (sameBacking ? Overlap(a.bounds, b.bounds) : Overlap(a.bounds, b.backing) || Overlap(a.backing, b.bounds)) {
        problems << a.placed->panel << ": \"" << a.content << "\" (" << a.placed->path << ") overlaps \"" << b.content
                 << "\" (" << b.placed->path << ")\n";
      }
    }
  }
  const std::string found = problems.str();
  EXPECT_EQ(found.substr(0, 20000), "") << "in " << LanguageResourcePath(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFit, ::testing::Values(1, 2, 3, 4), [](const auto& info) {
  return std::string(kLangIndex[static_cast<std::size_t>(info.param)]);
});

}  // namespace
}  // namespace tarvolo
