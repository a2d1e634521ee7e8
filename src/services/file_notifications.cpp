#include "services/file_notifications.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/file_quarantine.h"
#include "services/atomic_file.h"
#include "services/kept_json.h"

extern char** environ;

namespace tarvolo {

namespace {

nlohmann::json ToJson(const FileNotifications::Pending& pending) {
  const LocalNotification& notification = pending.notification;
  const Color& tint = notification.smallIconColor;
  return {{"title", notification.title},
          {"text", notification.text},
          {"fire_at", pending.fireAt},
          {"small_icon", notification.smallIcon},
          {"small_icon_color", {tint.r, tint.g, tint.b, tint.a}},
          {"large_icon_is_app_icon", notification.largeIconIsAppIcon}};
}

// Nullopt for an entry that is not one the game writes: a field of another kind, or no time.
std::optional<FileNotifications::Pending> FromJson(const nlohmann::json& entry) {
  if (!entry.is_object() || !entry.contains("fire_at")) return std::nullopt;
  FileNotifications::Pending pending;
  LocalNotification& notification = pending.notification;
  if (!ReadField(entry, "fire_at", pending.fireAt) || !ReadField(entry, "title", notification.title) ||
      !ReadField(entry, "text", notification.text) || !ReadField(entry, "small_icon", notification.smallIcon) ||
      !ReadField(entry, "large_icon_is_app_icon", notification.largeIconIsAppIcon)) {
    return std::nullopt;
  }
  if (auto tint = entry.find("small_icon_color"); tint != entry.end()) {
    if (!tint->is_array() || tint->size() != 4 ||
        !std::all_of(tint->begin(), tint->end(), [](auto& c) { return c.is_number(); })) {
      return std::nullopt;
    }
    const nlohmann::json& rgba = *tint;
    notification.smallIconColor =
        Color(rgba[0].get<float>(), rgba[1].get<float>(), rgba[2].get<float>(), rgba[3].get<float>());
  }
  return pending;
}

bool SoonerFirst(const FileNotifications::Pending& a, const FileNotifications::Pending& b) { return a.fireAt < b.fireAt; }

}  // namespace

FileNotifications::FileNotifications(Engine& engine, std::filesystem::path file, ShowNotification show)
    : engine_(engine), file_(std::move(file)), show_(std::move(show)) {
  Load();
}

void FileNotifications::Schedule(const LocalNotification& notification) {
  const auto delay = static_cast<std::int64_t>(std::llround(std::max(0.0, notification.delaySeconds)));
  Pending pending{notification, engine_.clock().NowSeconds() + delay};
  pending_.insert(std::upper_bound(pending_.begin(), pending_.end(), pending, SoonerFirst), std::move(pending));
  Save();
}

void FileNotifications::CancelAll() {
  pending_.clear();
  Save();
}

void FileNotifications::DeliverDue(std::int64_t nowSeconds) {
  if (pending_.empty() || pending_.front().fireAt > nowSeconds) return;
  auto firstLater = std::find_if(pending_.begin(), pending_.end(),
                                 [nowSeconds](const Pending& pending) { return pending.fireAt > nowSeconds; });
  for (auto due = pending_.begin(); due != firstLater; ++due) {
    if (!show_ || !show_(due->notification)) spdlog::info("reminder due: {}: {}", due->notification.title, due->notification.text);
  }
  pending_.erase(pending_.begin(), firstLater);
  Save();
}

// Reminders whose time passed while the game was closed would only pop up at the start. A
// file with anything the game does not write is set aside whole: reminders are cheap to lose,
// a start that fails on them is not.
void FileNotifications::Load() {
  const std::optional<nlohmann::json> document = ReadKeptJson(file_);
  if (!document) return;
  const auto entries = document->is_object() ? document->find("notifications") : document->end();
  if (!document->is_object() || entries == document->end() || !entries->is_array()) {
    MoveAside(file_, "holds no list of notifications");
    return;
  }
  std::vector<Pending> read;
  for (const nlohmann::json& entry : *entries) {
    std::optional<Pending> pending = FromJson(entry);
    if (!pending) {
      MoveAside(file_, "holds a notification with a field of the wrong kind");
      return;
    }
    read.push_back(std::move(*pending));
  }
  const std::int64_t now = engine_.clock().NowSeconds();
  for (Pending& pending : read) {
    if (pending.fireAt > now) pending_.push_back(std::move(pending));
  }
  std::stable_sort(pending_.begin(), pending_.end(), SoonerFirst);
}

void FileNotifications::Save() const {
  nlohmann::json entries = nlohmann::json::array();
  for (const Pending& pending : pending_) entries.push_back(ToJson(pending));
  // A text that is not valid UTF-8 (a damaged language file) is written with U+FFFD instead.
  const nlohmann::json document{{"notifications", entries}};
  WriteFileAtomically(file_, document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

bool ShowOnDesktop(const LocalNotification& notification) {
  static bool missing = false;
  static std::vector<pid_t> shown;  // children to reap; the main thread alone shows notifications
  std::erase_if(shown, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
  if (missing) return false;
  // The texts are arguments of their own after "--", so no text can become an option.
  std::string program = "notify-send", appName = "--app-name=Tarvolo", endOfOptions = "--";
  std::string title = notification.title, text = notification.text;
  char* argv[] = {program.data(), appName.data(), endOfOptions.data(), title.data(), text.data(), nullptr};
  pid_t child = 0;
  const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    missing = true;
    spdlog::info("no desktop notification service (notify-send): reminders are only logged");
    return false;
  }
  shown.push_back(child);
  return true;
}

}  // namespace tarvolo
