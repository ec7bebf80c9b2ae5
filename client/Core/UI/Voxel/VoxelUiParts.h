#pragma once
// The built-in layouts the voxel screens share: a caption, a thumbnail cell, a list of
// rows of cells, and a 3D preview drawn by its own camera into a picture of the UI.
//
//   auto* cell = hv::voxel_ui::BuildCell(parent, {110, 110});
//   engine::RecyclingListView* scroller = hv::voxel_ui::BuildScroller(page, {560, 470}, row, 3, 186);
//   hv::voxel_ui::PreviewStudio studio = hv::voxel_ui::BuildPreviewStudio(dialogRoot, picture, "CubePreview", {0, -6000, 0});
//
// Main thread only.

#include "Core/UI/Voxel/CubeListRowGroup.h"
#include "Core/Players/Voxel/CubeThumbnailGenerator.h"
#include "Core/UI/Voxel/CubeRotateCharacterView.h"

#include "engine/UI/RecyclingListView.h"

#include "engine/Render/Camera.h"
#include "engine/Render/RenderTexture.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

#include <string>

namespace hv {

// A picture of a 3D preview: its camera draws into a render texture, and Refresh reads
// that back into the picture two frames later (the camera is off in between). A live
// picture keeps its camera on and shows the texture as drawn each frame (a preview
// the user turns); Refresh then does nothing.
class PreviewPicture : public engine::Behaviour {
 public:
  PreviewPicture() = default;
  PreviewPicture(const PreviewPicture& other)
      : engine::Behaviour(other), camera_(other.camera_), target_(other.target_), image_(other.image_) {}
  HV_CLONEABLE(PreviewPicture)

  void SetParts(engine::Camera* camera, std::shared_ptr<engine::RenderTexture> target, engine::RawImage* image);
  void Refresh() {
    if (!live_) RefreshAsync().Forget();
  }
  engine::Task<void> RefreshAsync();
  void SetLive(bool live);
  bool IsLive() const { return live_; }

 protected:
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Camera> camera_;
  std::shared_ptr<engine::RenderTexture> target_;
  engine::Ref<engine::RawImage> image_;
  std::shared_ptr<engine::Texture2D> shown_;
  int refresh_ = 0;
  bool live_ = false;
};

}  // namespace hv

namespace hv::voxel_ui {

// A centred white caption over `parent`, the text of the language key `key`.
engine::Label* AddCaption(engine::SceneObject* parent, const std::string& key, float size);
CubeListCell* BuildCell(engine::SceneObject* parent, engine::Vector2 size);
// A list's scroll view, recycler and row template (`row`) under `parent`.
engine::RecyclingListView* BuildScroller(engine::SceneObject* parent, engine::Vector2 size, CubeListRowGroup*& row,
                                         int cellsPerRow, float rowHeight);
// A live preview far from the world: a preview avatar (whose voxels are drawn on
// their own layer, its skin hidden), a cube root 0.8 above it on a layer of its own,
// and a camera the user turns over `picture` (a RawImage, a PreviewPicture and the
// rotating view are added to it).
struct PreviewStudio {
  engine::Transform* cubeRoot = nullptr;
  OnlinePlayerAvatar* avatar = nullptr;
  CubeRotateCharacterView* rotateView = nullptr;
};
PreviewStudio BuildPreviewStudio(engine::SceneObject* owner, engine::SceneObject* picture, std::string_view layerName,
                                 engine::Vector3 position);

}  // namespace hv::voxel_ui
