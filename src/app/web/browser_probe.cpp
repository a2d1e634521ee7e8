// What the page's tests may ask of the running game, from the page's script:
//   Module.ccall("tarvolo_probe", "string", ["string"], ["MainCanvas/PanelMain/BtnStart"])
// answers with the scene, the frame, the bot's undrawn steps and their time, the profile's
// coins and level (once it is loaded), the level's state, and where the
// object at that path is on the canvas (drawing-buffer pixels from the bottom left), if it
// is shown.
#include "app/web/browser_probe.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <string>

#include "app/duel_autoplay.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/ui/rect_transform.h"
#include "level/game_controller.h"
#include "profile/game_master.h"

namespace tarvolo {
namespace {

Engine* probedEngine = nullptr;
const DuelAutoplayBot* probedDuelBot = nullptr;
double undrawnMilliseconds = 0;
long undrawnSteps = 0;

nlohmann::json Probe(Engine& engine, const char* path) {
  const Scene* scene = engine.activeScene();
  nlohmann::json answer = {
      {"scene", scene ? scene->buildIndex() : -1},
      {"width", engine.screenSize().x},
      {"height", engine.screenSize().y},
      {"frame", engine.time().frameCount},
      {"game_seconds", engine.time().time},
      {"undrawn_steps", undrawnSteps},
      {"undrawn_milliseconds", undrawnMilliseconds},
  };
  if (GameMaster::staticScript()) {  // the profile is loaded
    answer["coins"] = GameMaster::UserCoin();
    answer["level"] = GameMaster::UserLevel();
  }
  if (const GameController* level = GameController::Of(engine)) answer["game_state"] = level->gameState;
  if (probedDuelBot) {
    answer["duel_result"] = probedDuelBot->result();
    answer["duel_stop"] = probedDuelBot->stopReason();
  }
  const GameObject* object = path && *path ? engine.Find(path) : nullptr;
  const RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
  if (rect && object->activeInHierarchy()) {
    const Vector2 centre = rect->screenRect().center();
    answer["x"] = centre.x;
    answer["y"] = centre.y;
  }
  return answer;
}

}  // namespace

void SetProbedEngine(Engine* engine) { probedEngine = engine; }
void SetProbedDuelBot(const DuelAutoplayBot* bot) { probedDuelBot = bot; }

void NoteUndrawnSteps(long steps, double milliseconds) {
  undrawnMilliseconds += milliseconds;
  undrawnSteps += steps;
}

}  // namespace tarvolo

extern "C" EMSCRIPTEN_KEEPALIVE const char* tarvolo_probe(const char* path) {
  static std::string answer;  // the page copies it before the next call
  answer = tarvolo::probedEngine ? tarvolo::Probe(*tarvolo::probedEngine, path).dump() : "{}";
  return answer.c_str();
}
