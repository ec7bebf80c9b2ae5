#pragma once
// BuildPreviewAvatar: a stand-alone avatar for the voxel screens (a character's
// thumbnail, the cube dialog's preview, the creative world's reference avatar): a
// root with a "Pivot" child holding the humanoid animator, dressed by its own
// OnlinePlayerCustomize, with no player state behind it. It wears nothing until a skin
// is requested. Built with `aPose`, it stands in the A-pose characters are measured in
// (APoseStand), so a preview shows a character as it was made; without, in its rest pose.
//
//   OnlinePlayerAvatar* preview = hv::BuildPreviewAvatar(studio, "PreviewAvatar");
//   OnlinePlayerCustomize* avatar = preview->Customize();   // once the avatar has woken
//   co_await avatar->RequestUpdateSkin(hv::kVoxelPreviewSkin, nullptr, true);
//   avatar->RequestUpdateCube(voxels);   // on its bones, its skin's meshes hidden
//
// Main thread only.

#include "Core/Players/Avatar/Customize/OnlinePlayerAvatar.h"

#include "engine/Animation/AnimatorController.h"
#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/SceneObject.h"

#include <memory>
#include <string>

namespace hv {

// The skin whose bones carry previewed voxel characters.
inline constexpr const char* kVoxelPreviewSkin = "common::skin::Skin::avatar-qk_0000";

// The A-pose's state and the content clip put over its empty one.
inline constexpr const char* kAPoseState = "APose";
inline constexpr const char* kAPoseClipAddress = "Motion/Pose/APose";

OnlinePlayerAvatar* BuildPreviewAvatar(engine::SceneObject* parent, const std::string& name, bool aPose = false);

// A one-state machine whose clip "APose" is empty until LoadAPoseClipAsync sets the
// content's over it.
std::shared_ptr<engine::AnimatorOverrideController> MakeAPoseController();
// Puts the content's A-pose clip into `controller` unless it has one; without the clip
// (logged) the avatar keeps its rest pose, where the bones are still measured.
engine::Task<void> LoadAPoseClipAsync(std::shared_ptr<engine::AnimatorOverrideController> controller,
                                      engine::CancellationToken ct);

// Holds its object's animator (on the avatar's pivot) in the A-pose from its start.
class APoseStand : public engine::Behaviour {
 public:
  HV_CLONEABLE(APoseStand)

 protected:
  void OnStart() override;

 private:
  engine::Task<void> StandAsync();
};

}  // namespace hv
