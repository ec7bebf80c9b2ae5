#pragma once
// TextChatLogPresenter: hands the chat log its icon source: users' profile icons from
// the profile service, line icons only from the domain's resource storage.
//
// Main thread only.

#include "Core/UI/Chat/IChatIconSource.h"
#include "Core/UI/Chat/TextChatCellController.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"

namespace hv {

// The app's icon source: the profile service's icons and the domain's storage.
class ProfileChatIconSource final : public IChatIconSource {
 public:
  engine::Task<std::shared_ptr<engine::Texture2D>> GetProfileIconAsync(int32_t userId) override;
  bool IsCachedIcon(const engine::Texture2D* texture) const override;
  std::string ResourceStorage() const override;
};

class TextChatLogPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(TextChatCellController)
  void Construct(TextChatCellController* log) {
    if (log) log->SetIconSource(std::make_shared<ProfileChatIconSource>());
  }
};

}  // namespace hv
