/*
 * Shows the current gimmick action as a button and runs it on a click. Text and action change
 * together, while visibility follows its own signal.
 */
#include "Core/UI/Hud/ActionButtonPresenter.h"

#include "Base/ServiceLocator.h"
#include "Core/World/Gimmick/Shared/ActionGimmickManager.h"

#include <string>

namespace hv {

void ActionButtonPresenter::OnStart() {
  auto* view = view_.Get();
  if (!view) return;
  view->SetShown(false);
  view->OnClickAsObservable()
      .Subscribe([this](engine::Unit) {
        if (action_) action_();
      })
      .AddTo(this);
  auto* actions = actions_;
  actions->OnActionButtonDataChanged()
      .Skip(1)
      .Subscribe([this](const ActionGimmickManager::Data& data) {
        action_ = data ? data->Action : nullptr;
        if (auto* v = view_.Get()) v->SetText(data ? data->Text : std::string());
      })
      .AddTo(this);
  actions->OnActionButtonEnabledChanged()
      .Skip(1)
      .Subscribe([this](bool enabled) {
        if (auto* v = view_.Get()) v->SetShown(enabled);
      })
      .AddTo(this);
}

}  // namespace hv
