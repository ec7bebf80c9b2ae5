#pragma once
// CubeThumbnailGenerator: renders a voxel list off screen into a new texture for the
// cells of the cube and character lists and of the tool bar. One camera, switched off
// between renders, draws one request at a time into one render texture; later requests
// wait until it is free. The cube is made under the generator's own root, far below the
// world, on a layer only its camera draws.
//
//   auto* generator = object->AddComponent<hv::CubeThumbnailGenerator>();
//   auto making = generator->GenerateThumbnailAsync(voxels, false);
//   std::shared_ptr<engine::Texture2D> picture = co_await making;   // the caller's
//
// A character is built on the bones of the generator's own preview avatar, which wears
// the preview skin (loaded at the first character, then kept), and the figure is fitted
// to a unit box like a cube. The busy mark is cleared whatever becomes of a render.
// Waits are bound to the generator. Main thread only.

#include "Core/Players/Voxel/PreviewAvatar.h"
#include "Core/Records/Voxel/VoxelData.h"

#include "engine/Async/Task.h"
#include "engine/Math/Bounds.h"
#include "engine/Render/Camera.h"
#include "engine/Render/RenderTexture.h"
#include "engine/Render/Texture2D.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <memory>
#include <vector>

namespace hv {

class CubeThumbnailGenerator : public engine::Behaviour {
 public:
  static constexpr int kSize = 128;
  static constexpr std::string_view kLayer = "CubeThumbnail";

  CubeThumbnailGenerator() = default;
  CubeThumbnailGenerator(const CubeThumbnailGenerator& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(CubeThumbnailGenerator)

  engine::Task<std::shared_ptr<engine::Texture2D>> GenerateThumbnailAsync(std::vector<VoxelData> voxels,
                                                                          bool isCharacter);
  bool IsBusy() const { return isBusy_; }
  // The largest of the bounds' size on x, y and z and 0.01.
  static float GetMaxScale(const engine::Bounds& bounds);
  // The avatar a character thumbnail is built on (none until the generator wakes).
  OnlinePlayerCustomize* PreviewAvatar() const;
  // The character layout's first steps: the preview skin on (only when not worn yet),
  // the voxels on its bones, the figure fitted under the cube root. The cubes stay
  // until ResetCubes on the avatar.
  engine::Task<void> LayoutCharacter(std::vector<VoxelData> voxels);

 protected:
  void OnCreate() override;

 private:
  engine::Task<std::shared_ptr<engine::Texture2D>> GenerateCubeThumbnail(std::vector<VoxelData> voxels);
  engine::Task<std::shared_ptr<engine::Texture2D>> GenerateCharacterThumbnail(std::vector<VoxelData> voxels);
  engine::Task<std::shared_ptr<engine::Texture2D>> Render();

  engine::Ref<engine::Camera> camera_;
  engine::Ref<engine::Transform> cubeRoot_;
  engine::Ref<OnlinePlayerAvatar> previewAvatar_;
  std::shared_ptr<engine::RenderTexture> renderTexture_;
  bool isBusy_ = false;
};

}  // namespace hv
