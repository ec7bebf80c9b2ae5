#pragma once
// ShellNeighbours: the few operations the start-up scenes call on subsystems that are
// not built yet (the engine maker's online services, avatars, field items, voice
// chat, fortress units, screen projectors, web views, notifications, the room
// channel's server clock). Each is a small interface; the registered service answers,
// else a stand-in that only logs what it was asked. A real subsystem (or a test fake)
// takes over by registering under the interface:
//
//   hv::ServiceLocator::Add<hv::IWebViewManager>(new MyWebViews());
//   co_await hv::IOnlineServices::Current().InitializeAsync();
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include <string>
#include <vector>

namespace hv {

// The engine maker's online services: initialisation and the anonymous sign-in.
class IOnlineServices : public virtual IServiceBase {
 public:
  virtual engine::Task<void> InitializeAsync() = 0;
  // Initialises, hooks the sign-in events and signs in anonymously.
  virtual engine::Task<void> SetupAsync() = 0;
  // Signs out and forgets the stored credentials.
  virtual void Reset() = 0;
  static IOnlineServices& Current();
};

// The avatar repository, its master data and the remote skin catalog's address.
class IAvatarRepository : public virtual IServiceBase {
 public:
  virtual void Init() = 0;
  // Errors of the collection's own load are logged, not raised.
  virtual engine::Task<void> SubscribeMasterDataByCollectionInfo(std::string collectionId,
                                                                 engine::CancellationToken ct) = 0;
  virtual void ForceUpdateAvatarInformation() = 0;
  virtual void InitializeMasterData() = 0;
  static IAvatarRepository& Current();
};

class IFieldItemRepository : public virtual IServiceBase {
 public:
  virtual void Init() = 0;
  static IFieldItemRepository& Current();
};

class IVoiceChat : public virtual IServiceBase {
 public:
  virtual void InitModel() = 0;
  virtual void InitAgora() = 0;
  static IVoiceChat& Current();
};

class IUnitRepository : public virtual IServiceBase {
 public:
  virtual void Init() = 0;
  static IUnitRepository& Current();
};

class IScreenProjectorManager : public virtual IServiceBase {
 public:
  virtual void Init() = 0;
  static IScreenProjectorManager& Current();
};

// The in-app browser.
class IWebViewManager : public virtual IServiceBase {
 public:
  virtual engine::Task<void> Initialize() = 0;
  // Opens `url` in the full-screen web dialog (0 x 0: the whole screen).
  virtual void OpenFullScreenWebView(std::string url, engine::CancellationToken ct, int width, int height) = 0;
  virtual void OpenConstantSizeWebView(std::string url, engine::CancellationToken ct) = 0;
  static IWebViewManager& Current();
};

// The app shell's notifications: local-notification settings and push messaging.
class IAppNotificationService : public virtual IServiceBase {
 public:
  virtual void Init() = 0;
  static IAppNotificationService& Current();
};

// Starts the server-clock measurement of the room channel.
class IServerClock : public virtual IServiceBase {
 public:
  virtual void Initialize() = 0;
  static IServerClock& Current();
};

// The deep-link login confirmation dialog: loads and shows it; ends once it is shown.
class ILoginConfirmDialog : public virtual IServiceBase {
 public:
  virtual engine::Task<void> ShowAsync() = 0;
  static ILoginConfirmDialog& Current();
};

// What the stand-ins were asked, in order ("VoiceChat.InitAgora", "WebView.Open <url>").
class ShellStandInLog {
 public:
  static std::vector<std::string>& Entries();
  static void Add(std::string entry);
  // Every address a web view was asked to open.
  static std::vector<std::string>& OpenedWebViews();
};

}  // namespace hv
