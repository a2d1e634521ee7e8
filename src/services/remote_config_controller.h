// RemoteConfigController: the component on GameMaster's object that starts the remote
// configuration service a few seconds after start-up, gives it the defaults, fetches and
// activates remote values, and answers each tuning value, keeping the last answer in the
// profile so it is there (as last seen) before the service is ready, or when it never is.
//
// The service may complete its readiness check and its fetches on a worker thread. Those
// completions only post to this component's queue; everything they lead to (the defaults,
// isServiceInitialized, the fetch, the activation) happens on the main thread, in Update.
#pragma once

#include <memory>

#include "engine/component.h"
#include "services/main_thread_queue.h"
#include "services/remote_config_front.h"
#include "services/remote_config_service.h"

namespace tarvolo {

class RemoteConfigController : public Component, public RemoteConfigFront {
  TARVOLO_COMPONENT(RemoteConfigController)

 public:
  static constexpr float kInitializeDelaySeconds = 3.0f;
  static constexpr std::chrono::hours kCacheExpiration{3};

  void Update() override { completions_->RunPosted(); }

  /// Schedules CallInitializeService kInitializeDelaySeconds from now.
  void RunInitializeService() override;
  /// Asks the service to check its dependencies; InitializeService follows when they are there.
  void CallInitializeService();
  /// Gives the service its defaults and marks it initialised.
  void InitializeService();
  void FetchData() override;
  int GetInt(const RemoteIntValue& value) override;

  DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
  bool isServiceInitialized = false;

 private:
  RemoteConfigService& service() const;
  void OnDependenciesChecked(DependencyStatus status);
  void OnFetched(FetchOutcome outcome);

  // Shared with the service's completions, which may outlive this component.
  std::shared_ptr<MainThreadQueue> completions_ = std::make_shared<MainThreadQueue>();
};

}  // namespace tarvolo
