/*
 * Asks the engine's DeviceInfo singleton on every call and keeps no copy here.
 */
#include "Core/Services/User/UuidService.h"

#include "engine/App/DeviceInfo.h"

namespace hv {

std::string UuidService::GetUuid() { return engine::DeviceInfo::Instance().deviceUniqueIdentifier(); }

}  // namespace hv
