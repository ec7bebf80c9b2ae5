#pragma once
// EmoteRowCellPresenter: one row of the emote list. It shows the row's model on its
// view and plays the row's emote on the local player at a tap, with the cool-down
// and refusals of the EmoteController. The list's controller hands it the model and
// view of the row's object when it first shows the row. The name shown is the emote's
// own display name in the user's language (the account's list names it in one), kept
// in step with a change of language; the picture is the emote's thumbnail. Main thread
// only.

#include "Base/AppService.h"
#include "Core/Players/Emote/EmoteResourceService.h"
#include "Core/Players/Player/EmoteController.h"
#include "Localize/LanguageService.h"
#include "Localize/LocalizationService.h"
#include "Core/UI/Emote/EmoteCell.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <optional>

namespace hv {

class EmoteRowCellPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  EmoteRowCellPresenter() = default;
  EmoteRowCellPresenter(const EmoteRowCellPresenter& other) : engine::Behaviour(other) {}
  HV_INJECT(AppService<EmoteResourceService>, AppService<LanguageService>, AppService<LocalizationService>,
            EmoteController, EmoteRowCellView, EmoteRowCellModel)
  HV_CLONEABLE(EmoteRowCellPresenter)

  void Construct(EmoteResourceService* resources, LanguageService* language, LocalizationService* localization,
                 EmoteController* emoteController, EmoteRowCellView* view, EmoteRowCellModel* model) {
    resources_ = resources;
    language_ = language;
    localization_ = localization;
    emoteController_ = emoteController;
    view_ = view;
    model_ = model;
  }
  bool HasEmoteController() const { return static_cast<bool>(emoteController_); }
  void OnEmoteButtonClicked();

 protected:
  engine::Task<void> ShowDisplayNameAsync();
  engine::Task<void> ShowThumbnailAsync();

  void OnStart() override;

 private:
  EmoteResourceService* resources_ = nullptr;
  LanguageService* language_ = nullptr;
  LocalizationService* localization_ = nullptr;
  std::optional<LanguageType> shownLanguage_;  // the interface's, as the last change of language said
  engine::Ref<EmoteController> emoteController_;
  engine::Ref<EmoteRowCellView> view_;
  engine::Ref<EmoteRowCellModel> model_;
};

}  // namespace hv
