#include "services/file_notifications.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/text_resources.h"
#include "services/atomic_file.h"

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

std::optional<FileNotifications::Pending> FromJson(const nlohmann::json& entry) {
  if (!entry.is_object() || !entry.value("fire_at", nlohmann::json()).is_number_integer()) return std::nullopt;
  FileNotifications::Pending pending;
  pending.fireAt = entry["fire_at"].get<std::int64_t>();
  LocalNotification& notification = pending.notification;
  notification.title = entry.value("title", "");
  notification.text = entry.value("text", "");
  notification.smallIcon = entry.value("small_icon", notification.smallIcon);
  notification.largeIconIsAppIcon = entry.value("large_icon_is_app_icon", true);
  const nlohmann::json tint = entry.value("small_icon_color", nlohmann::json());
  if (tint.is_array() && tint.size() == 4 && std::all_of(tint.begin(), tint.end(), [](auto& c) { return c.is_number(); })) {
    notification.smallIconColor = Color(tint[0].get<float>(), tint[1].get<float>(), tint[2].get<float>(), tint[3].get<float>());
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

// Reminders whose time passed while the game was closed would only pop up at the start.
void FileNotifications::Load() {
  std::optional<std::string> text = ReadTextFile(file_);
  if (!text) return;
  nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
  const nlohmann::json entries = document.is_object() ? document.value("notifications", nlohmann::json()) : nlohmann::json();
  if (!entries.is_array()) {
    spdlog::warn("{} holds no list of notifications: it starts empty", file_.string());
    return;
  }
  const std::int64_t now = engine_.clock().NowSeconds();
  for (const nlohmann::json& entry : entries) {
    std::optional<Pending> pending = FromJson(entry);
    if (pending && pending->fireAt > now) pending_.push_back(std::move(*pending));
  }
  std::stable_sort(pending_.begin(), pending_.end(), SoonerFirst);
}

void FileNotifications::Save() const {
  nlohmann::json entries = nlohmann::json::array();
  for (const Pending& pending : pending_) entries.push_back(ToJson(pending));
  WriteFileAtomically(file_, nlohmann::json{{"notifications", entries}}.dump(2) + "\n");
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
