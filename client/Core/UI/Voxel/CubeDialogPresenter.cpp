/*
 * Connects the cube dialog's view, its two lists and the preview, and builds the template that
 * holds them. Tab changes, list reloads and cell choices all lead to ShowCubePreview or
 * ShowCharacterPreview, which clear the old preview through ResetCubes before showing a new one.
 * List data and skins arrive after a wait, so ChangeTab checks currentTab_ and
 * ShowCharacterPreview checks characterPreviews_ before using a result that may have been
 * overtaken. SetParts has to come before OnStart, which subscribes to nothing without a view.
 */
#include "Core/UI/Voxel/CubeDialogPresenter.h"

#include "Core/Records/AI/PlaceCubeMessage.h"
#include "Core/Records/AI/ReloadCubeListMessage.h"
#include "Core/UI/Voxel/VoxelUiParts.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/Players/Voxel/VoxelGeometry.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Services/WebView/IWebViewManager.h"
#include "Localize/LanguageService.h"
#include "View/UI/DialogTemplates.h"

#include "engine/Reactive/Broker.h"
#include "engine/Scene/SceneManager.h"

namespace hv {

using dialog_templates::MakeRect;
using dialog_templates::Rect;

void CubeDialogPresenter::SetParts(CubeDialog* dialog, CubeDialogView* view, CubeListController* cubeList,
                                   CharacterListController* characterList, OnlinePlayerAvatar* previewAvatar) {
  previewAvatar_ = previewAvatar;
  dialog_ = dialog;
  view_ = view;
  cubeList_ = cubeList;
  characterList_ = characterList;
}

void CubeDialogPresenter::OnStart() {
  CubeDialogView* view = view_.Get();
  if (!view) return;
  view->OnTabSelected().Subscribe([this](CubeDialog::TabType type) { ChangeTab(type).Forget(); }).AddTo(this);
  view->OnPlaceButtonClicked().Subscribe([this](engine::Unit) { PlaceCube().Forget(); }).AddTo(this);
  engine::Broker::Receive<ReloadCubeListMessage>()
      .Subscribe([this](const ReloadCubeListMessage&) { ReloadCurrentList().Forget(); })
      .AddTo(this);
  view->OnCreateButtonClicked().Subscribe([this](engine::Unit) { OpenEditor(std::nullopt); }).AddTo(this);
  view->OnEditButtonClicked().Subscribe([this](int64_t id) { OpenEditor(id); }).AddTo(this);
  if (auto* cubes = cubeList_.Get()) {
    cubes->OnCellSelected()
        .Subscribe([this](const CubeListCell::DataPtr& d) {
          // The choice is handed back to the list, because ChangeTab, ReloadCurrentList and
          // PlaceCube later ask the list for its selected data.
          if (auto* list = cubeList_.Get()) list->SetSelected(d->id);
          ShowCubePreview(&d->voxels, d->id);
        })
        .AddTo(this);
  }
  if (auto* characters = characterList_.Get()) {
    characters->OnCellSelected()
        .Subscribe([this](const CubeListCell::DataPtr& d) {
          if (auto* list = characterList_.Get()) list->SetSelected(d->id);
          ShowCharacterPreview(d->voxels, d->id).Forget();
          // Choosing a character cell also dresses the local player, not just the preview.
          // ChangeTab and ReloadCurrentList only preview, so opening the dialog or reloading the
          // list requests no change of the player's character from here.
          if (auto* local = engine::SceneManager::Instance().FindFirstObjectByType<LocalPlayerCustomize>(true)) {
            local->RequestUpdateCube(d->id, d->voxels).Forget();
          }
        })
        .AddTo(this);
  }
  // Comes after the subscriptions and brings the view into a defined state: Character tab shown,
  // place button hidden, the list's selected character previewed.
  ChangeTab(CubeDialog::TabType::Character).Forget();
}

void CubeDialogPresenter::OnDestroy() { ResetCubes(); }

engine::Task<void> CubeDialogPresenter::ChangeTab(CubeDialog::TabType type) {
  // The tab and its buttons switch before the first wait, so the dialog responds at once even
  // while the list's data is still on its way.
  if (auto* view = view_.Get()) {
    view->SetTabSelected(type);
    view->SetButtonActive(type);
  }
  currentTab_ = type;
  // The conditional operator needs one type for both branches, hence the casts to the shared base.
  // A missing list gives null and ends the call below, with the tab already switched.
  CubeListControllerBase* list = type == CubeDialog::TabType::Character
                                     ? static_cast<CubeListControllerBase*>(characterList_.Get())
                                     : static_cast<CubeListControllerBase*>(cubeList_.Get());
  if (!list) co_return;
  auto selecting = list->GetSelectedData();
  CubeListCell::DataPtr selected = co_await selecting;
  if (currentTab_ != type) co_return;  // another tab was chosen meanwhile
  // With nothing selected, the id becomes 0 and the preview gets no voxels, which clears the
  // picture of the previous tab instead of leaving it.
  const int64_t id = selected ? selected->id : 0;
  if (type == CubeDialog::TabType::Character) {
    ShowCharacterPreview(selected ? std::optional(selected->voxels) : std::nullopt, id).Forget();
  } else {
    ShowCubePreview(selected ? &selected->voxels : nullptr, id);
  }
}

engine::Task<void> CubeDialogPresenter::ReloadCurrentList() {
  const CubeDialog::TabType tab = currentTab_;
  CubeListControllerBase* list = tab == CubeDialog::TabType::Character
                                     ? static_cast<CubeListControllerBase*>(characterList_.Get())
                                     : static_cast<CubeListControllerBase*>(cubeList_.Get());
  if (!list) co_return;
  auto reloading = list->ReloadList();
  // The reload has to finish before the selection is asked for, so that the data shown comes from
  // the new list.
  co_await reloading;
  auto selecting = list->GetSelectedData();
  CubeListCell::DataPtr selected = co_await selecting;
  // With nothing selected after the reload the current preview stays, whereas ChangeTab would
  // clear it.
  if (!selected) co_return;
  if (tab == CubeDialog::TabType::Character) {
    ShowCharacterPreview(selected->voxels, selected->id).Forget();
  } else {
    ShowCubePreview(&selected->voxels, selected->id);
  }
}

// Uses the cube list whatever the current tab; SetButtonActive shows the place button on the Cube
// tab only. With no cube selected nothing is published and the dialog stays open.
engine::Task<void> CubeDialogPresenter::PlaceCube() {
  CubeListController* list = cubeList_.Get();
  if (!list) co_return;
  auto selecting = list->GetSelectedData();
  CubeListCell::DataPtr selected = co_await selecting;
  if (!selected) co_return;
  // Published before closing, since this presenter sits on the dialog's own object and closing may
  // end it.
  engine::Broker::Publish(PlaceCubeMessage(selected->id, selected->voxels, selected->thumbnail));
  if (auto* dialog = dialog_.Get()) dialog->Close();
}

OnlinePlayerCustomize* CubeDialogPresenter::PreviewAvatar() const {
  auto* avatar = previewAvatar_.Get();
  return avatar ? avatar->Customize() : nullptr;
}

// Runs without waiting, so the caller's voxels need to live only until it returns.
// ShowCharacterPreview does wait and therefore takes its voxels by value.
void CubeDialogPresenter::ShowCubePreview(const std::vector<VoxelData>* voxels, int64_t id) {
  ++characterPreviews_;  // a character preview still loading its skin stays away
  if (auto* view = view_.Get()) view->SetCurrentCubeId(id);
  // Clears before the check for empty voxels, so calling with null or an empty list is the way to
  // remove the preview. The id has been passed to the view by then in either case.
  ResetCubes();
  CubeDialogView* view = view_.Get();
  if (!voxels || voxels->empty() || !view || !view->CubeRoot()) return;
  auto* model = engine::SceneObject::Create("PreviewCube", view->CubeRoot()->owner());
  // On the cube root's layer, the cube is drawn by the same cameras as the root.
  model->SetLayer(view->CubeRoot()->owner()->layer());
  auto* cube = model->AddComponent<NovimCraftCube>();
  cube->Initialize(*voxels, -1);
  // Needs the mesh that Initialize has prepared. A mesh reaching 4 from its origin gets scale
  // 0.25, so its farthest coordinate lands at 1. The reach is measured from the origin, so the
  // model can sit at the root's origin without being centred.
  const float scale = 1.f / CubeDialogView::GetMaxScale(cube->Mesh()->bounds());
  model->transform().SetLocalScale({scale, scale, scale});
  model->transform().SetLocalPosition({0, 0, 0});
  model->transform().SetLocalRotation(engine::Quaternion::Identity());
  previewCube_ = cube;
  // Comes last, once the cube has its final scale and place.
  view->RefreshPreview();
}

engine::Task<void> CubeDialogPresenter::ShowCharacterPreview(std::optional<std::vector<VoxelData>> voxels,
                                                             int64_t id) {
  // The number is taken before any wait, so a later preview of either kind makes this one
  // outdated.
  const int preview = ++characterPreviews_;
  if (auto* view = view_.Get()) view->SetCurrentCharacterId(id);
  ResetCubes();
  if (!voxels || voxels->empty()) co_return;
  // No avatar means no character preview, but the id is already set and the old preview cleared.
  if (!PreviewAvatar()) co_return;
  // The skin serves only as the skeleton: its own meshes are hidden under the voxels.
  auto wearing = PreviewAvatar()->RequestUpdateSkin(kVoxelPreviewSkin, nullptr, true);
  co_await wearing;
  // Fetched again, because the avatar may have gone while the skin was loading.
  OnlinePlayerCustomize* avatar = PreviewAvatar();
  // If this call holds number 3 and a cube preview has since raised the counter to 4, it stops
  // here; otherwise the character would appear on top of the cube.
  if (preview != characterPreviews_ || !avatar) co_return;
  avatar->RequestUpdateCube(std::move(*voxels));
  if (auto* view = view_.Get()) view->RefreshPreview();
}

void CubeDialogPresenter::ResetCubes() {
  // Noted before the cube is removed, because previewCube_ is null by the time the redraw is
  // decided.
  const bool had = previewCube_.Get() != nullptr;
  if (auto* cube = previewCube_.Get()) {
    // Destroyed separately and first, while the cube that leads to it is still there.
    if (cube->Mesh()) cube->Mesh()->Destroy();
    engine::Destroy(&cube->object());
  }
  previewCube_ = nullptr;
  // Done whether or not a cube was shown, so a character's voxels do not remain beside the next
  // cube.
  if (auto* avatar = PreviewAvatar()) avatar->ResetCubes();
  // OnDestroy also comes through here, and a dialog being torn down is not drawn again.
  if (had && !object().IsDestroying()) {
    if (auto* view = view_.Get()) view->RefreshPreview();
  }
}

void CubeDialogPresenter::OpenEditor(std::optional<int64_t> id) {
  auto system = AreaInformationService::LatestSystemInfo();
  // Without system information the domain is empty, CubeEditorUrl returns none, and no page opens.
  const std::string web = system ? system->domains().web() : std::string();
  const std::string language = LanguageService::GetLanguageCode(language_->GetLanguage());
  // The mode comes from this presenter's tab and the id from the view's. ChangeTab sets both with
  // no wait between them, so a cube's id is not sent with the character mode.
  std::optional<std::string> url = CubeEditorUrl(web, currentTab_, id, language);
  if (!url) return;  // only the configured web domain is opened
  if (auto* web = webViews_) web->OpenFullScreenWebView(*url, DestroyToken(), 0, 0);
}

/* TEMPLATE */

engine::SceneObject* BuildCubeDialog(engine::SceneObject* parent) {
  return dialog_templates::BuildDialog<CubeDialog>(parent, "CubeDialog", [](CubeDialog& dialog, engine::SceneObject& body) {
    Rect(&body).SetSizeDelta({980, 600});
    // One generator serves both lists.
    auto* generator = dialog.object().AddComponent<CubeThumbnailGenerator>();
    auto* close = dialog_templates::MakeButton("CloseButton", &body, {450, 260});
    Rect(&close->object()).SetSizeDelta({64, 64});  // its icon is its caption
    dialog.SetCloseButton(close);

    // The two tabs along the top, each with its list below.
    std::vector<CubeDialogView::TabData> tabs;
    // Both are filled in by the loop, one per tab type, and passed to the presenter at the end.
    CharacterListController* characters = nullptr;
    CubeListController* cubes = nullptr;
    float x = -340;
    for (auto [type, name, caption] : {std::tuple{CubeDialog::TabType::Character, "CharacterTab", "CUBE_TAB_CHARACTER"},
                                       std::tuple{CubeDialog::TabType::Cube, "CubeTab", "CUBE_TAB_CUBE"}}) {
      CubeDialogView::TabData tab;
      tab.type = type;
      auto* button = dialog_templates::MakeButton(name, &body, {x, 250});
      Rect(&button->object()).SetSizeDelta({220, 64});
      // Active and Inactive both cover the whole button; SetTabSelected makes one of them visible
      // by alpha.
      auto* active = MakeRect("Active", &button->object());
      dialog_templates::Stretch(active);
      active->AddComponent<engine::Image>()->SetColor({0.98f, 0.75f, 0.2f, 1});
      tab.activeCanvasGroup = active->AddComponent<engine::CanvasGroup>();
      auto* inactive = MakeRect("Inactive", &button->object());
      dialog_templates::Stretch(inactive);
      inactive->AddComponent<engine::Image>()->SetColor({0.55f, 0.6f, 0.7f, 1});
      tab.inactiveCanvasGroup = inactive->AddComponent<engine::CanvasGroup>();
      voxel_ui::AddCaption(&button->object(), caption, 26);
      tab.button = button;
      auto* content = MakeRect(std::string(name) + "Content", &body);
      Rect(content).SetSizeDelta({560, 470});
      // Both tabs' contents have the same place and size, so only their canvas groups keep one
      // list from covering the other.
      Rect(content).SetAnchoredPosition({-190, -30});
      tab.contentCanvasGroup = content->AddComponent<engine::CanvasGroup>();
      if (type == CubeDialog::TabType::Character) {
        characters = voxel_ui::BuildList<CharacterListController>(content, generator, 3, {560, 470});
      } else {
        cubes = voxel_ui::BuildList<CubeListController>(content, generator, 3, {560, 470});
      }
      tabs.push_back(tab);
      // The first tab is at x = -340 and the second at -340 + 240 = -100; with buttons 220 wide
      // that leaves a gap of 20.
      x += 240;
    }

    // The preview on the right: its own camera draws the cube root into the picture.
    auto* picture = MakeRect("Preview", &body);
    Rect(picture).SetSizeDelta({360, 360});
    Rect(picture).SetAnchoredPosition({280, 20});
    voxel_ui::PreviewStudio studio = voxel_ui::BuildPreviewStudio(&dialog.object(), picture, "CubePreview", {0, -6000, 0});
    studio.rotateView->SetPlayer(&studio.avatar->transform(), studio.avatar->Customize());

    auto* place = dialog_templates::MakeButton("PlaceButton", &body, {200, -240});
    Rect(&place->object()).SetSizeDelta({160, 64});
    voxel_ui::AddCaption(&place->object(), "CUBE_PLACE", 26);
    auto* create = dialog_templates::MakeButton("CreateButton", &body, {370, -240});
    Rect(&create->object()).SetSizeDelta({160, 64});
    voxel_ui::AddCaption(&create->object(), "CUBE_NEW", 26);
    auto* edit = dialog_templates::MakeButton("EditButton", &body, {370, -160});
    Rect(&edit->object()).SetSizeDelta({160, 64});
    voxel_ui::AddCaption(&edit->object(), "CUBE_EDIT", 26);

    auto* view = dialog.object().AddComponent<CubeDialogView>();
    view->SetParts(studio.cubeRoot, place, create, edit, std::move(tabs));
    // PreviewPicture is not added in this function but read from the object given to
    // BuildPreviewStudio, so this has to stay after the studio is built.
    view->SetPreviewPicture(picture->GetComponent<PreviewPicture>());
    auto* presenter = dialog.object().AddComponent<CubeDialogPresenter>();
    presenter->SetParts(&dialog, view, cubes, characters, studio.avatar);
    dialog.object().AddComponent<CubeDialogLifetimeScope>();  // last: injects the presenter
  });
}

}  // namespace hv
