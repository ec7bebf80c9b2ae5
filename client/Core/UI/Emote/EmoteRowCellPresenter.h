#pragma once
// EmoteRowCellPresenter: one row of the emote list. It shows the row's model on its
// view and plays the row's emote on the local player at a tap, with the cool-down
// and refusals of the EmoteController. The list's controller hands it the model and
// view of the row's object when it first shows the row. Main thread only.

#include "Base/AppService.h"
#include "Core/Players/Emote/EmoteResourceService.h"
#include "Core/Players/Player/EmoteController.h"
#include "Localize/LanguageService.h"
#include "Core/UI/Emote/EmoteCell.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class EmoteRowCellPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  EmoteRowCellPresenter() = default;
  EmoteRowCellPresenter(const EmoteRowCellPresenter& other) : engine::Behaviour(other) {}
  HV_INJECT(AppService<EmoteResourceService>, AppService<LanguageService>, EmoteController, EmoteRowCellView,
            EmoteRowCellModel)
  HV_CLONEABLE(EmoteRowCellPresenter)

  void Construct(EmoteResourceService* resources, LanguageService* language, EmoteController* emoteController,
                 EmoteRowCellView* view, EmoteRowCellModel* model) {
    resources_ = resources;
    language_ = language;
    emoteController_ = emoteController;
    view_ = view;
    model_ = model;
  }
  bool HasEmoteController() const { return static_cast<bool>(emoteController_); }
  void OnEmoteButtonClicked();

 protected:
  engine::Task<void> ShowDisplayNameAsync();

  void OnStart() override;

 private:
  EmoteResourceService* resources_ = nullptr;
  LanguageService* language_ = nullptr;
  engine::Ref<EmoteController> emoteController_;
  engine::Ref<EmoteRowCellView> view_;
  engine::Ref<EmoteRowCellModel> model_;
};

}  // namespace hv
