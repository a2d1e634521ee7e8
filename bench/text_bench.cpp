// What the home screen's texts cost a frame at 450 x 800, as the renderer prepares them:
//   TextFrameCached  each text's layout from the cache and its glyphs from the atlas
//   TextFrameAnew    each text laid out and each glyph rasterised again (no cache)
// No GL is needed: the atlas is only uploaded when a frame is drawn.
#include <benchmark/benchmark.h>

#include <memory>

#include "../tests/support/scratch_dir.h"
#include "app/desktop/text_cache.h"
#include "app/desktop/ui_draw_list.h"
#include "app/game_setup.h"
#include "app/paths.h"
#include "bench_ratio.h"
#include "engine/engine.h"
#include "engine/text/font_face.h"

namespace tarvolo {
namespace {

struct HomeTexts {
  testing::ScratchDir folder;
  std::unique_ptr<Engine> engine;
  UiDrawList list;

  HomeTexts() {
    engine = CreateGameEngine(3, ResolveGamePaths(folder.path(), {}));
    engine->SetScreenSize({450, 800});
    engine->RunFrames(150);  // the loading scene, then the home screen
    BuildUiDrawList(*engine, list);
  }
};

void BM_TextFrameCached(benchmark::State& state) {
  HomeTexts home;
  TextCache texts(AssetRoot().string());
  long glyphs = 0;
  for (auto _ : state) {
    glyphs = 0;
    for (const UiQuad& quad : home.list.quads) {
      if (!quad.text) continue;
      const float scale = PixelsPerUnit(quad.localToScreen);
      const TextLayout* layout = texts.Layout(*quad.text, quad.localRect.size() * scale, scale);
      const FontFace* face = texts.FaceOf(*quad.text);
      if (!layout || !face) continue;
      for (const PlacedGlyph& glyph : layout->glyphs) {
        benchmark::DoNotOptimize(texts.atlas().Find(*face, glyph.character, static_cast<int>(layout->fontSize)));
        ++glyphs;
      }
    }
    texts.EndFrame();
  }
  state.counters["glyphs"] = static_cast<double>(glyphs);
}
BENCHMARK(BM_TextFrameCached)->Unit(benchmark::kMicrosecond);

void BM_TextFrameAnew(benchmark::State& state) {
  HomeTexts home;
  FontLibrary fonts(AssetRoot());
  for (auto _ : state) {
    for (const UiQuad& quad : home.list.quads) {
      if (!quad.text) continue;
      const FontFace* face = fonts.Face(quad.text->font, quad.text->bold);
      if (!face) continue;
      const float scale = PixelsPerUnit(quad.localToScreen);
      const Vector2 box = quad.localRect.size() * scale;
      const TextLayout layout = LayOutText(*face, quad.text->text, {{0, 0}, box}, FitOf(*quad.text, scale));
      for (const PlacedGlyph& glyph : layout.glyphs) {
        benchmark::DoNotOptimize(face->Rasterise(glyph.character, layout.fontSize).coverage.data());
      }
    }
  }
}
BENCHMARK(BM_TextFrameAnew)->Unit(benchmark::kMicrosecond);

const bool kTextRatio = bench::CompareToBaseline("home screen texts per frame, cached / laid out and rasterised anew",
                                                 "BM_TextFrameCached", "BM_TextFrameAnew");

}  // namespace
}  // namespace tarvolo
