#pragma once
// EmoteRowCellPresenter: one row of the emote list. It shows the row's model on its
// view and plays the row's emote on the local player at a tap, with the cool-down
// and refusals of the EmoteController. The model and view are on the row's object.
// Main thread only.

#include "Core/Service/Player/EmoteController.h"
#include "Core/Views/Emote/EmoteCell.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class EmoteRowCellPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  EmoteRowCellPresenter() = default;
  EmoteRowCellPresenter(const EmoteRowCellPresenter& other) : engine::Behaviour(other) {}
  HV_INJECT(EmoteController)
  HV_CLONEABLE(EmoteRowCellPresenter)

  void Construct(EmoteController* emoteController) { emoteController_ = emoteController; }
  bool HasEmoteController() const { return static_cast<bool>(emoteController_); }
  void OnEmoteButtonClicked();

 protected:
  engine::Task<void> ShowDisplayNameAsync();

  void OnStart() override;

 private:
  engine::Ref<EmoteController> emoteController_;
};

}  // namespace hv
