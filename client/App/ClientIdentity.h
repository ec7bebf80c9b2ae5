#pragma once
// The client's identity, as it tells the engine at start-up (main, before anything
// else): the application identifier, the store version and the internal build
// number the update check compares. The build sets all three (HV_APP_ID, the project
// version and HV_BUILD_NUMBER in client/CMakeLists.txt).
//
//   engine::ApplicationInfo::Set(hv::ClientApplicationInfo());

#include "engine/Core/ApplicationInfo.h"

namespace hv {

engine::ApplicationInfo ClientApplicationInfo();

}  // namespace hv
