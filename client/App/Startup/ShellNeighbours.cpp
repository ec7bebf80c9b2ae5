#include "App/Startup/ShellNeighbours.h"

#include "Core/Repositories/IAvatarRepository.h"
#include "Core/Repositories/IUnitRepository.h"
#include "Core/Service/DeepLink/ILoginConfirmDialog.h"
#include "Core/Service/Notification/IAppNotificationService.h"
#include "Core/Service/Online/IOnlineServices.h"
#include "Core/Service/ScreenProjector/IScreenProjectorManager.h"
#include "Core/Service/VoiceChat/IVoiceChat.h"
#include "Core/Service/WebView/IWebViewManager.h"

#include "engine/Core/Debug.h"

namespace hv {

namespace {

void Note(std::string entry) {
  engine::Debug::Log("[stand-in] {}", entry);
  ServiceLocator::Get<ShellStandInLog>()->Add(std::move(entry));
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
    ServiceLocator::Get<ShellStandInLog>()->AddOpenedWebView(std::move(url));
  }
  void OpenConstantSizeWebView(std::string url, engine::CancellationToken) override {
    Note("WebView.OpenConstantSize " + url);
    ServiceLocator::Get<ShellStandInLog>()->AddOpenedWebView(std::move(url));
  }
};

struct AppNotificationStandIn final : IAppNotificationService {
  void Init() override { Note("NotificationService.Init"); }
};

struct LoginConfirmStandIn final : ILoginConfirmDialog {
  engine::Task<void> ShowAsync() override {
    Note("LoginConfirmDialog.Show");
    co_return;
  }
};

}  // namespace

void BindShellStandIns() {
  ServiceLocator::Bind<IOnlineServices, OnlineServicesStandIn>();
  ServiceLocator::Bind<IAvatarRepository, AvatarRepositoryStandIn>();
  ServiceLocator::Bind<IVoiceChat, VoiceChatStandIn>();
  ServiceLocator::Bind<IUnitRepository, UnitRepositoryStandIn>();
  ServiceLocator::Bind<IScreenProjectorManager, ScreenProjectorStandIn>();
  ServiceLocator::Bind<IWebViewManager, WebViewStandIn>();
  ServiceLocator::Bind<IAppNotificationService, AppNotificationStandIn>();
  ServiceLocator::Bind<ILoginConfirmDialog, LoginConfirmStandIn>();
}

void ShellStandInLog::Add(std::string entry) { entries_.push_back(std::move(entry)); }

}  // namespace hv
