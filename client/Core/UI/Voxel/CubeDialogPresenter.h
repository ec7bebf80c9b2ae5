#pragma once
// CubeDialogPresenter: runs the cube dialog: the tab switch, the preview of the chosen
// creation (a cube scaled to fit under the view's cube root), wearing a chosen
// character, handing a chosen cube on for placement (PlaceCubeMessage) and the web
// editor page. BuildCubeDialog makes the dialog's template ("CubeDialog").
//
//   engine::SceneObject* root = hv::BuildCubeDialog(parent);   // the dialog registry's builder
//
// Every subscription ends with the dialog. A character is previewed on the bones of the
// dialog's preview avatar, which wears the preview skin; of overlapping character
// previews the newest is shown. Main thread only.

#include "Base/AppService.h"
#include "Core/Players/Voxel/NovimCraftCube.h"
#include "Core/Players/Voxel/PreviewAvatar.h"
#include "Core/Services/WebView/IWebViewManager.h"
#include "Core/UI/Voxel/CubeDialog.h"
#include "Core/UI/Voxel/CubeListController.h"

#include "Localize/LanguageService.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <cstdint>
#include <vector>

namespace hv {

class CubeDialogPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  CubeDialogPresenter() = default;
  CubeDialogPresenter(const CubeDialogPresenter& other)
      : engine::Behaviour(other),
        dialog_(other.dialog_),
        view_(other.view_),
        cubeList_(other.cubeList_),
        characterList_(other.characterList_),
        previewAvatar_(other.previewAvatar_) {}
  HV_CLONEABLE(CubeDialogPresenter)

  // Without web views (a scene without them) the editor page opens nowhere.
  HV_INJECT(AppService<LanguageService>, OptionalAppService<IWebViewManager>)
  void Construct(LanguageService* language, IWebViewManager* webViews) {
    language_ = language;
    webViews_ = webViews;
  }

  void SetParts(CubeDialog* dialog, CubeDialogView* view, CubeListController* cubeList,
                CharacterListController* characterList, OnlinePlayerAvatar* previewAvatar);

  engine::Task<void> ChangeTab(CubeDialog::TabType type);
  engine::Task<void> ReloadCurrentList();
  engine::Task<void> PlaceCube();
  void ShowCubePreview(const std::vector<VoxelData>* voxels, int64_t id);
  engine::Task<void> ShowCharacterPreview(std::optional<std::vector<VoxelData>> voxels, int64_t id);
  void ResetCubes();
  void OpenEditor(std::optional<int64_t> id);
  NovimCraftCube* PreviewCube() const { return previewCube_.Get(); }
  // The avatar characters are shown on (none until it has woken).
  OnlinePlayerCustomize* PreviewAvatar() const;
  CubeDialog::TabType CurrentTab() const { return currentTab_; }

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:

  LanguageService* language_ = nullptr;
  IWebViewManager* webViews_ = nullptr;
  engine::Ref<CubeDialog> dialog_;
  engine::Ref<CubeDialogView> view_;
  engine::Ref<CubeListController> cubeList_;
  engine::Ref<CharacterListController> characterList_;
  CubeDialog::TabType currentTab_ = CubeDialog::TabType::Character;
  engine::Ref<OnlinePlayerAvatar> previewAvatar_;
  engine::Ref<NovimCraftCube> previewCube_;
  int characterPreviews_ = 0;  // the newest character preview's number
};

// On the cube dialog's root, added last by its template: hands the presenter the app's
// services when a copy wakes.
class CubeDialogLifetimeScope : public engine::LifetimeScope {
 protected:
  void Configure(engine::ScopeBuilder& builder) override {
    builder.AddComponentFound<CubeDialogPresenter>();
    for (auto* list : object().GetComponentsInChildren<CubeListControllerBase>(true)) builder.AddComponent(list);
  }
};

engine::SceneObject* BuildCubeDialog(engine::SceneObject* parent);

}  // namespace hv
