// The page's window on the running game, for the browser tests: see browser_probe.cpp.
#pragma once

#include "engine/engine.h"

namespace tarvolo {

/// The game's engine that the page's probe reads (not Engine::Current(), which may be the
/// renderer's icon engine between frames).
void SetProbedEngine(Engine* engine);
class DuelAutoplayBot;
/// The page's duel bot, whose result the probe reports as "duel_result"; null without one.
void SetProbedDuelBot(const DuelAutoplayBot* bot);

/// These engine steps drew nothing (the bot's fast-forward) and took this long together: the
/// page's benchmark compares their mean with the desktop's headless frames.
void NoteUndrawnSteps(long steps, double milliseconds);

}  // namespace tarvolo
