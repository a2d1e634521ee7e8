// UI texts rendered with SDL2_ttf into GL textures, white on clear so the draw tints them with
// the text's colour. A texture is kept per content, font, pixel size, wrap width and
// alignment, and dropped once no frame has drawn it for a few seconds (a ticking timer
// makes a new one every second).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "app/desktop/gl_api.h"
#include "engine/ui/text.h"

typedef struct _TTF_Font TTF_Font;

namespace tarvolo {

struct TextTexture {
  GLuint texture = 0;
  int width = 0;   ///< pixels
  int height = 0;  ///< pixels; the first row is the top of the text
};

class TextCache {
 public:
  /// Fonts are looked up under `assetRoot` ("Fonts/DejaVuSans" -> <root>/Fonts/DejaVuSans.ttf).
  explicit TextCache(std::string assetRoot);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// The texture for `text` at `pixelSize`, wrapped at `wrapWidth` pixels (0: only at line
  /// breaks); nullptr when its font cannot be loaded or the text renders as nothing.
  const TextTexture* Get(const Text& text, int pixelSize, int wrapWidth);
  /// Ends a frame: forgets the textures no recent frame has used.
  void EndFrame();

 private:
  using KeyView = std::tuple<std::string_view, std::string_view, bool, int, int, int>;
  struct Key {
    std::string content, font;
    bool bold;
    int pixelSize, wrapWidth, alignment;
    KeyView view() const { return {content, font, bold, pixelSize, wrapWidth, alignment}; }
  };
  struct KeyLess {
    using is_transparent = void;
    bool operator()(const Key& a, const Key& b) const { return a.view() < b.view(); }
    bool operator()(const Key& a, const KeyView& b) const { return a.view() < b; }
    bool operator()(const KeyView& a, const Key& b) const { return a < b.view(); }
  };
  struct Entry {
    TextTexture texture;
    long lastUsedFrame = 0;
  };
  struct Font {
    TTF_Font* font = nullptr;
    bool synthesisedBold = false;  // no bold file: the regular face with a bold style
  };

  Font* FontFor(const std::string& resource, bool bold);
  TextTexture Render(const Text& text, int pixelSize, int wrapWidth);

  std::string assetRoot_;
  bool ttfReady_ = false;
  std::map<std::pair<std::string, bool>, Font> fonts_;
  std::map<Key, Entry, KeyLess> entries_;
  long frame_ = 0;
};

}  // namespace tarvolo
