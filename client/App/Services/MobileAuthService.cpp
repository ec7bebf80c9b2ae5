#include "App/Services/MobileAuthService.h"

#include "Core/Services/DeepLink/ILoginConfirmDialog.h"
#include "Core/Services/DeepLink/DeepLinkService.h"

namespace hv {

void MobileAuthService::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  // The handler finds the service again: the link service's stream may outlive this one.
  subscription_ = links_->OnActivatedDeepLinkObservable().Subscribe(
      [](const DeepLinkEvent&) { ServiceLocator::Get<MobileAuthService>()->OnActivatedDeepLinkObservable(); });
}

bool MobileAuthService::IsLatestCommandMobileAuth() const {
  auto* links = links_;
  if (!links->IsDeepLinkActivated()) return false;
  try {
    return links->GetCommand() == DeepLinkCommand::MobileAuthCommand;
  } catch (const std::exception&) {
    return false;  // a malformed link is no login link
  }
}

engine::Task<void> MobileAuthService::OpenLoginConfirmDialogIfNeededAsync() {
  if (!IsLatestCommandMobileAuth()) co_return;
  auto showing = confirm_->ShowAsync();
  co_await showing;
}

void MobileAuthService::OnActivatedDeepLinkObservable() { OpenLoginConfirmDialogIfNeededAsync().Forget(); }

}  // namespace hv
