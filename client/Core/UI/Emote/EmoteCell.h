#pragma once
// The emote list's rows: EmoteRowCellModel (the row's emote id and name),
// EmoteRowCellView (its content, shown only for a row with an emote, the name label
// and the tap) and EmoteCell (the row the list recycles). EmoteRowCellPresenter
// plays the row's emote at a tap.
//
//   cell->SetData({"emote-wave", "Wave"});
//
// A row's parts are found by name under its object, so copies of a row template
// find their own: "Container" (with the button) and under it "Description" and, where
// the row has one, the "Thumbnail" picture. Main thread only.

#include "Core/Records/Action/SyncPlayerAnimationData.h"

#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

#include <functional>
#include <memory>
#include <string>

namespace hv {

class EmoteRowCellModel : public engine::Behaviour {
 public:
  EmoteRowCellModel() = default;
  EmoteRowCellModel(const EmoteRowCellModel& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(EmoteRowCellModel)

  void SetData(std::string emoteId, std::string emoteName) {
    emoteId_.SetValue(std::move(emoteId));
    emoteName_.SetValue(std::move(emoteName));
  }
  const std::string& EmoteId() const { return emoteId_.Value(); }
  const std::string& EmoteName() const { return emoteName_.Value(); }
  engine::ReadOnlyReactiveProperty<std::string> OnUpdateEmoteId() const { return emoteId_; }
  engine::ReadOnlyReactiveProperty<std::string> OnUpdateEmoteName() const { return emoteName_; }

 private:
  engine::ReactiveProperty<std::string> emoteId_{std::string()};
  engine::ReactiveProperty<std::string> emoteName_{std::string()};
};

class EmoteRowCellView : public engine::Behaviour {
 public:
  static constexpr const char* kContainer = "Container";
  static constexpr const char* kDescription = "Description";
  static constexpr const char* kThumbnail = "Thumbnail";

  EmoteRowCellView() = default;
  EmoteRowCellView(const EmoteRowCellView& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(EmoteRowCellView)

  void OnUpdateEmoteId(const std::string& id);
  // An empty name leaves the label as it was.
  void OnUpdateEmoteName(const std::string& name);
  // None hides the picture (a row that shows another emote until its own comes).
  void OnUpdateThumbnail(std::shared_ptr<engine::Sprite> sprite);
  void OnEmoteButtonClicked() {
    if (OnEmoteButtonClickedListener) OnEmoteButtonClickedListener();
  }
  std::function<void()> OnEmoteButtonClickedListener;

  engine::SceneObject* container() const { return container_.Get(); }
  engine::Label* description() const { return description_.Get(); }
  engine::Image* thumbnail() const { return thumbnail_.Get(); }

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  engine::Ref<engine::SceneObject> container_;
  engine::Ref<engine::Label> description_;
  engine::Ref<engine::Image> thumbnail_;
  engine::Ref<engine::Button> button_;
};

class EmoteCell : public engine::Behaviour {
 public:
  EmoteCell() = default;
  EmoteCell(const EmoteCell& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(EmoteCell)

  void SetData(const EmoteData& data);
  EmoteRowCellModel* emoteRowCellModel() const { return object().GetComponent<EmoteRowCellModel>(); }
};

}  // namespace hv
