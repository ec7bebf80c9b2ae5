#include "GameFramework/GFHVExceptionHandler.h"

#include "GameFramework/GFDialogService.h"

#include "Base/HVException.h"
#include "Base/ServiceLocator.h"

#include "engine/Core/Debug.h"
#include "engine/Async/Task.h"
#include "engine/Core/Exception.h"

#include <regex>

namespace hv {

namespace {

// A failure to show the dialog is only logged: handed on, it would come back here as
// an unobserved failure of its own and ask for another dialog, without end.
engine::Task<void> ShowErrorDialogAsync(std::string message) {
  try {
    auto showing = ServiceLocator::Get<GFDialogService>()->ShowMessageDialogAsync("Error", std::move(message));
    co_await showing;
  } catch (...) {
    engine::Debug::LogWarning("The error dialog could not be shown: {}",
                              engine::ExceptionMessage(std::current_exception()));
  }
}

}  // namespace

bool GFHVExceptionHandler::InternalHandleException(const std::exception_ptr& exception,
                                                   bool isUnovservedTaskException) {
  const bool handled = DefaultHVExceptionHandler::InternalHandleException(exception, isUnovservedTaskException);
  if (handled) ShowErrorDialogAsync(StripBrackets(engine::ExceptionMessage(exception))).Forget();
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
