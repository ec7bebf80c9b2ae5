/*
 * Turns voxel lists into square pictures with a small studio that is built once, in OnCreate.
 * GenerateThumbnailAsync admits a request when the generator is free and picks the cube or the
 * character path; both fit their model into a box of 1 unit round the cube root and end in Render,
 * which reads the shared texture back. A cube gets a temporary object that is destroyed
 * afterwards, while a character borrows the preview avatar and gives its cubes back. The models
 * are held through Refs across the waits, since they may be destroyed meanwhile.
 */
#include "Core/Players/Voxel/CubeThumbnailGenerator.h"

#include "Core/Players/Voxel/NovimCraftCube.h"
#include "Core/Players/Voxel/VoxelGeometry.h"

#include "Core/Players/Avatar/Customize/AvatarLayers.h"

#include "engine/Async/Waits.h"
#include "engine/Render/Light.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>

namespace hv {

namespace {

// Far below any world: the main camera never sees the models.
constexpr engine::Vector3 kStudio{0, -5000, 0};
// Frames a newly worn skin takes to settle on its bones before it is drawn on.
constexpr int kSkinSettleFrames = 6;

}  // namespace

// Callers divide by the result, so the floor of 0.01 keeps the scale finite for empty or tiny
// bounds. A size of (2, 4, 1) gives 4 and thus a scale of 0.25.
float CubeThumbnailGenerator::GetMaxScale(const engine::Bounds& bounds) {
  const engine::Vector3 size = bounds.size();
  return std::max({size.x, size.y, size.z, 0.01f});
}

void CubeThumbnailGenerator::OnCreate() {
  auto* studio = engine::SceneObject::Create("ThumbnailStudio", &object());
  studio->transform().SetPosition(kStudio);
  auto* cameraObject = engine::SceneObject::Create("ThumbnailCamera", studio);
  cameraObject->transform().SetLocalPosition({1.1f, 0.9f, -1.4f});
  // The direction is the camera's local position negated, so it looks straight at the studio's
  // origin, where the cube root stands.
  cameraObject->transform().SetLocalRotation(engine::Quaternion::LookRotation(engine::Vector3(-1.1f, -0.9f, 1.4f)));
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetFieldOfView(40.f);
  camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
  camera->SetBackgroundColor({0.86f, 0.9f, 0.96f, 1.f});
  // The preview avatar's voxels lie on the online cubes' layer; its skin is hidden.
  camera->SetCullingMask(
      static_cast<int32_t>((1u << VoxelGeometry::Layer(kLayer)) | (1u << AvatarLayers::kOnlineCubeLayer)));
  renderTexture_ = std::make_shared<engine::RenderTexture>(kSize, kSize, 24);
  camera->SetTargetTexture(renderTexture_);
  camera->SetEnabled(false);
  camera_ = camera;
  auto* root = engine::SceneObject::Create("CubeRoot", studio);
  cubeRoot_ = &root->transform();
  // Turned to face the camera; fitted to the figure at each character.
  previewAvatar_ = BuildPreviewAvatar(root, "PreviewAvatar", true);
  previewAvatar_->transform().SetLocalRotation(engine::Quaternion::AngleAxis(180.f, engine::Vector3::Up()));
}

OnlinePlayerCustomize* CubeThumbnailGenerator::PreviewAvatar() const {
  auto* avatar = previewAvatar_.Get();
  return avatar ? avatar->Customize() : nullptr;
}

// The voxels are taken by value because the request may wait for others long after the caller's
// list is gone.
engine::Task<std::shared_ptr<engine::Texture2D>> CubeThumbnailGenerator::GenerateThumbnailAsync(
    std::vector<VoxelData> voxels, bool isCharacter) {
  auto free = engine::WaitUntil([this] { return !isBusy_; }, DestroyToken());
  co_await free;
  isBusy_ = true;
  std::shared_ptr<engine::Texture2D> picture;
  try {
    auto making = isCharacter ? GenerateCharacterThumbnail(std::move(voxels)) : GenerateCubeThumbnail(std::move(voxels));
    picture = co_await making;
  } catch (...) {
    isBusy_ = false;
    // An exception inside Render skips its own switching off, so the camera is turned off here
    // before the error goes on to the caller.
    if (auto* camera = camera_.Get()) camera->SetEnabled(false);
    throw;
  }
  isBusy_ = false;
  co_return picture;
}

engine::Task<std::shared_ptr<engine::Texture2D>> CubeThumbnailGenerator::GenerateCubeThumbnail(
    std::vector<VoxelData> voxels) {
  auto* model = engine::SceneObject::Create("ThumbnailCube", cubeRoot_->owner());
  // The camera draws two layers only; on another one the model would be missing from the picture.
  model->SetLayer(VoxelGeometry::Layer(kLayer));
  auto* cube = model->AddComponent<NovimCraftCube>();
  // Place id -1 stands for no placed cube: Explode ignores such a cube.
  cube->Initialize(std::move(voxels), -1);
  const engine::Bounds bounds = cube->Mesh()->bounds();
  const float scale = 1.f / GetMaxScale(bounds);
  model->transform().SetLocalScale({scale, scale, scale});
  // Moves the scaled centre of the bounds onto the root. With a largest side of 4 and a centre of
  // (1, 2, 0) the scale is 0.25 and the position (-0.25, -0.5, 0).
  model->transform().SetLocalPosition(bounds.center * -scale);
  model->transform().SetLocalRotation(engine::Quaternion::Identity());
  engine::Ref<engine::SceneObject> alive(model);
  std::shared_ptr<engine::Texture2D> picture;
  try {
    auto rendering = Render();
    picture = co_await rendering;
  } catch (...) {
    if (auto* m = alive.Get()) engine::Destroy(m);
    throw;
  }
  if (auto* m = alive.Get()) engine::Destroy(m);
  co_return picture;
}

engine::Task<void> CubeThumbnailGenerator::LayoutCharacter(std::vector<VoxelData> voxels) {
  OnlinePlayerCustomize* avatar = PreviewAvatar();
  if (!avatar) throw std::runtime_error("the thumbnail generator has no preview avatar");
  engine::Ref<OnlinePlayerCustomize> held(avatar);
  if (avatar->CurrentSkin().Address != kVoxelPreviewSkin) {
    auto wearing = avatar->RequestUpdateSkin(kVoxelPreviewSkin, nullptr, true);
    co_await wearing;
    auto settling = engine::DelayFrames(kSkinSettleFrames, DestroyToken());
    co_await settling;
  }
  // Both objects are looked up again after the waits. If either is gone the layout ends quietly,
  // without an error.
  avatar = held.Get();
  auto* root = previewAvatar_.Get();
  if (!avatar || !root) co_return;
  avatar->RequestUpdateCube(std::move(voxels));
  // The bones stand where the skin's pose puts them once the animator has run.
  auto posed = engine::NextFrame(DestroyToken());
  co_await posed;
  avatar = held.Get();
  root = previewAvatar_.Get();
  if (!avatar || !root) co_return;
  // Fitted like a cube: the figure's bounds centred on the cube root, 1 unit at most.
  bool any = false;
  engine::Bounds bounds;
  for (const auto& cube : avatar->CubeObjects()) {
    if (!cube.Get()) continue;
    for (auto* renderer : cube->GetComponentsInChildren<engine::Renderer>(true)) {
      // The first renderer's bounds replace the default ones; encapsulating them instead would
      // draw the default box into the figure's size.
      if (!any) bounds = renderer->bounds();
      else bounds.Encapsulate(renderer->bounds());
      any = true;
    }
  }
  if (!any) co_return;
  engine::Transform& t = root->transform();
  const float before = t.localScale().x;
  // The bounds were measured at the scale left by the previous character, so the new scale is
  // relative to it: at 0.5 a figure measuring 2 gets 0.25.
  const float scale = before / GetMaxScale(bounds);
  const engine::Vector3 centre = cubeRoot_->InverseTransformPoint(bounds.center);
  const engine::Vector3 from = t.localPosition();
  // Scaling about the avatar's root moves the centre with it.
  t.SetLocalScale({scale, scale, scale});
  // The centre lies (centre - from) away from the avatar's root and that distance shrinks with the
  // scale, so the opposite offset puts it on the cube root. With from at 0, a centre at height 1
  // and a scale going from 0.5 to 0.25, y becomes -0.5.
  t.SetLocalPosition((from - centre) * (scale / before));
}

engine::Task<std::shared_ptr<engine::Texture2D>> CubeThumbnailGenerator::GenerateCharacterThumbnail(
    std::vector<VoxelData> voxels) {
  auto laying = LayoutCharacter(std::move(voxels));
  std::shared_ptr<engine::Texture2D> picture;
  try {
    co_await laying;
    auto rendering = Render();
    picture = co_await rendering;
  } catch (...) {
    if (auto* avatar = PreviewAvatar()) avatar->ResetCubes();
    throw;
  }
  // Clears the figure on success as on failure, or its voxels would stay on the avatar. The skin
  // stays on, which spares the next character the loading and settling.
  if (auto* avatar = PreviewAvatar()) avatar->ResetCubes();
  co_return picture;
}

engine::Task<std::shared_ptr<engine::Texture2D>> CubeThumbnailGenerator::Render() {
  camera_->SetEnabled(true);
  // The frame's end draws the enabled camera; the next frame reads what it drew.
  auto drawn = engine::DelayFrames(2, DestroyToken());
  co_await drawn;
  // Read while the busy mark is still set, since the next request draws into the same texture.
  std::shared_ptr<engine::Texture2D> picture = renderTexture_->ReadPixels();
  camera_->SetEnabled(false);
  co_return picture;
}

}  // namespace hv
