#pragma once
// VanduSettingsSetupService: sets the engine maker's online services up at start-up and
// keeps the app signed in to them anonymously. The voice provider signs in afresh
// before every join (ReSignIn) and takes the player id read after it as the local
// participant id. Reset (the app's logout) unhooks the log handlers and signs out.
//
//   auto setup = onlineServices->Setup();   // handed in as hv::AppService<hv::VanduSettingsSetupService>
//   co_await setup;
//
// A failed sign-in is logged and reaches the awaiting caller; nothing retries here.
// Also the app's IOnlineServices. Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Services/User/IOnlineServices.h"
#include "Core/UI/VoiceChat/IOnlineAuthentication.h"

#include "engine/Async/Task.h"
#include "engine/Reactive/Disposable.h"

namespace hv {

class VanduSettingsSetupService : public Service<VanduSettingsSetupService>, public IOnlineServices {
 public:
  using Dependencies = engine::Deps<AppService<IOnlineAuthentication>>;
  explicit VanduSettingsSetupService(IOnlineAuthentication* auth) : auth_(auth) {}

  engine::Task<void> Setup();
  engine::Task<void> ReSignIn();
  void Reset() override;

  engine::Task<void> InitializeAsync() override;
  engine::Task<void> SetupAsync() override { return Setup(); }

 private:
  IOnlineAuthentication* auth_;
  engine::CompositeDisposable handlers_;
};

}  // namespace hv
