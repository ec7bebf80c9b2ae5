/*
 * Fills a DeviceContext from the device alone, so the app language and region equal the device's
 * own.
 */
#include "Core/Service/User/DeviceContext.h"

#include "engine/App/DeviceInfo.h"

namespace hv {

DeviceContext DeviceBackedContextProvider::Gather() {
  auto& device = engine::DeviceInfo::Instance();
  DeviceContext context;
  // An offset of +5:30 gives 5 and one of -3:30 gives -3.
  context.timeZoneOffsetHours = device.timeZoneWholeHourOffset();
  context.deviceLanguage = device.language();
  context.deviceRegion = device.country();
  context.appLanguage = device.language();
  context.appRegion = device.country();
  context.timeZoneId = device.timeZoneId();
  return context;
}

}  // namespace hv
