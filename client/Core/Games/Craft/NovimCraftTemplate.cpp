#include "Core/Games/Craft/NovimCraftTemplate.h"

#include "Core/Records/CustomRule/CustomRuleData.h"
#include "Core/Games/Host/CustomGameHandler.h"
#include "Core/Games/Craft/NovimCraftLifetimeScope.h"
#include "Core/Games/Craft/NovimCraftPresenter.h"
#include "Core/UI/Hud/OpenDialogButton.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Voxel/PreviewAvatar.h"
#include "Core/Players/Voxel/VoxelCreator.h"
#include "Core/Players/Voxel/VoxelGeometry.h"
#include "Core/UI/Voxel/CubeDialog.h"
#include "Core/UI/Voxel/VoxelUiParts.h"
#include "View/UI/ButtonArt.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/SortingOrders.h"

#include "engine/UI/Canvas.h"
#include "engine/Physics/Collider.h"
#include "engine/Render/Renderer.h"
#include "engine/UI/Image.h"

#include <string>

namespace hv {

using dialog_templates::MakeButton;
using dialog_templates::MakeRect;
using dialog_templates::Rect;

namespace {

constexpr int kToolBarCells = 5;

engine::Button* CaptionButton(const std::string& name, engine::SceneObject* parent, engine::Vector2 anchor,
                              engine::Vector2 at, engine::Vector2 size, const std::string& caption) {
  engine::Button* button = MakeButton(name, parent, {0, 0});
  auto& rect = Rect(&button->object());
  rect.SetAnchors(anchor, anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(at);
  voxel_ui::AddCaption(&button->object(), caption, 24);
  return button;
}

// A template's builder has no owner to be handed the user: the slot is read at each build.
bool InCreativeWorld() {
  auto* users = ServiceLocator::TryGet<UserRepositorySlot>();
  auto user = users ? users->current : nullptr;
  if (!user) return false;
  auto address = user->CurrentAddress();
  return address && address->areaName.value_or("") == kNovimCraftWorld;
}

}  // namespace

engine::SceneObject* BuildNovimCraftGame(engine::SceneObject* parent, bool withParts) {
  auto* root = engine::SceneObject::Create(std::string(CustomRuleData::GameID_NovimCraft), parent);
  if (!withParts) return root;

  auto* canvasObject = MakeRect("NovimCraftCanvas", root);
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(sorting_order::kGameControls);
  canvasObject->AddComponent<engine::CanvasRaycaster>();

  // The tool bar along the bottom centre, the weapon button and the cube dialog's
  // button left of it (the raid's buttons hold the right), the place buttons above it.
  auto* bar = MakeRect("NovimCraftToolBar", canvasObject);
  Rect(bar).SetAnchors({0.5f, 0}, {0.5f, 0});
  Rect(bar).SetSizeDelta({kToolBarCells * 100.f, 100});
  Rect(bar).SetAnchoredPosition({0, 64});
  std::vector<CubeListCell*> cells;
  for (int i = 0; i < kToolBarCells; ++i) {
    CubeListCell* cell = voxel_ui::BuildCell(bar, {92, 92});
    Rect(&cell->object()).SetAnchoredPosition({(static_cast<float>(i) - (kToolBarCells - 1) / 2.f) * 100.f, 0});
    cell->SetInvisible();
    cells.push_back(cell);
  }
  auto* generator = root->AddComponent<CubeThumbnailGenerator>();
  auto* toolBar = bar->AddComponent<NovimCraftToolBar>();
  toolBar->SetParts(cells, generator);

  engine::Button* weapon = CaptionButton("WeaponButton", canvasObject, {0.5f, 0}, {-320, 64}, {96, 96}, "CRAFT_BOMB");
  auto* selected = MakeRect("Selected", &weapon->object());
  Rect(selected).SetSizeDelta({96, 8});
  Rect(selected).SetAnchoredPosition({0, -44});
  auto* selectedImage = selected->AddComponent<engine::Image>();
  selectedImage->SetColor({0.98f, 0.75f, 0.2f, 1});
  selectedImage->SetRaycastTarget(false);
  // Its underline is a picture of its own, so it is framed here, not as a plain text button.
  if (auto* image = weapon->object().GetComponent<engine::Image>()) button_art::SetFrame(*image, button_art::kButtonFrame);
  auto* weaponButton = weapon->object().AddComponent<WeaponButton>();
  weaponButton->SetParts(weapon, selected);

  engine::Button* cubes = CaptionButton("CubeDialogButton", canvasObject, {0.5f, 0}, {-430, 64}, {96, 96}, "CRAFT_CUBES");
  auto* opener = cubes->object().AddComponent<OpenDialogButton>();
  opener->SetButton(cubes);
  opener->SetOpenDialog(DialogType::Of<CubeDialog>());

  engine::Button* place = CaptionButton("PlaceButton", canvasObject, {0.5f, 0}, {-70, 180}, {120, 96}, "CRAFT_PLACE");
  auto* picture = MakeRect("Thumbnail", &place->object());
  Rect(picture).SetSizeDelta({40, 40});
  Rect(picture).SetAnchoredPosition({-36, 20});
  auto* placeImage = picture->AddComponent<engine::RawImage>();
  placeImage->SetRaycastTarget(false);
  engine::Button* finish = CaptionButton("PlaceFinishButton", canvasObject, {0.5f, 0}, {70, 180}, {120, 96}, "CRAFT_DONE");

  auto* previewRoot = engine::SceneObject::Create("PlacePreviewRoot", root);
  auto* cubeParent = engine::SceneObject::Create("NovimCraftCubes", root);
  auto* view = root->AddComponent<NovimCraftView>();
  view->SetParts(place, finish, &previewRoot->transform(), canvas, placeImage);
  view->SetAPoseAnimatorController(NovimCraftView::MakeAPoseAnimatorController());
  // The reference avatar whose bones saved characters are measured on, out of sight.
  auto* referenceStand = engine::SceneObject::Create("ReferenceAvatarStand", root);
  referenceStand->transform().SetPosition({0, -7000, 0});
  OnlinePlayerAvatar* referenceAvatar = BuildPreviewAvatar(referenceStand, "ReferenceAvatar");
  // No script engine runs: the module's name and references are set, never read.
  auto* mjsLoader = root->AddComponent<MjsLoader>();
  mjsLoader->SetParts({"", nullptr, nullptr, &cubeParent->transform()});
  // Instanced voxels of documents, with pooled colliders near the player.
  auto* voxelObject = engine::SceneObject::Create("VoxelTemplate", root);
  voxelObject->SetActive(false);
  auto* voxelRenderer = voxelObject->AddComponent<engine::ModelRenderer>();
  voxelRenderer->SetMesh(VoxelGeometry::UnitCube());
  voxelRenderer->SetBaseMaterial(VoxelGeometry::VoxelMaterial(engine::Color::White()));
  auto* colliderObject = engine::SceneObject::Create("VoxelColliderTemplate", root);
  colliderObject->SetActive(false);
  colliderObject->SetLayer(VoxelGeometry::Layer(VoxelGeometry::kNovim02));
  colliderObject->AddComponent<engine::BoxCollider>();
  auto* voxelCreator = root->AddComponent<VoxelCreator>();
  voxelCreator->SetParts({VoxelGeometry::UnitCube(), VoxelGeometry::VertexColorMaterial(), voxelObject, colliderObject});
  auto* pool = root->AddComponent<MeshCreatePresenter>();
  auto* presenter = root->AddComponent<NovimCraftPresenter>();
  presenter->SetParts({view, toolBar, weaponButton, pool, cubeParent, voxelCreator, referenceAvatar, mjsLoader});
  root->AddComponent<NovimCraftLifetimeScope>();
  return root;
}

void RegisterNovimCraftTemplate(engine::AssetRegistry& registry) {
  registry.RegisterTemplate(CustomGameHandler::TemplateAddress(CustomRuleData::GameID_NovimCraft),
                            [](engine::SceneObject* parent) { return BuildNovimCraftGame(parent, InCreativeWorld()); });
}

}  // namespace hv
