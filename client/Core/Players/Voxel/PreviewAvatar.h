#pragma once
// BuildPreviewAvatar: a stand-alone avatar for the voxel screens (a character's
// thumbnail, the cube dialog's preview, the creative world's reference avatar): a
// root with a "Pivot" child holding the humanoid animator, dressed by its own
// OnlinePlayerCustomize, with no player state behind it. It wears nothing until a skin
// is requested.
//
//   OnlinePlayerAvatar* preview = hv::BuildPreviewAvatar(studio, "PreviewAvatar");
//   OnlinePlayerCustomize* avatar = preview->Customize();   // once the avatar has woken
//   co_await avatar->RequestUpdateSkin(hv::kVoxelPreviewSkin, nullptr, true);
//   avatar->RequestUpdateCube(voxels);   // on its bones, its skin's meshes hidden
//
// Main thread only.

#include "Core/Players/Avatar/Customize/OnlinePlayerAvatar.h"

#include "engine/Scene/SceneObject.h"

#include <string>

namespace hv {

// The skin whose bones carry previewed voxel characters.
inline constexpr const char* kVoxelPreviewSkin = "common::skin::Skin::avatar-qk_0000";

OnlinePlayerAvatar* BuildPreviewAvatar(engine::SceneObject* parent, const std::string& name);

}  // namespace hv
