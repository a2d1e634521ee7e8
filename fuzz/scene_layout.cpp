// A scene layout as the game loads a scene: the scene is built, or nothing is and the error
// names the file.
#include <cstddef>
#include <cstdint>

#include "asset_mirror.h"
#include "duel/duel_components.h"
#include "engine/engine.h"
#include "engine/template/template_library.h"
#include "fuzz_support.h"
#include "home/home_components.h"

using namespace tarvolo;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  RegisterGameComponentTypes();
  RegisterDuelComponents();
  fuzz::MirroredAssetRoot();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteBytes(fuzz::MirroredAssetRoot() / "Fuzz" / "Scene.json", {data, size});
  Engine engine;
  engine.SetAssetRoot(fuzz::MirroredAssetRoot().string());
  std::shared_ptr<TemplateLibrary> library = InstallTemplateLoader(engine);
  const std::size_t before = engine.liveObjectCount();
  if (!library->BuildLayout(engine, "Fuzz/Scene")) {
    fuzz::Require(library->lastError().find("Fuzz/Scene.json") != std::string::npos,
                  "a layout that does not build names its file");
    fuzz::Require(engine.liveObjectCount() == before, "a layout that does not build builds nothing");
  }
  return 0;
}
