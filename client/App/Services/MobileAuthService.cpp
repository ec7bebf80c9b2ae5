#include "App/Services/MobileAuthService.h"

#include "Core/Services/DeepLink/ILoginConfirmDialog.h"
#include "Core/Services/DeepLink/DeepLinkService.h"

namespace hv {

void MobileAuthService::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  subscription_ = ServiceLocator::Get<DeepLinkService>()->OnActivatedDeepLinkObservable().Subscribe(
      [](const DeepLinkEvent&) { ServiceLocator::Get<MobileAuthService>()->OnActivatedDeepLinkObservable(); });
}

bool MobileAuthService::IsLatestCommandMobileAuth() const {
  // Optional: without the deep-link service no link has come.
  auto* links = ServiceLocator::TryGet<DeepLinkService>();
  if (!links || !links->IsDeepLinkActivated()) return false;
  try {
    return links->GetCommand() == DeepLinkCommand::MobileAuthCommand;
  } catch (const std::exception&) {
    return false;  // a malformed link is no login link
  }
}

engine::Task<void> MobileAuthService::OpenLoginConfirmDialogIfNeededAsync() {
  if (!IsLatestCommandMobileAuth()) co_return;
  auto showing = ServiceLocator::Get<ILoginConfirmDialog>()->ShowAsync();
  co_await showing;
}

void MobileAuthService::OnActivatedDeepLinkObservable() { OpenLoginConfirmDialogIfNeededAsync().Forget(); }

}  // namespace hv
