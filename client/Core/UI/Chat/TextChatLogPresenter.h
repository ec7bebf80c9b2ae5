#pragma once
// TextChatLogPresenter: hands the chat log its icon source: users' profile icons from
// the profile service, line icons only from the domain's resource storage.
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Services/User/UserProfileService.h"
#include "Core/UI/Chat/IChatIconSource.h"
#include "Core/UI/Chat/TextChatCellController.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"

namespace hv {

// The app's icon source: the profile service's icons and the domain's storage.
class ProfileChatIconSource final : public IChatIconSource {
 public:
  ProfileChatIconSource(UserProfileService* profiles, DomainService* domains) : profiles_(profiles), domains_(domains) {}
  engine::Task<std::shared_ptr<engine::Texture2D>> GetProfileIconAsync(int32_t userId) override;
  bool IsCachedIcon(const engine::Texture2D* texture) const override;
  std::string ResourceStorage() const override;

 private:
  UserProfileService* profiles_;
  DomainService* domains_;
};

class TextChatLogPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<UserProfileService>, AppService<DomainService>, TextChatCellController)
  void Construct(UserProfileService* profiles, DomainService* domains, TextChatCellController* log) {
    if (log) log->SetIconSource(std::make_shared<ProfileChatIconSource>(profiles, domains));
  }
};

}  // namespace hv
