/*
 * Turns the avatar repository's skin, equip and removal events into recounts by the statistics
 * view. OnStart chooses one of two wirings, once, by whether the view then has an avatar root:
 * with one, an event passes on just a type; without one, it passes a function that finds the
 * object to count. Counts are started and not awaited, and the subscriptions end with the
 * component.
 */
#include "Core/UI/Customize/CustomizeDrawingStatisticsPresenter.h"

#include "Base/ServiceLocator.h"
#include "Core/Players/Avatar/AvatarRepository.h"

#include <memory>
#include <string>

namespace hv {

// Has to run before OnStart, which uses all three. A clone carries over only the view, so it needs
// its own call.
void CustomizeDrawingStatisticsPresenter::Construct(AvatarRepository* avatars, LocalPlayerCustomize* localPlayerCustomize,
                                                    CustomizeDrawingStatisticsView* view) {
  avatars_ = avatars;
  localPlayerCustomize_ = localPlayerCustomize;
  customizeDrawingStatisticsView_ = view;
}

void CustomizeDrawingStatisticsPresenter::OnStart() {
  auto* view = customizeDrawingStatisticsView_.Get();
  if (!view) return;
  auto* repository = avatars_;
  if (view->avatarRoot()) {
    // A template that names its avatar root counts by its layout.
    auto update = [this](AvatarType type) {
      if (auto* v = customizeDrawingStatisticsView_.Get()) v->UpdateStatisticsCount(type).Forget();
    };
    repository->OnUpdateSkin().Subscribe([update](const std::string&) { update(AvatarType::Skin); }).AddTo(this);
    repository->OnEquipItem()
        .Subscribe([update](const AvatarRepository::EquipEvent&) { update(AvatarType::Item); })
        .AddTo(this);
    repository->OnRemoveItem()
        .Subscribe([update](const std::shared_ptr<ItemEquipData>&) { update(AvatarType::Item); })
        .AddTo(this);
    return;
  }
  // The local avatar keeps its skin and its items side by side under the pivot: the
  // figures are those of the worn skin, or of the item just put on.
  auto skin = [customize = localPlayerCustomize_]() -> engine::SceneObject* {
    return customize ? customize->CurrentSkin().SkinObject.Get() : nullptr;
  };
  // The subject travels as a function, so the object is looked up when the view calls it and not
  // when the event fires.
  auto count = [this](std::function<engine::SceneObject*()> subject) {
    if (auto* v = customizeDrawingStatisticsView_.Get()) v->UpdateStatisticsCountOf(std::move(subject)).Forget();
  };
  repository->OnUpdateSkin().Subscribe([count, skin](const std::string&) { count(skin); }).AddTo(this);
  repository->OnRemoveItem()
      .Subscribe([count, skin](const std::shared_ptr<ItemEquipData>&) { count(skin); })
      .AddTo(this);
  repository->OnEquipItem()
      .Subscribe([this, count](const AvatarRepository::EquipEvent& e) {
        // Copied out of the event, because the function below can run after the handler has
        // returned.
        const std::string address = e.first ? e.first->address : std::string();
        count([customize = localPlayerCustomize_, address]() -> engine::SceneObject* {
          const auto* items = customize ? customize->GetItemCustomizer().ItemObjects(address) : nullptr;
          // Null tells the view there is nothing to count; with several objects under one address,
          // the first is taken.
          if (!items || items->empty() || !items->front().Transform) return nullptr;
          return items->front().Transform->owner();
        });
      })
      .AddTo(this);
}

}  // namespace hv
