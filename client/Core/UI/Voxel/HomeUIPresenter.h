#pragma once
// HomeUIPresenter: the home menu's three pages (home, AI agent chat, craft list), one
// shown at a time. What the user sends in the chat goes to the app as an AIChatMessage;
// the agent's replies (AIResponseMessage) are added to the chat, whichever page shows.
//
//   auto presenter = std::make_unique<hv::HomeUIPresenter>(homeView, aiAgentView, craftList);
//   presenter->Start();        // the Home page; subscriptions end with Dispose
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/UI/Voxel/CraftListPresenter.h"
#include "Core/UI/Hud/HomeMenuButtons.h"
#include "Core/UI/Hud/HomeUIDialog.h"
#include "Core/UI/Voxel/AIAgentView.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class HomeUIPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HomeUIPresenter() = default;
  HomeUIPresenter(const HomeUIPresenter& other)
      : engine::Behaviour(other),
        homeUIView_(other.homeUIView_),
        aiAgentView_(other.aiAgentView_),
        craftListPresenter_(other.craftListPresenter_) {}
  HV_CLONEABLE(HomeUIPresenter)

  // From the HUD's scope: the profile icon is the current user's.
  HV_INJECT(AppService<UserRepositorySlot>)
  void Construct(UserRepositorySlot* users) { users_ = users; }

  void SetParts(HomeUIView* homeUIView, AIAgentView* aiAgentView, CraftListPresenter* craftListPresenter);
  void ChangeTab(HomeMenuButtons::TabType tab);
  void SendAIChat(const std::string& text);

 protected:
  void OnStart() override;

 private:
  UserRepositorySlot* users_ = nullptr;
  engine::Ref<HomeUIView> homeUIView_;
  engine::Ref<AIAgentView> aiAgentView_;
  engine::Ref<CraftListPresenter> craftListPresenter_;
};

}  // namespace hv
