#pragma once
// BuiltInDialogs: the dialogs this build ships as templates built in code, and the
// dialog master that lists them, registered with the asset registry at start-up:
//
//   hv::RegisterBuiltInDialogs(engine::AssetRegistry::Instance());
//
// Call once, before the dialog service loads its master. Main thread only.

#include "engine/Assets/AssetRegistry.h"

namespace hv {

void RegisterBuiltInDialogs(engine::AssetRegistry& registry);

}  // namespace hv
