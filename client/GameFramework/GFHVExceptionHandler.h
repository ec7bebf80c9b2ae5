#pragma once
// GFHVExceptionHandler: the default global handling, plus the failure's message shown
// in an "Error" dialog so that errors are seen on the device during development.
//
//   hv::GFHVExceptionHandler::InstallIfWanted(/*inReleaseBuilds=*/false);
//
// The dialog is started without waiting; while a message dialog is open or loading the
// failure is only logged.

#include "Base/Exceptions/DefaultHVExceptionHandler.h"

#include <string>

namespace hv {

class GFHVExceptionHandler : public DefaultHVExceptionHandler {
 public:
  bool InternalHandleException(const std::exception_ptr& exception, bool isUnovservedTaskException) override;

  // Installs a new handler as the global one in development builds, and in release
  // builds when `inReleaseBuilds`; true when it did.
  static bool InstallIfWanted(bool inReleaseBuilds);
  // The message without its bracketed parts (the application id) and the space after them.
  static std::string StripBrackets(const std::string& message);
};

}  // namespace hv
