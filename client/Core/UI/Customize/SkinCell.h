#pragma once
// The skin tab's cells: SkinCellData (one entry of the grid or the variant list),
// SkinRowCellView (the widgets of one slot of a row; its model, SkinRowCellModel, holds
// the skin's address list, icon and marks), and SkinCell (a row of the lists, filling
// its slots from the entries). SkinRowCellPresenter ties a slot's model to its view.
//
//   cell->SetData(entries, 5);   // the row that starts at entry 5
//
// Main thread only.

#include "Core/UI/Customize/SkinRowCellModel.h"

#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Sprite.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

struct SkinCellData {  // SkinCellController::SkinData
  // The first is the skin a tap puts on.
  std::vector<std::string> addresses;
  bool isUsable = true;
  std::shared_ptr<engine::Sprite> icon;
};

// The slot's widgets are found by name under its object when it is made, so copies of
// a row template find their own: "Container" (shown for a slot with a skin, with the
// button), and under it "Background", "Icon" and "Equip" (images) and "Unusable".
class SkinRowCellView : public engine::Behaviour {
 public:
  static constexpr const char* kContainer = "Container";
  static constexpr const char* kBackground = "Background";
  static constexpr const char* kIcon = "Icon";
  static constexpr const char* kEquip = "Equip";
  static constexpr const char* kUnusable = "Unusable";

  SkinRowCellView() = default;
  SkinRowCellView(const SkinRowCellView& other)
      : engine::Behaviour(other), uploadButtonSprite_(other.uploadButtonSprite_) {}
  HV_CLONEABLE(SkinRowCellView)

  void SetActive(bool active);
  void SetIcon(std::shared_ptr<engine::Sprite> sprite);
  void SetEquipState(bool equipped);
  void SetUnusableImageActive(bool active);
  void SetUploadButton(bool isUpload);
  bool IsUploadButton() const { return isUploadButton_; }

  engine::Observable<engine::Unit> OnClickedEquipButton() const { return equipClicks_.AsObservable(); }
  engine::Observable<engine::Unit> OnClickedUploadButton() const { return uploadClicks_.AsObservable(); }

  /* TEMPLATE PARTS */
  void SetUploadButtonSprite(std::shared_ptr<engine::Sprite> sprite) { uploadButtonSprite_ = std::move(sprite); }
  engine::SceneObject* container() const { return container_.Get(); }
  engine::Image* iconImage() const { return iconImage_.Get(); }
  engine::Image* equipImage() const { return equipImage_.Get(); }
  engine::SceneObject* unusableImage() const { return unusableImage_.Get(); }

 protected:
  void OnCreate() override;
  void OnStart() override;
  // Frees the thumbnail it shows: each load makes a texture of its own.
  void OnDestroy() override;

 private:
  engine::Ref<engine::SceneObject> container_;
  engine::Ref<engine::Image> iconImage_;
  engine::Ref<engine::Image> equipImage_;
  engine::Ref<engine::Image> backgroundImage_;
  engine::Ref<engine::Button> button_;
  engine::Ref<engine::SceneObject> unusableImage_;
  std::shared_ptr<engine::Sprite> uploadButtonSprite_;
  bool isUploadButton_ = false;
  engine::Subject<engine::Unit> equipClicks_;
  engine::Subject<engine::Unit> uploadClicks_;
};

// A row's slots are the SkinRowCellModels under it, in hierarchy order.
class SkinCell : public engine::Behaviour {
 public:
  // Areas whose grid offers the upload button in its first slot.
  static const std::vector<std::string>& VRMActiveAreaNames();
  // The grid's first row ("Cell 0 to 4"): a single digit, so rows of at most ten slots.
  static bool IsFirstRowName(std::string_view rowName);

  SkinCell() = default;
  SkinCell(const SkinCell& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(SkinCell)

  // Slot i shows entry startingIndex + i (past the end: a hidden slot). In an area of
  // VRMActiveAreaNames (uploadArea), the first slot of the first row is the upload button.
  void SetData(const std::vector<SkinCellData>& entries, int startingIndex, bool uploadArea = false);
  // The slots in slot order.
  std::vector<SkinRowCellModel*> RowCellModels() const;
  // The row of the list it shows now (-1 while pooled).
  int CellIndex() const { return cellIndex_; }
  void SetCellIndex(int index) { cellIndex_ = index; }

 private:
  int cellIndex_ = -1;
};

}  // namespace hv
