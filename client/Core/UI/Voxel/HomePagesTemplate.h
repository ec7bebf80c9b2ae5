#pragma once
// The home panel's pages as the app builds them: the home page with the profile icon,
// the AI agent chat and the craft list (Character and Cube tabs), with the presenter
// that shows one at a time.
//
//   hv::HomeUIPresenter* pages = hv::BuildHomePages(panel, 400);   // the panel's width
//
// Main thread only.

#include "Core/UI/Voxel/HomeUIPresenter.h"

#include "engine/Scene/SceneObject.h"

namespace hv {

HomeUIPresenter* BuildHomePages(engine::SceneObject* panel, float width);

}  // namespace hv
