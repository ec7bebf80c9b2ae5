#include "Core/Players/Voxel/CubeThumbnailGenerator.h"

#include "Core/Players/Voxel/NovimCraftCube.h"
#include "Core/Players/Voxel/VoxelGeometry.h"

#include "engine/Async/Waits.h"
#include "engine/Render/Light.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>

namespace hv {

namespace {

// Far below any world: the main camera never sees the models.
constexpr engine::Vector3 kStudio{0, -5000, 0};

}  // namespace

float CubeThumbnailGenerator::GetMaxScale(const engine::Bounds& bounds) {
  const engine::Vector3 size = bounds.size();
  return std::max({size.x, size.y, size.z, 0.01f});
}

void CubeThumbnailGenerator::OnCreate() {
  auto* studio = engine::SceneObject::Create("ThumbnailStudio", &object());
  studio->transform().SetPosition(kStudio);
  auto* cameraObject = engine::SceneObject::Create("ThumbnailCamera", studio);
  cameraObject->transform().SetLocalPosition({1.1f, 0.9f, -1.4f});
  cameraObject->transform().SetLocalRotation(engine::Quaternion::LookRotation(engine::Vector3(-1.1f, -0.9f, 1.4f)));
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetFieldOfView(40.f);
  camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
  camera->SetBackgroundColor({0.86f, 0.9f, 0.96f, 1.f});
  camera->SetCullingMask(static_cast<int32_t>(1u << VoxelGeometry::Layer(kLayer)));
  renderTexture_ = std::make_shared<engine::RenderTexture>(kSize, kSize, 24);
  camera->SetTargetTexture(renderTexture_);
  camera->SetEnabled(false);
  camera_ = camera;
  auto* root = engine::SceneObject::Create("CubeRoot", studio);
  cubeRoot_ = &root->transform();
}

engine::Task<std::shared_ptr<engine::Texture2D>> CubeThumbnailGenerator::GenerateThumbnailAsync(
    std::vector<VoxelData> voxels, bool isCharacter) {
  (void)isCharacter;
  auto free = engine::WaitUntil([this] { return !isBusy_; }, DestroyToken());
  co_await free;
  isBusy_ = true;
  std::shared_ptr<engine::Texture2D> picture;
  try {
    auto making = GenerateCubeThumbnail(std::move(voxels));
    picture = co_await making;
  } catch (...) {
    isBusy_ = false;
    if (auto* camera = camera_.Get()) camera->SetEnabled(false);
    throw;
  }
  isBusy_ = false;
  co_return picture;
}

engine::Task<std::shared_ptr<engine::Texture2D>> CubeThumbnailGenerator::GenerateCubeThumbnail(
    std::vector<VoxelData> voxels) {
  auto* model = engine::SceneObject::Create("ThumbnailCube", cubeRoot_->owner());
  model->SetLayer(VoxelGeometry::Layer(kLayer));
  auto* cube = model->AddComponent<NovimCraftCube>();
  cube->Initialize(std::move(voxels), -1);
  const engine::Bounds bounds = cube->Mesh()->bounds();
  const float scale = 1.f / GetMaxScale(bounds);
  model->transform().SetLocalScale({scale, scale, scale});
  model->transform().SetLocalPosition(bounds.center * -scale);
  model->transform().SetLocalRotation(engine::Quaternion::Identity());
  engine::Ref<engine::SceneObject> alive(model);
  camera_->SetEnabled(true);
  // The frame's end draws the enabled camera; the next frame reads what it drew.
  auto drawn = engine::DelayFrames(2, DestroyToken());
  co_await drawn;
  std::shared_ptr<engine::Texture2D> picture = renderTexture_->ReadPixels();
  camera_->SetEnabled(false);
  if (auto* m = alive.Get()) engine::Destroy(m);
  co_return picture;
}

}  // namespace hv
