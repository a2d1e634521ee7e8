#include "app/desktop/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>

namespace tarvolo {

namespace {

constexpr long kKeepFrames = 180;  // three seconds at 60 frames per second
constexpr long kEvictEveryFrames = 60;
constexpr int kLargestPixelSize = 400;

int WrappedAlignOf(TextAlignment alignment) {
  switch (static_cast<int>(alignment) % 3) {
    case 0: return TTF_WRAPPED_ALIGN_LEFT;
    case 1: return TTF_WRAPPED_ALIGN_CENTER;
    default: return TTF_WRAPPED_ALIGN_RIGHT;
  }
}

}  // namespace

TextCache::TextCache(std::string assetRoot) : assetRoot_(std::move(assetRoot)) {
  ttfReady_ = TTF_WasInit() > 0 || TTF_Init() == 0;
  if (!ttfReady_) spdlog::error("SDL_ttf does not start, texts stay hidden: {}", TTF_GetError());
}

TextCache::~TextCache() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture.texture);
  for (auto& [key, font] : fonts_) {
    if (font.font) TTF_CloseFont(font.font);
  }
}

TextCache::Font* TextCache::FontFor(const std::string& resource, bool bold) {
  auto found = fonts_.find({resource, bold});
  if (found != fonts_.end()) return found->second.font ? &found->second : nullptr;
  Font& font = fonts_[{resource, bold}];
  const std::filesystem::path regular = std::filesystem::path(assetRoot_) / (resource + ".ttf");
  const std::filesystem::path heavy = std::filesystem::path(assetRoot_) / (resource + "-Bold.ttf");
  const bool haveBoldFile = bold && std::filesystem::exists(heavy);
  const std::filesystem::path file = haveBoldFile ? heavy : regular;
  font.font = TTF_OpenFont(file.string().c_str(), 32);
  font.synthesisedBold = bold && !haveBoldFile;
  if (!font.font) {
    spdlog::error("the font {} does not load, its texts stay hidden: {}", file.string(), TTF_GetError());
    return nullptr;
  }
  if (font.synthesisedBold) TTF_SetFontStyle(font.font, TTF_STYLE_BOLD);
  return &font;
}

TextTexture TextCache::Render(const Text& text, int pixelSize, int wrapWidth) {
  Font* font = FontFor(text.font, text.bold);
  if (!font) return {};
  TTF_SetFontSize(font->font, pixelSize);
  TTF_SetFontWrappedAlign(font->font, WrappedAlignOf(text.alignment));
  SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font->font, text.text.c_str(), SDL_Color{255, 255, 255, 255},
                                                         static_cast<Uint32>(wrapWidth));
  if (!rendered) return {};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return {};

  TextTexture texture{0, rgba->w, rgba->h};
  glGenTextures(1, &texture.texture);
  glBindTexture(GL_TEXTURE_2D, texture.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  SDL_FreeSurface(rgba);
  return texture;
}

const TextTexture* TextCache::Get(const Text& text, int pixelSize, int wrapWidth) {
  if (!ttfReady_ || text.text.empty()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, kLargestPixelSize);
  const int alignment = static_cast<int>(text.alignment);
  const KeyView key{text.text, text.font, text.bold, pixelSize, wrapWidth, alignment};
  auto found = entries_.find(key);
  if (found == entries_.end()) {
    Entry entry{Render(text, pixelSize, wrapWidth), frame_};
    found = entries_.emplace(Key{text.text, text.font, text.bold, pixelSize, wrapWidth, alignment}, entry).first;
  }
  found->second.lastUsedFrame = frame_;
  return found->second.texture.texture ? &found->second.texture : nullptr;
}

void TextCache::EndFrame() {
  ++frame_;
  if (frame_ % kEvictEveryFrames != 0) return;
  std::erase_if(entries_, [this](auto& item) {
    if (frame_ - item.second.lastUsedFrame <= kKeepFrames) return false;
    glDeleteTextures(1, &item.second.texture.texture);
    return true;
  });
}

}  // namespace tarvolo
