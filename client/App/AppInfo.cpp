/*
 * Returns the identifier and version strings compiled in as macros.
 */
#include "App/AppInfo.h"

namespace hv {
const char* AppInfo::Identifier() { return HV_APP_ID; }
const char* AppInfo::Version() { return HV_VERSION; }
}  // namespace hv
