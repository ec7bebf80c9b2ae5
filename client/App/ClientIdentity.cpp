/*
 * Fills the engine's application info from three macros set at build time.
 */
#include "App/ClientIdentity.h"

namespace hv {

engine::ApplicationInfo ClientApplicationInfo() {
  engine::ApplicationInfo info;
  info.identifier = HV_APP_ID;
  info.version = HV_VERSION;
  info.buildNumber = HV_BUILD_NUMBER;
  return info;
}

}  // namespace hv
