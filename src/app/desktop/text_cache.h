// What the UI pass needs to draw texts: the game's fonts, each text's layout in screen pixels
// (kept per content, font, size and box, and dropped once no frame has drawn it for a few
// seconds, as a ticking timer makes a new one every second), and the glyph atlas as one
// single-channel GL texture that each frame's new glyphs are uploaded to.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "app/desktop/gl_api.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"

namespace tarvolo {

class TextCache {
 public:
  explicit TextCache(std::string assetRoot);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// The face `text` is drawn with, or nullptr when its font cannot be loaded.
  const FontFace* FaceOf(const Text& text);
  /// The layout of `text` in a box of `boxPixels` with its bottom left corner at the origin,
  /// its font sizes turned into whole pixels at `pixelsPerUnit`; nullptr without a face.
  const TextLayout* Layout(const Text& text, Vector2 boxPixels, float pixelsPerUnit);

  GlyphAtlas& atlas() { return atlas_; }
  /// The atlas texture with every glyph found so far uploaded.
  GLuint AtlasTexture();
  /// Ends a frame: forgets the layouts no recent frame has used.
  void EndFrame();
  /// The first of the game's font files that could not be read, if any.
  const std::optional<std::filesystem::path>& unreadableFont() const { return fonts_.unreadable(); }

 private:
  using KeyView = std::tuple<std::string_view, std::string_view, bool, int, int, int, int, bool, int>;
  struct Key {
    std::string content, font;
    bool bold;
    int boxWidth, boxHeight, fontSize, minFontSize;
    bool wrap;
    int alignment;
    KeyView view() const {
      return {content, font, bold, boxWidth, boxHeight, fontSize, minFontSize, wrap, alignment};
    }
  };
  struct KeyLess {
    using is_transparent = void;
    bool operator()(const Key& a, const Key& b) const { return a.view() < b.view(); }
    bool operator()(const Key& a, const KeyView& b) const { return a.view() < b; }
    bool operator()(const KeyView& a, const Key& b) const { return a < b.view(); }
  };
  struct Entry {
    TextLayout layout;
    long lastUsedFrame = 0;
  };

  FontLibrary fonts_;
  GlyphAtlas atlas_;
  GLuint texture_ = 0;
  std::map<Key, Entry, KeyLess> layouts_;
  long frame_ = 0;
};

}  // namespace tarvolo
