#pragma once
// HomeUIPresenter: the home menu's three pages (home, AI agent chat, craft list), one
// shown at a time. What the user sends in the chat goes to the app as an AIChatMessage;
// the agent's replies (AIResponseMessage) are added to the chat, whichever page shows.
//
//   auto presenter = std::make_unique<hv::HomeUIPresenter>(homeView, aiAgentView, craftList);
//   presenter->Start();        // the Home page; subscriptions end with Dispose
//
// Main thread only.

#include "Core/UI/Voxel/CraftListPresenter.h"
#include "Core/UI/Hud/HomeMenuButtons.h"
#include "Core/UI/Hud/HomeUIDialog.h"
#include "Core/UI/Voxel/AIAgentView.h"

#include "engine/Reactive/Disposable.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class HomeUIPresenter : public engine::Behaviour {
 public:
  HomeUIPresenter() = default;
  HomeUIPresenter(const HomeUIPresenter& other)
      : engine::Behaviour(other),
        homeUIView_(other.homeUIView_),
        aiAgentView_(other.aiAgentView_),
        craftListPresenter_(other.craftListPresenter_) {}
  HV_CLONEABLE(HomeUIPresenter)

  void SetParts(HomeUIView* homeUIView, AIAgentView* aiAgentView, CraftListPresenter* craftListPresenter);
  void ChangeTab(HomeMenuButtons::TabType tab);
  void SendAIChat(const std::string& text);

 protected:
  void OnStart() override;

 private:
  engine::Ref<HomeUIView> homeUIView_;
  engine::Ref<AIAgentView> aiAgentView_;
  engine::Ref<CraftListPresenter> craftListPresenter_;
};

}  // namespace hv
