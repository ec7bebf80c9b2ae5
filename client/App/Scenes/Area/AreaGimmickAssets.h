#pragma once
// The area scene's gimmick templates: the field item and its effect (each with its
// scope, so that a copy gets the area's GetItemHandler), the text board (a world-space
// canvas: a panel with its label; one canvas unit is one metre) and the player spawn
// point the scene makes. They wait, switched off, under one holder of the root.
//
//   gimmicks->SetGimmickAssets(hv::BuildAreaGimmickAssets(root, pointTemplate));

#include "Core/World/Gimmick/GimmickImporter.h"

#include "engine/Scene/SceneObject.h"

namespace hv {

OvraGimmickAssets BuildAreaGimmickAssets(engine::SceneObject* root, engine::SceneObject* playerSpawnPoint);

}  // namespace hv
