#include "GameFramework/GFHVExceptionHandler.h"

#include "GameFramework/GFDialogService.h"

#include "Base/HVException.h"
#include "Base/ServiceLocator.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"

#include <regex>

namespace hv {

bool GFHVExceptionHandler::InternalHandleException(const std::exception_ptr& exception,
                                                   bool isUnovservedTaskException) {
  const bool handled = DefaultHVExceptionHandler::InternalHandleException(exception, isUnovservedTaskException);
  if (handled) {
    const std::string message = StripBrackets(engine::ExceptionMessage(exception));
    ServiceLocator::Get<GFDialogService>()->ShowMessageDialogAsync("Error", message).Forget();
  }
  return handled;
}

bool GFHVExceptionHandler::InstallIfWanted(bool inReleaseBuilds) {
  if (!engine::Debug::isDebugBuild() && !inReleaseBuilds) return false;
  HVException::SetHandler(std::make_shared<GFHVExceptionHandler>());
  return true;
}

std::string GFHVExceptionHandler::StripBrackets(const std::string& message) {
  // Greedy within a line: from the first "[" to the last "]" of that line.
  static const std::regex brackets(R"(\[.+\]\s*)");
  return std::regex_replace(message, brackets, "");
}

}  // namespace hv
