#pragma once
// ItemSlotHandler: the item tab's slot bar, one ItemSlotCell per numbered equipment
// slot (AvatarRepository::MaxEquipableItemCount), showing each slot's item thumbnail
// and a remove button while it holds one, and which slot is being edited. Event slots
// never appear here.
//
//   auto* slots = bar->AddComponent<hv::ItemSlotHandler>();
//   slots->Construct(localPlayerCustomize, repository, thumbnails);   // by the tab's scope
//   slots->SelectedSlotNumberObservable().Subscribe([](int slot) { ... }).AddTo(this);
//
// Main thread only.

#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Players/Avatar/AvatarThumbnailService.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/Services/Widgets/EasyFadeUIView.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"

#include <string>
#include <vector>

namespace hv {


class ItemSlotCell : public engine::Behaviour {
 public:
  // The cell's widgets under a new object of that name.
  static ItemSlotCell* Create(engine::SceneObject* parent, std::string name, engine::Vector2 position);

  engine::Observable<engine::Unit> OnClickIcon() const { return onClickIcon_.AsObservable(); }
  engine::Observable<engine::Unit> OnClickRemove() const { return onClickRemove_.AsObservable(); }
  // The loader of the thumbnails it shows; its bar's.
  void SetThumbnails(AvatarThumbnailService* thumbnails) { thumbnails_ = thumbnails; }
  void SetActive(bool isActive);
  engine::Task<void> SetItem(std::string itemAddress);
  void RemoveItem();

  engine::Image* IconImage() const { return iconImage_.Get(); }
  engine::Button* RemoveButton() const { return removeButton_.Get(); }
  bool IsActive() const { return activeUIView_ && activeUIView_->IsDisplay(); }
  bool ShowsRemove() const { return removeButtonUIView_ && removeButtonUIView_->IsDisplay(); }

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Image> iconImage_;
  engine::Ref<engine::Button> iconButton_;
  engine::Ref<engine::Button> removeButton_;
  engine::Ref<EasyFadeUIView> activeUIView_;
  engine::Ref<EasyFadeUIView> removeButtonUIView_;
  engine::Subject<engine::Unit> onClickIcon_;
  engine::Subject<engine::Unit> onClickRemove_;
  AvatarThumbnailService* thumbnails_ = nullptr;  // app-wide: outlives the cell
};

class ItemSlotHandler : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(LocalPlayerCustomize, AvatarRepository, AvatarThumbnailService)
  void Construct(LocalPlayerCustomize* localPlayerCustomize, AvatarRepository* avatarRepository,
                 AvatarThumbnailService* thumbnails);

  int SelectedSlotNumber() const { return selectedSlotNumber_.Value(); }
  engine::ReadOnlyReactiveProperty<int> SelectedSlotNumberObservable() const { return selectedSlotNumber_.AsReadOnly(); }
  void SelectSlot(int slotNumber);
  void RemoveItem(int slotNumber);
  void UpdateItemSlot();
  const std::vector<engine::Ref<ItemSlotCell>>& Cells() const { return cells_; }

 protected:
  void OnStart() override;

 private:
  engine::ReactiveProperty<int> selectedSlotNumber_{0};
  std::vector<engine::Ref<ItemSlotCell>> cells_;
  // The address in a numbered slot; empty for an empty slot or one past the list.
  std::string AddressInSlot(int slot) const;

  engine::Ref<LocalPlayerCustomize> localPlayerCustomize_;
  AvatarRepository* avatarRepository_ = nullptr;  // app-wide: outlives the tab
  AvatarThumbnailService* thumbnails_ = nullptr;
};

}  // namespace hv
