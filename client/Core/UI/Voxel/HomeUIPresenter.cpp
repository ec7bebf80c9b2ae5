/*
 * Keeps one of three pages active and joins them to the user record and the message broker.
 * OnStart shows the home page and sets up the subscriptions; chat text goes through SendAIChat to
 * the broker, and replies come back from the broker into the chat page. SetParts and Construct
 * have to run before OnStart, which subscribes to the parts and the user it finds at that moment.
 */
#include "Core/UI/Voxel/HomeUIPresenter.h"

#include "Core/Records/AI/AIChatMessage.h"
#include "Core/Records/AI/AIResponseMessage.h"
#include "Core/Services/User/UserRepository.h"

#include "engine/Reactive/Broker.h"

namespace hv {

void HomeUIPresenter::SetParts(HomeUIView* homeUIView, AIAgentView* aiAgentView, CraftListPresenter* craftListPresenter) {
  homeUIView_ = homeUIView;
  aiAgentView_ = aiAgentView;
  craftListPresenter_ = craftListPresenter;
}

void HomeUIPresenter::OnStart() {
  ChangeTab(HomeMenuButtons::TabType::Home);
  if (const auto& user = users_->current) {
    user->OnUpdateProfileIcon()
        .Subscribe([this](const auto& icon) {
          // The Ref is asked again at each event, so a view that no longer resolves is skipped.
          if (auto* view = homeUIView_.Get()) view->UpdateProfileIcon(icon);
        })
        .AddTo(this);
    if (const auto& data = user->UserData()) {
      data->OnUpdateUsername()
          .Subscribe([this](const std::string& name) {
            if (auto* view = homeUIView_.Get()) view->ShowUserName(name);
          })
          .AddTo(this);
    }
  }
  if (auto* chat = aiAgentView_.Get()) {
    chat->OnBackButtonClicked().Subscribe([this](engine::Unit) { ChangeTab(HomeMenuButtons::TabType::Home); }).AddTo(this);
    chat->OnSendButtonClicked().Subscribe([this](const std::string& text) { SendAIChat(text); }).AddTo(this);
  }
  engine::Broker::Receive<AIResponseMessage>()
      .Subscribe([this](const AIResponseMessage& reply) {
        if (auto* chat = aiAgentView_.Get()) chat->AddMessageCell(reply.Message, false);
      })
      .AddTo(this);
  engine::Broker::Receive<ChangeTabMessage>()
      .Subscribe([this](const ChangeTabMessage& message) { ChangeTab(message.tabType); })
      .AddTo(this);
}

void HomeUIPresenter::ChangeTab(HomeMenuButtons::TabType tab) {
  using Tab = HomeMenuButtons::TabType;
  // Each page compares the tab with its own, so Tab::AI sets false, true, false; pages that were
  // not given are passed over.
  if (auto* home = homeUIView_.Get()) home->SetActive(tab == Tab::Home);
  if (auto* chat = aiAgentView_.Get()) chat->SetActive(tab == Tab::AI);
  if (auto* craft = craftListPresenter_.Get()) craft->SetActive(tab == Tab::Craft);
}

void HomeUIPresenter::SendAIChat(const std::string& text) {
  // Shown before it is published, so a reply that arrives while Publish runs still lands below the
  // user's text.
  if (auto* chat = aiAgentView_.Get()) chat->AddMessageCell(text, true);
  engine::Broker::Publish(AIChatMessage(text));
}

}  // namespace hv
