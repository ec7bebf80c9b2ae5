#include "App/Startup/ShellNeighbours.h"

#include "engine/Core/Debug.h"

namespace hv {

namespace {

template <class I, class StandIn>
I& CurrentOr() {
  if (auto* service = ServiceLocator::Get<I>()) return *service;
  auto* standIn = new StandIn();
  ServiceLocator::Add<I>(standIn);
  return *standIn;
}

void Note(std::string entry) {
  engine::Debug::Log("[stand-in] {}", entry);
  ShellStandInLog::Add(std::move(entry));
}

struct OnlineServicesStandIn final : IOnlineServices {
  engine::Task<void> InitializeAsync() override {
    Note("OnlineServices.Initialize");
    co_return;
  }
  engine::Task<void> SetupAsync() override {
    Note("OnlineServices.SignInAnonymously");
    co_return;
  }
  void Reset() override { Note("OnlineServices.Reset"); }
};

struct AvatarRepositoryStandIn final : IAvatarRepository {
  void Init() override { Note("AvatarRepository.Init"); }
  engine::Task<void> SubscribeMasterDataByCollectionInfo(std::string collectionId, engine::CancellationToken) override {
    Note("AvatarRepository.Subscribe " + collectionId);
    co_return;
  }
  void ForceUpdateAvatarInformation() override { Note("AvatarRepository.ForceUpdate"); }
  void InitializeMasterData() override { Note("AvatarMasterData.Initialize"); }
};

struct FieldItemRepositoryStandIn final : IFieldItemRepository {
  void Init() override { Note("FieldItemRepository.Init"); }
};

struct VoiceChatStandIn final : IVoiceChat {
  void InitModel() override { Note("VoiceChatModel.Init"); }
  void InitAgora() override { Note("VoiceChat.InitAgora"); }
};

struct UnitRepositoryStandIn final : IUnitRepository {
  void Init() override { Note("UnitRepository.Init"); }
};

struct ScreenProjectorStandIn final : IScreenProjectorManager {
  void Init() override { Note("ScreenProjectorManager.Init"); }
};

struct WebViewStandIn final : IWebViewManager {
  engine::Task<void> Initialize() override {
    Note("WebView.Initialize");
    co_return;
  }
  void OpenFullScreenWebView(std::string url, engine::CancellationToken, int width, int height) override {
    Note("WebView.OpenFullScreen " + url + " " + std::to_string(width) + "x" + std::to_string(height));
    ShellStandInLog::OpenedWebViews().push_back(std::move(url));
  }
  void OpenConstantSizeWebView(std::string url, engine::CancellationToken) override {
    Note("WebView.OpenConstantSize " + url);
    ShellStandInLog::OpenedWebViews().push_back(std::move(url));
  }
};

struct AppNotificationStandIn final : IAppNotificationService {
  void Init() override { Note("NotificationService.Init"); }
};

struct ServerClockStandIn final : IServerClock {
  void Initialize() override { Note("UnixtimeService.Initialize"); }
};

struct LoginConfirmStandIn final : ILoginConfirmDialog {
  engine::Task<void> ShowAsync() override {
    Note("LoginConfirmDialog.Show");
    co_return;
  }
};

}  // namespace

ILoginConfirmDialog& ILoginConfirmDialog::Current() { return CurrentOr<ILoginConfirmDialog, LoginConfirmStandIn>(); }
IOnlineServices& IOnlineServices::Current() { return CurrentOr<IOnlineServices, OnlineServicesStandIn>(); }
IAvatarRepository& IAvatarRepository::Current() { return CurrentOr<IAvatarRepository, AvatarRepositoryStandIn>(); }
IFieldItemRepository& IFieldItemRepository::Current() {
  return CurrentOr<IFieldItemRepository, FieldItemRepositoryStandIn>();
}
IVoiceChat& IVoiceChat::Current() { return CurrentOr<IVoiceChat, VoiceChatStandIn>(); }
IUnitRepository& IUnitRepository::Current() { return CurrentOr<IUnitRepository, UnitRepositoryStandIn>(); }
IScreenProjectorManager& IScreenProjectorManager::Current() {
  return CurrentOr<IScreenProjectorManager, ScreenProjectorStandIn>();
}
IWebViewManager& IWebViewManager::Current() { return CurrentOr<IWebViewManager, WebViewStandIn>(); }
IAppNotificationService& IAppNotificationService::Current() {
  return CurrentOr<IAppNotificationService, AppNotificationStandIn>();
}
IServerClock& IServerClock::Current() { return CurrentOr<IServerClock, ServerClockStandIn>(); }

std::vector<std::string>& ShellStandInLog::Entries() {
  static std::vector<std::string> entries;
  return entries;
}
void ShellStandInLog::Add(std::string entry) { Entries().push_back(std::move(entry)); }
std::vector<std::string>& ShellStandInLog::OpenedWebViews() {
  static std::vector<std::string> urls;
  return urls;
}

}  // namespace hv
