#pragma once
// SkinCustomizeController: the skin tab's variant list — one row per owned skin of
// the worn skin's group, empty when that grid entry holds fewer than two skins or no
// entry holds the worn skin. The grid hands it its entries after every build; it
// rebuilds on every skin put on once it has them (the newest request wins), loading
// the few variants' thumbnails at once, and sizes its list to its rows.
//
//   variants->SetScroller(list, rowTemplate, listRect);   // rows: SkinCell with one slot
//   // the customise dialog's scope hands it the avatar services
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Players/Avatar/AvatarThumbnailService.h"
#include "Core/UI/Customize/SkinCell.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/RecyclingListView.h"
#include "engine/UI/RectTransform.h"

#include <optional>
#include <string>
#include <vector>

namespace hv {

class SkinCustomizeController : public engine::Behaviour,
                                public engine::Injectable,
                                public engine::RecyclingListDataSource {
 public:
  static constexpr const char* CellTemplateName = "SkinVariantCell";
  static constexpr float CellViewSize = 100.f;

  SkinCustomizeController() = default;
  SkinCustomizeController(const SkinCustomizeController& other)
      : engine::Behaviour(other), maxHeight(other.maxHeight) {}
  HV_CLONEABLE(SkinCustomizeController)

  float maxHeight = 940.f;

  HV_INJECT(AppService<AvatarRepository>, AppService<AvatarThumbnailService>)
  void Construct(AvatarRepository* avatars, AvatarThumbnailService* thumbnails) {
    avatars_ = avatars;
    thumbnails_ = thumbnails;
  }

  void SetScroller(engine::RecyclingListView* scroller, engine::SceneObject* rowTemplate,
                   engine::RectTransform* scrollerRect);

  engine::Task<void> UpdateScroller(std::vector<SkinCellData> entries);
  const std::vector<SkinCellData>& customizeDataList() const { return customizeDataList_; }

  /* RecyclingListDataSource */
  int ItemCount() override { return static_cast<int>(customizeDataList_.size()); }
  float ItemSize(int) override { return CellViewSize; }
  engine::RectTransform* CellForIndex(engine::RecyclingListView& list, int dataIndex) override;

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  std::optional<SkinCellData> GetCurrentSkinData(const std::vector<SkinCellData>& entries) const;
  engine::Task<std::vector<SkinCellData>> BuildSkinDataList(std::optional<SkinCellData> entry);
  engine::Task<std::optional<SkinCellData>> BuildDataAsync(std::string address, bool isUsable);
  void SetScrollerSize();

  AvatarRepository* avatars_ = nullptr;
  AvatarThumbnailService* thumbnails_ = nullptr;
  engine::Ref<engine::RecyclingListView> scroller_;
  engine::Ref<engine::RectTransform> scrollerRect_;
  std::vector<SkinCellData> skinDataList_;
  bool hasSkinDataList_ = false;
  std::vector<SkinCellData> customizeDataList_;
  std::string latestLoadRequestGuid_;
  bool isLoading_ = false;
};

}  // namespace hv
