/*
 * Builds the leaderboard panel in code on its own overlay canvas. Open creates the canvas,
 * attaches the screen to its root and runs Build once, which lays out the backdrop, card, title,
 * rows and close button from the scores passed in. Nothing refreshes afterwards; showing new
 * scores takes a new screen.
 */
#include "services/leaderboard_screen.h"

#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "profile/game_master.h"
#include "services/overlay_ui.h"

namespace tarvolo {

namespace {

constexpr float kBackdropAlpha = 0.8f;
constexpr float kLocalRowAlpha = 0.35f;
constexpr Color kScoreColor{1.0f, 0.85f, 0.35f, 1};
constexpr Vector2 kCardSize{660, 1040};
constexpr float kTitleY = 450;
constexpr float kFirstRowY = 340;
// Rows are 68 high, so this step leaves a gap of 8 between them.
constexpr float kRowStep = 76;
constexpr Vector2 kRowSize{600, 68};

}  // namespace

const MethodTable& LeaderboardScreen::Methods() {
  static const MethodTable table = MethodTable().Add("OnClickClose", &LeaderboardScreen::OnClickClose);
  return table;
}

LeaderboardScreen* LeaderboardScreen::Open(Engine& engine, std::string title, const std::vector<BoardScore>& scores,
                                           std::string_view localPlayer) {
  auto* screen = CreateOverlayCanvas(engine, "LeaderboardScreen")->AddComponent<LeaderboardScreen>();
  screen->Build(std::move(title), scores, localPlayer);
  return screen;
}

void LeaderboardScreen::Build(std::string title, const std::vector<BoardScore>& scores, std::string_view localPlayer) {
  Engine& engine = this->engine();
  GameObject* card = AddBackdropAndCard(engine, transform(), kBackdropAlpha, kCardSize);
  AddLabel(engine, "txtTitle", card->transform(), Placement::Centered({600, 80}, {0, kTitleY}), std::move(title), 44)
      ->bold = true;
  if (scores.empty()) {
    // Takes the place of the rows: with no scores the loop below does nothing.
    AddLabel(engine, "txtEmpty", card->transform(), Placement::Centered({600, 80}),
             GameMaster::TranslateLanguage("LEADERBOARD_EMPTY"), 32);
  }
  for (std::size_t index = 0; index < scores.size(); ++index) {
    const int row = static_cast<int>(index) + 1;
    // A rank of 0 falls back to the place in the list, so the third entry shows 3. The position on
    // the card follows the list even when the ranks skip or repeat.
    AddRow(card->transform(), row, scores[index].rank > 0 ? scores[index].rank : row, scores[index],
           scores[index].player == localPlayer);
  }
  // The button holds a handle rather than `this`, and the handle is checked at the click, so a
  // screen that is gone is not called.
  AddCloseButton(engine, card->transform(), [self = Handle<LeaderboardScreen>(this)] {
    if (LeaderboardScreen* screen = self.Get()) screen->OnClickClose();
  });
}

void LeaderboardScreen::AddRow(Transform& card, int rowNumber, int rank, const BoardScore& entry, bool isLocalPlayer) {
  Engine& engine = this->engine();
  // Row 1 sits at 340, row 2 at 264 and row 10 at 340 - 9 * 76 = -344.
  const float y = kFirstRowY - static_cast<float>(rowNumber - 1) * kRowStep;
  GameObject* row = AddElement(engine, "Row" + std::to_string(rowNumber), card, Placement::Centered(kRowSize, {0, y}));
  if (isLocalPlayer) {
    Color highlight = kOverlayAccentColor;
    highlight.a = kLocalRowAlpha;
    AddImage(*row, highlight, "UI/RowHighlight")->raycastTarget = false;
  }
  Transform& cells = row->transform();
  AddLabel(engine, "txtRank", cells, {{0, 0}, {0, 1}, {80, 0}, {10, 0}, {0, 0.5f}}, std::to_string(rank), 30)
      ->alignment = TextAlignment::MiddleLeft;
  // The name stretches with the row: 600 - 290 = 310 wide from x = 90, ending at 400. The rank
  // takes 10 to 90 and the score 400 to 590, so changing one column's width means moving its
  // neighbour.
  Text* name = AddLabel(engine, "txtName", cells, {{0, 0}, {1, 1}, {-290, 0}, {90, 0}, {0, 0.5f}}, entry.player, 30);
  name->alignment = TextAlignment::MiddleLeft;
  name->wrap = false;
  AddLabel(engine, "txtScore", cells, {{1, 0}, {1, 1}, {190, 0}, {-10, 0}, {1, 0.5f}}, std::to_string(entry.score), 30,
           kScoreColor)
      ->alignment = TextAlignment::MiddleRight;
}

// The component sits on the canvas root, so this destroys the root and not just the card.
void LeaderboardScreen::OnClickClose() { engine().Destroy(&gameObject()); }

}  // namespace tarvolo
