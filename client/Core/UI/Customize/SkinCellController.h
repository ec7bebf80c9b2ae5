#pragma once
// SkinCellController: the skin tab's grid — every owned skin, five to a row, the skins
// of one skin group folded into one cell, usable skins first and then the owned ones
// the user may not use. It builds its entries without thumbnails once the dialog
// shows and again on every change of the owned lists (the newest request wins), and
// loads a row's thumbnails 100 ms after the row came into view, each address once.
// After each build it hands the entries to the variant list (SkinCustomizeController).
//
//   auto* grid = tab->AddComponent<hv::SkinCellController>();
//   grid->SetScroller(list, rowTemplate);   // rows: SkinCell with five slots
//   grid->SetCustomizeDialog(dialog);
//   grid->SetSkinCustomizeController(variants);
//   // the customise dialog's scope hands it the avatar services and the user
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/Players/Avatar/AvatarMasterDataService.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Players/Avatar/AvatarThumbnailService.h"
#include "Core/Records/Avatar/SkinGroupData.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/UI/Customize/CustomizeDialog.h"
#include "Core/UI/Customize/SkinCell.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/RecyclingListView.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace hv {

class SkinCustomizeController;

class SkinCellController : public engine::Behaviour,
                           public engine::Injectable,
                           public engine::RecyclingListDataSource {
 public:
  using SkinData = SkinCellData;
  static constexpr const char* CellTemplateName = "SkinCell";
  static constexpr float CellViewSize = 130.f;
  // Where the worn skin's row is placed when the grid jumps to it (a fraction of the view).
  static constexpr float scrollOffset = 0.05f;

  SkinCellController() = default;
  SkinCellController(const SkinCellController& other)
      : engine::Behaviour(other), numberOfCellsPerRow(other.numberOfCellsPerRow) {}
  HV_CLONEABLE(SkinCellController)

  int numberOfCellsPerRow = 5;

  HV_INJECT(AppService<AvatarRepository>, AppService<AvatarMasterDataService>, AppService<AvatarThumbnailService>,
            AppService<UserRepositorySlot>)
  void Construct(AvatarRepository* avatars, AvatarMasterDataService* masterData, AvatarThumbnailService* thumbnails,
                 UserRepositorySlot* users) {
    avatars_ = avatars;
    masterData_ = masterData;
    thumbnails_ = thumbnails;
    users_ = users;
  }

  void SetScroller(engine::RecyclingListView* scroller, engine::SceneObject* rowTemplate);
  void SetCustomizeDialog(CustomizeDialog* dialog) { customizeDialog_ = dialog; }
  void SetSkinCustomizeController(SkinCustomizeController* variants) { skinCustomizeController_ = variants; }

  engine::Task<void> UpdateScroller(std::vector<std::string> unlocked, std::vector<std::string> unusable);
  // Addresses grouped by skin group: groups in the order of their first members, each
  // in list order.
  static std::vector<std::vector<std::string>> CreateAddressesList(const std::vector<std::string>& addresses,
                                                                   const SkinGroupData& skinGroups);

  const std::vector<SkinCellData>& skinDataList() const { return skinDataList_; }
  bool isLoading() const { return isLoading_; }
  bool isActiveUploadButton() const { return isActiveUploadButton_; }

  /* RecyclingListDataSource */
  int ItemCount() override;
  float ItemSize(int) override { return CellViewSize; }
  engine::RectTransform* CellForIndex(engine::RecyclingListView& list, int dataIndex) override;

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Task<void> StartAsync();
  engine::Task<std::vector<SkinCellData>> BuildSkinDataList(std::vector<std::string> unlocked,
                                                        std::vector<std::string> unusable);
  engine::Task<std::optional<SkinCellData>> BuildDataAsync(std::vector<std::string> addresses, bool isUsable,
                                                       bool withThumbnail);
  void ScrollEquipCell();
  engine::Task<void> OnCellViewVisibilityChanged(engine::Ref<SkinCell> row);
  engine::Task<void> UpdateCellView(int cellIndex, int slot, int entryIndex, engine::Ref<SkinCell> row);
  bool IsUploadRow(const SkinCell& row) const;

  AvatarRepository* avatars_ = nullptr;
  AvatarMasterDataService* masterData_ = nullptr;
  AvatarThumbnailService* thumbnails_ = nullptr;
  UserRepositorySlot* users_ = nullptr;
  engine::Ref<engine::RecyclingListView> scroller_;
  engine::Ref<CustomizeDialog> customizeDialog_;
  engine::Ref<SkinCustomizeController> skinCustomizeController_;
  std::vector<SkinCellData> skinDataList_;
  std::string latestLoadRequestGuid_;
  bool isLoading_ = false;
  std::set<std::string> ongoingDownloads_;
  bool isActiveUploadButton_ = false;
};

}  // namespace hv
