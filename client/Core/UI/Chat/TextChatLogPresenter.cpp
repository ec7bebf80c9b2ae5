#include "Core/UI/Chat/TextChatLogPresenter.h"

#include "Core/Records/Server/DomainService.h"
#include "Core/Services/User/UserProfileService.h"

namespace hv {

engine::Task<std::shared_ptr<engine::Texture2D>> ProfileChatIconSource::GetProfileIconAsync(int32_t userId) {
  auto loading = profiles_->GetProfileIcon(userId, 128);
  co_return co_await loading;
}

bool ProfileChatIconSource::IsCachedIcon(const engine::Texture2D* texture) const {
  // Looked up late: cells ask as they go, also at exit once the service is gone.
  auto* profiles = ServiceLocator::TryGet<UserProfileService>();  // none: nothing is cached
  return profiles && profiles->IsCached(texture);
}

// Empty until the start-up has set the domain up: then no address is fetched.
std::string ProfileChatIconSource::ResourceStorage() const {
  auto* domains = domains_;
  try {
    return domains->Domain().ResourceStorage();
  } catch (const engine::InvalidOperationException&) {
    return {};
  }
}

}  // namespace hv
