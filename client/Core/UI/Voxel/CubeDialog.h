#pragma once
// CubeDialog: the dialog of the user's saved voxel creations ("CubeDialog"): a
// Character and a Cube tab, each a list of thumbnail cells, one 3D preview, and the
// place, create and edit buttons. CubeDialogView raises the buttons' events and shows
// the tabs; CubeDialogPresenter (Presenters/Voxel) decides.
//
//   auto* dialog = co_await dialogs->LoadDialogAsync<hv::CubeDialog>(nullptr, ct);
//   dialog->Show();
//
// Tabs are switched by their canvas groups alone, so both lists stay enabled. Main
// thread only.

#include "Core/UI/Voxel/VoxelUiParts.h"

#include "View/UI/Dialog.h"

#include "engine/Math/Bounds.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hv {

class CubeDialog : public Dialog {
 public:
  enum class TabType : int32_t { Character = 0, Cube = 1 };

  CubeDialog() = default;

  void SetCloseButton(engine::Button* button) { closeButton_ = button; }

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> closeButton_;
};

class CubeDialogView : public engine::Behaviour {
 public:
  struct TabData {
    CubeDialog::TabType type = CubeDialog::TabType::Character;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::CanvasGroup> activeCanvasGroup;
    engine::Ref<engine::CanvasGroup> inactiveCanvasGroup;
    engine::Ref<engine::CanvasGroup> contentCanvasGroup;
  };

  CubeDialogView() = default;
  CubeDialogView(const CubeDialogView& other)
      : engine::Behaviour(other),
        cubeRoot_(other.cubeRoot_),
        previewPicture_(other.previewPicture_),
        placeButton_(other.placeButton_),
        createButton_(other.createButton_),
        editButton_(other.editButton_),
        tabDataList_(other.tabDataList_) {}
  HV_CLONEABLE(CubeDialogView)

  void SetParts(engine::Transform* cubeRoot, engine::Button* placeButton, engine::Button* createButton,
                engine::Button* editButton, std::vector<TabData> tabs);

  engine::Observable<CubeDialog::TabType> OnTabSelected() const { return onTabSelected_.AsObservable(); }
  engine::Observable<engine::Unit> OnPlaceButtonClicked() const { return onPlaceButtonClicked_.AsObservable(); }
  engine::Observable<engine::Unit> OnCreateButtonClicked() const { return onCreateButtonClicked_.AsObservable(); }
  engine::Observable<int64_t> OnEditButtonClicked() const { return onEditButtonClicked_.AsObservable(); }

  void SetCurrentCharacterId(int64_t id) { currentCharacterId_ = id; }
  void SetCurrentCubeId(int64_t id) { currentCubeId_ = id; }
  engine::Transform* CubeRoot() const { return cubeRoot_.Get(); }
  void SetPreviewPicture(PreviewPicture* picture) { previewPicture_ = picture; }
  // Draws the preview anew into its picture.
  void RefreshPreview() {
    if (auto* picture = previewPicture_.Get()) picture->Refresh();
  }
  CubeDialog::TabType CurrentTab() const { return currentTab_; }
  void SetTabSelected(CubeDialog::TabType type);
  void SetButtonActive(CubeDialog::TabType type);
  bool IsPlaceButtonShown() const;

  // The largest of the bounds' maximum x, y and z, the negated minimum x, y and z, and 0.01.
  static float GetMaxScale(const engine::Bounds& bounds);

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Transform> cubeRoot_;
  engine::Ref<PreviewPicture> previewPicture_;
  engine::Ref<engine::Button> placeButton_;
  engine::Ref<engine::Button> createButton_;
  engine::Ref<engine::Button> editButton_;
  std::vector<TabData> tabDataList_;
  int64_t currentCharacterId_ = 0;
  int64_t currentCubeId_ = 0;
  CubeDialog::TabType currentTab_ = CubeDialog::TabType::Character;
  engine::Subject<CubeDialog::TabType> onTabSelected_;
  engine::Subject<engine::Unit> onPlaceButtonClicked_;
  engine::Subject<engine::Unit> onCreateButtonClicked_;
  engine::Subject<int64_t> onEditButtonClicked_;
};

// The web editor's page for a new creation (no id) or the creation `id`, under the web
// domain; none when the domain is not an http(s) address. Query values are
// percent-encoded.
std::optional<std::string> CubeEditorUrl(const std::string& webDomain, CubeDialog::TabType tab, std::optional<int64_t> id,
                                         const std::string& languageCode);

}  // namespace hv
