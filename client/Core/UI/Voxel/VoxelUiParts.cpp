/*
 * Builds shared pieces of the voxel screens as scene objects and runs the preview picture.
 * BuildScroller fills its row template with cells from BuildCell; BuildPreviewStudio places an
 * avatar, a cube root and a camera, and joins the camera to a PreviewPicture through one render
 * texture. While live, the picture shows that texture directly; on a refresh it shows a copy read
 * back from it. Built objects hang under the parents passed in, and the raw pointers returned only
 * refer to them.
 */
#include "Core/UI/Voxel/VoxelUiParts.h"

#include "Core/Players/Avatar/Customize/AvatarLayers.h"
#include "Core/Players/Voxel/PreviewAvatar.h"
#include "Core/Players/Voxel/VoxelGeometry.h"
#include "Localize/LocalizedText.h"
#include "View/UI/DialogTemplates.h"

#include "engine/Async/Waits.h"
#include "engine/Render/Camera.h"
#include "engine/Render/RenderTexture.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Mask.h"

namespace hv {

void PreviewPicture::SetParts(engine::Camera* camera, std::shared_ptr<engine::RenderTexture> target,
                              engine::RawImage* image) {
  camera_ = camera;
  target_ = std::move(target);
  image_ = image;
}

engine::Task<void> PreviewPicture::RefreshAsync() {
  // The number lets only the newest call finish. If refresh 2 starts while refresh 1 waits,
  // refresh_ is 2, so the first call returns without switching off the camera the second still
  // needs.
  const int refresh = ++refresh_;
  if (auto* camera = camera_.Get()) camera->SetEnabled(true);
  // The frame's end draws the camera; the frame after reads what it drew.
  auto drawn = engine::DelayFrames(2, DestroyToken());
  co_await drawn;
  if (refresh != refresh_ || !target_) co_return;  // a later refresh reads instead
  if (auto* camera = camera_.Get()) camera->SetEnabled(false);
  std::shared_ptr<engine::Texture2D> picture = target_->ReadPixels();
  // The image gets the new texture before the old one is destroyed, so it is not left showing a
  // destroyed texture.
  if (auto* image = image_.Get()) image->SetTexture(picture);
  if (shown_) shown_->Destroy();
  shown_ = std::move(picture);
}

void PreviewPicture::SetLive(bool live) {
  live_ = live;
  // Leaving live mode also stops the camera; from then on the picture changes only through a
  // refresh.
  if (auto* camera = camera_.Get()) camera->SetEnabled(live);
}

void PreviewPicture::OnLateUpdate() {
  auto* image = image_.Get();
  // Without a drawing backend (headless) the camera never draws into its texture.
  if (!live_ || !image || !target_ || target_->surface() == nullptr) return;
  image->SetRenderTexture(target_);
}

void PreviewPicture::OnDestroy() {
  // The read-back texture belongs to this component alone: the copy constructor leaves shown_
  // empty, so a clone does not destroy the same texture again. The render texture is shared and is
  // merely released.
  if (shown_) shown_->Destroy();
  shown_.reset();
}

}  // namespace hv

namespace hv::voxel_ui {

using dialog_templates::MakeRect;
using dialog_templates::Rect;

engine::Label* AddCaption(engine::SceneObject* parent, const std::string& key, float size) {
  auto* o = MakeRect("Text", parent);
  dialog_templates::Stretch(o);
  auto* label = o->AddComponent<engine::Label>();
  label->SetColor({1, 1, 1, 1});
  label->SetFontSize(size);
  label->SetAlignment(engine::Alignment::MiddleCenter);
  // The caption takes no raycasts, so a tap on the text reaches what lies beneath it.
  label->SetRaycastTarget(false);
  auto* text = o->AddComponent<LocalizedText>();
  text->SetTextLabel(label);
  text->SetKey(key);
  return label;
}

CubeListCell* BuildCell(engine::SceneObject* parent, engine::Vector2 size) {
  auto* cell = MakeRect("CubeListCell", parent);
  Rect(cell).SetSizeDelta(size);
  cell->AddComponent<engine::CanvasGroup>();
  auto* fader = cell->AddComponent<EasyFadeUIView>();
  auto* frame = cell->AddComponent<engine::Image>();
  frame->SetColor({0.2f, 0.22f, 0.28f, 0.9f});
  auto* button = cell->AddComponent<engine::Button>();
  auto* thumbnail = MakeRect("Thumbnail", cell);
  // Leaves 5 units of the frame visible on each side: a 110 x 110 cell gets a 100 x 100 thumbnail.
  Rect(thumbnail).SetSizeDelta(size - engine::Vector2(10, 10));
  auto* image = thumbnail->AddComponent<engine::RawImage>();
  // Thumbnail and mark both ignore raycasts, which leaves the frame, on the button's own object,
  // to take the taps.
  image->SetRaycastTarget(false);
  auto* mark = MakeRect("Selected", cell);
  Rect(mark).SetSizeDelta({size.x, 8});
  // Half the bar's height above the cell's bottom edge: for a cell 110 high, y is -55 + 4 = -51.
  Rect(mark).SetAnchoredPosition({0, -size.y / 2 + 4});
  auto* markImage = mark->AddComponent<engine::Image>();
  markImage->SetColor({0.98f, 0.75f, 0.2f, 1});
  markImage->SetRaycastTarget(false);
  mark->SetActive(false);
  auto* component = cell->AddComponent<CubeListCell>();
  component->SetParts(image, button, fader, mark);
  return component;
}

engine::RecyclingListView* BuildScroller(engine::SceneObject* parent, engine::Vector2 size, CubeListRowGroup*& row,
                                         int cellsPerRow, float rowHeight) {
  auto* list = MakeRect("List", parent);
  Rect(list).SetSizeDelta(size);
  auto* viewport = MakeRect("Viewport", list);
  Rect(viewport).SetSizeDelta(size);
  viewport->AddComponent<engine::Image>()->SetColor({0.1f, 0.1f, 0.14f, 0.35f});
  // The mask clips by the image beside it, so rows scrolled past the viewport's edges are not
  // drawn.
  viewport->AddComponent<engine::Mask>();
  auto* content = engine::SceneObject::Create<engine::RectTransform>("Content", viewport);
  auto* contentRect = engine::RectTransform::Of(content);
  // Stretched along the viewport's top edge with the pivot at the top, the content keeps the
  // viewport's width and grows downwards. The zero size delta below means no extra width and no
  // height until one is set.
  contentRect->SetAnchors({0, 1}, {1, 1});
  contentRect->SetPivot({0.5f, 1});
  contentRect->SetSizeDelta({0, 0});
  auto* scroll = list->AddComponent<engine::ScrollView>();
  scroll->SetViewport(engine::RectTransform::Of(viewport));
  scroll->SetContent(contentRect);
  scroll->SetHorizontal(false);
  auto* recycler = list->AddComponent<engine::RecyclingListView>();

  // The row template sits beside the viewport, not in the content, and is switched off at the end
  // so that it does not show itself. The caller gets it through `row`, whose old value is
  // overwritten.
  auto* rowObject = MakeRect("CubeListRowGroup", list);
  Rect(rowObject).SetSizeDelta({size.x, rowHeight});
  std::vector<CubeListCell*> cells;
  // Cells are spaced by the row height and are 10 smaller, which leaves a gap of 10 between
  // neighbours.
  const float cellSize = rowHeight - 10;
  for (int i = 0; i < cellsPerRow; ++i) {
    CubeListCell* cell = BuildCell(rowObject, {cellSize, cellSize});
    // Cells run from the left edge. With a width of 560, three cells and a row height of 186, the
    // centres are -187, -1 and 185. The number of cells times the row height has to fit the width;
    // here 558 fits in 560.
    Rect(&cell->object()).SetAnchoredPosition({-size.x / 2 + rowHeight * (static_cast<float>(i) + 0.5f), 0});
    cells.push_back(cell);
  }
  row = rowObject->AddComponent<CubeListRowGroup>();
  row->SetCells(std::move(cells));
  rowObject->SetActive(false);
  return recycler;
}

PreviewStudio BuildPreviewStudio(engine::SceneObject* owner, engine::SceneObject* picture, std::string_view layerName,
                                 engine::Vector3 position) {
  const int layer = VoxelGeometry::Layer(layerName);
  auto* studio = engine::SceneObject::Create("PreviewStudio", owner);
  studio->transform().SetPosition(position);
  PreviewStudio made;
  made.avatar = BuildPreviewAvatar(studio, "PreviewAvatar", true);
  auto* root = engine::SceneObject::Create("CubeRoot", made.avatar->owner());
  // Measured from the avatar's object, so the cubes keep their place above it wherever the studio
  // stands.
  root->transform().SetLocalPosition(CubeRotateCharacterView::kCubePivot);
  root->SetLayer(layer);
  made.cubeRoot = &root->transform();

  // The camera looks at the avatar's front from its pivot, which the view puts on the avatar.
  auto* pivot = engine::SceneObject::Create("PreviewCameraPivot", picture);
  auto* cameraObject = engine::SceneObject::Create("PreviewCamera", pivot);
  // Set 3.8 in front of the pivot and looking back at it, so turning the pivot swings the camera
  // round the avatar.
  cameraObject->transform().SetLocalPosition({0.f, 0.f, 3.8f});
  cameraObject->transform().SetLocalRotation(engine::Quaternion::LookRotation(engine::Vector3(0.f, 0.f, -1.f)));
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetFieldOfView(40.f);
  camera->SetFarClipPlane(100.f);
  camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
  camera->SetBackgroundColor({0.8f, 0.86f, 0.94f, 1.f});
  // One bit per layer: layer 5 would add 32. Only the cube layer and the avatar's voxel layer are
  // drawn, so the rest of the world stays out of the picture. The layer has to be within 0 to 31
  // for the shift to be valid.
  camera->SetCullingMask(static_cast<int32_t>((1u << layer) | (1u << AvatarLayers::kOnlineCubeLayer)));
  auto target = std::make_shared<engine::RenderTexture>(256, 256, 24);
  camera->SetTargetTexture(target);
  // The picture takes the drags; its image shows the camera's texture.
  picture->AddComponent<engine::Image>()->SetColor({0.f, 0.f, 0.f, 0.f});
  auto* shown = engine::SceneObject::Create<engine::RectTransform>("Picture", picture);
  dialog_templates::Stretch(shown);
  auto* image = shown->AddComponent<engine::RawImage>();
  image->SetRaycastTarget(false);
  auto* preview = picture->AddComponent<PreviewPicture>();
  preview->SetParts(camera, target, image);
  // Comes after SetParts, because SetLive switches on the camera it has been given.
  preview->SetLive(true);
  made.rotateView = picture->AddComponent<CubeRotateCharacterView>();
  made.rotateView->SetParts({&pivot->transform(), camera, engine::RectTransform::Of(picture), nullptr});
  // The pivot hangs under the UI picture, so the view needs the studio's own position to find the
  // avatar.
  made.rotateView->playerPosition = position;
  return made;
}

}  // namespace hv::voxel_ui
