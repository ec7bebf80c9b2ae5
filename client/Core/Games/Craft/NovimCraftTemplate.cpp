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
#include "View/UI/HudScale.h"
#include "View/UI/SafeArea.h"
#include "View/UI/SortingOrders.h"

#include "engine/UI/Canvas.h"
#include "engine/Physics/Collider.h"
#include "engine/Render/Renderer.h"
#include "engine/UI/Image.h"

#include <algorithm>
#include <string>

namespace hv {

using dialog_templates::MakeButton;
using dialog_templates::MakeRect;
using dialog_templates::Rect;

namespace {

constexpr int kToolBarCells = 5;

// The parts are laid out in points of the HUD's canvas, on its grid. The HUD's bottom
// row holds the chat button at the left and, at the right, the emote button, the voice
// controls and the sound settings, under a second row of the voice's counter and meters.
constexpr float kMargin = kHudMargin;
constexpr float kButton = kHudButtonSize;
constexpr float kGap = kHudGap;
constexpr float kStep = kHudStep;
constexpr float kChatButtonRight = kMargin + kButton;
constexpr float kVoiceRowWidth = 492;  // from the right edge to the sound settings' left
constexpr float kVoiceCountersTop = 156;
// Upright, the rows over the voice's counters hold the open chat panel and, above it,
// the raid's weapon and attack parts (up to 604): the tools go above them where that
// leaves them under the HUD's left column (its foot this far below the top), else
// (a short screen) in the first free row above the counters.
constexpr float kUprightRowBottom = 612;
constexpr float kLeftColumnFoot = kMargin + 4 * kStep + 72 + kGap + kButton;
static_assert(kUprightRowBottom > kHudChatPanelTop + kStep, "above the chat panel and the raid's row over it");
constexpr float kCellStep = 92;
constexpr float kToolBarWidth = kToolBarCells * kCellStep;
constexpr engine::Vector2 kPlaceButtonSize{120, kButton};

engine::Button* CaptionButton(const std::string& name, engine::SceneObject* parent, engine::Vector2 size,
                              const std::string& caption) {
  engine::Button* button = MakeButton(name, parent, {0, 0});
  auto& rect = Rect(&button->object());
  rect.SetAnchors({0, 0}, {0, 0});
  rect.SetPivot({0, 0});
  rect.SetSizeDelta(size);
  voxel_ui::AddCaption(&button->object(), caption, 24);
  return button;
}

// Keeps the cube dialog's button, the weapon button and the tool bar in one row, with
// the place buttons above the bar's middle: in the HUD's bottom row between the chat
// button and the voice controls where the row fits there (landscape), else upright above
// the open chat panel and the raid's parts, or on a narrower landscape screen in the
// first free row above the voice's counters; the bar on a row of its own under the two
// buttons where even that is too narrow.
class CraftPartsPlacement : public engine::Behaviour {
 public:
  struct Parts {
    engine::RectTransform* cubes;
    engine::RectTransform* weapon;
    engine::RectTransform* bar;
    engine::RectTransform* place;
    engine::RectTransform* finish;
  };
  void SetParts(const Parts& parts) {
    for (auto [ref, rect] : {std::pair{&cubes_, parts.cubes}, std::pair{&weapon_, parts.weapon},
                             std::pair{&bar_, parts.bar}, std::pair{&place_, parts.place},
                             std::pair{&finish_, parts.finish}}) {
      *ref = engine::Ref<engine::RectTransform>(rect);
    }
  }

 protected:
  void OnStart() override { Place(); }
  void OnLateUpdate() override { Place(); }

 private:
  void Place() {
    const float width = Rect(&object()).rect().width;
    const float height = Rect(&object()).rect().height;
    if ((width == width_ && height == height_) || width <= 0) return;
    width_ = width;
    height_ = height;
    const float row = 2 * kStep + kToolBarWidth;
    float left = kChatButtonRight + kGap;
    float right = width - kVoiceRowWidth - kGap;
    float bottom = kMargin;
    if (right - left < row) {
      left = kMargin;
      right = width - kMargin;
      const bool clearOfColumns = kUprightRowBottom + kButton + kGap <= height - kLeftColumnFoot;
      bottom = height > width && clearOfColumns ? kUprightRowBottom : kVoiceCountersTop + kGap;
    }
    const bool split = right - left < row;
    float barX = 0;
    if (!split) {
      const float x = std::max(left, (left + right - row) / 2);
      Put(cubes_, {x, bottom});
      Put(weapon_, {x + kStep, bottom});
      barX = x + 2 * kStep;
    } else {
      barX = std::max(left, (left + right - kToolBarWidth) / 2);
      Put(cubes_, {barX, bottom + kStep});
      Put(weapon_, {barX + kStep, bottom + kStep});
    }
    Put(bar_, {barX, bottom});
    // Side by side over the bar's middle; where the two buttons share that row, at its
    // right end.
    const float pair = 2 * kPlaceButtonSize.x + kGap;
    const float placeX = split ? barX + kToolBarWidth - pair : barX + (kToolBarWidth - pair) / 2;
    Put(place_, {placeX, bottom + kStep});
    Put(finish_, {placeX + kPlaceButtonSize.x + kGap, bottom + kStep});
  }
  static void Put(const engine::Ref<engine::RectTransform>& rect, engine::Vector2 at) {
    if (auto* r = rect.Get()) r->SetAnchoredPosition(at);
  }

  float width_ = -1, height_ = -1;
  engine::Ref<engine::RectTransform> cubes_, weapon_, bar_, place_, finish_;
};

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

  // Scaled and kept in the safe area as the area's HUD is, so that the parts keep to the
  // stretches the HUD leaves free at every screen size.
  auto* canvasObject = MakeRect("NovimCraftCanvas", root);
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(sorting_order::kGameControls);
  canvasObject->AddComponent<engine::CanvasScaler>()->SetScaleWithScreenSize(kHudReferenceResolution,
                                                                             kHudMatchWidthOrHeight);
  canvasObject->AddComponent<engine::CanvasRaycaster>();
  auto* safe = MakeRect("SafeArea", canvasObject);
  dialog_templates::Stretch(safe);
  safe->AddComponent<SafeArea>();

  auto* bar = MakeRect("NovimCraftToolBar", safe);
  Rect(bar).SetAnchors({0, 0}, {0, 0});
  Rect(bar).SetPivot({0, 0});
  Rect(bar).SetSizeDelta({kToolBarWidth, kButton});
  std::vector<CubeListCell*> cells;
  for (int i = 0; i < kToolBarCells; ++i) {
    CubeListCell* cell = voxel_ui::BuildCell(bar, {kButton, kButton});
    Rect(&cell->object()).SetAnchoredPosition({(static_cast<float>(i) - (kToolBarCells - 1) / 2.f) * kCellStep, 0});
    cell->SetInvisible();
    cells.push_back(cell);
  }
  auto* generator = root->AddComponent<CubeThumbnailGenerator>();
  auto* toolBar = bar->AddComponent<NovimCraftToolBar>();
  toolBar->SetParts(cells, generator);

  engine::Button* weapon = CaptionButton("WeaponButton", safe, {kButton, kButton}, "CRAFT_BOMB");
  auto* selected = MakeRect("Selected", &weapon->object());
  Rect(selected).SetSizeDelta({kButton, 8});
  Rect(selected).SetAnchoredPosition({0, -kButton / 2 + 4});
  auto* selectedImage = selected->AddComponent<engine::Image>();
  selectedImage->SetColor({0.98f, 0.75f, 0.2f, 1});
  selectedImage->SetRaycastTarget(false);
  // Its underline is a picture of its own, so it is framed here, not as a plain text button.
  if (auto* image = weapon->object().GetComponent<engine::Image>()) button_art::SetFrame(*image, button_art::kButtonFrame);
  auto* weaponButton = weapon->object().AddComponent<WeaponButton>();
  weaponButton->SetParts(weapon, selected);

  engine::Button* cubes = CaptionButton("CubeDialogButton", safe, {kButton, kButton}, "CRAFT_CUBES");
  auto* opener = cubes->object().AddComponent<OpenDialogButton>();
  opener->SetButton(cubes);
  opener->SetOpenDialog(DialogType::Of<CubeDialog>());

  engine::Button* place = CaptionButton("PlaceButton", safe, kPlaceButtonSize, "CRAFT_PLACE");
  auto* picture = MakeRect("Thumbnail", &place->object());
  Rect(picture).SetSizeDelta({40, 40});
  Rect(picture).SetAnchoredPosition({-36, 20});
  auto* placeImage = picture->AddComponent<engine::RawImage>();
  placeImage->SetRaycastTarget(false);
  engine::Button* finish = CaptionButton("PlaceFinishButton", safe, kPlaceButtonSize, "CRAFT_DONE");
  safe->AddComponent<CraftPartsPlacement>()->SetParts({&Rect(&cubes->object()), &Rect(&weapon->object()), &Rect(bar),
                                                       &Rect(&place->object()), &Rect(&finish->object())});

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
