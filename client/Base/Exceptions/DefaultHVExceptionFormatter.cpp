#include "Base/Exceptions/DefaultHVExceptionFormatter.h"

#include "Base/Exceptions/IHVExceptionHander.h"

#include "engine/App/Application.h"
#include "engine/Core/Exception.h"
#include "engine/Text/Regex.h"

namespace hv {
namespace {

const engine::Exception* AsEngineException(const std::exception_ptr& error, std::exception_ptr& keep) {
  keep = error;
  try {
    std::rethrow_exception(error);
  } catch (const engine::Exception& e) {
    return &e;  // the object lives as long as `keep`
  } catch (...) {
    return nullptr;
  }
}

// The task library's frames: the engine's task, promise, awaiter and completion types
// (with those that bind a component's waits to it) and the coroutine handles that
// resume them.
const engine::Regex& TaskFramePattern() {
  static const engine::Regex pattern(
      R"(\s+at (?:engine::(?:detail::)?(?:Task|SharedTask|TaskState|TaskStateBase|Promise|PromiseBase|)"
      R"(TaskAwaiter|CompletionAwaiter|PollAwaiter|TaskCompletionSource|UnobservedExceptions|)"
      R"(BoundPromise|ComponentPromise|BoundAwaiter|RelayAwaitable|AbandonWaiter)\b|)"
      R"(std::(?:__n4861::)?coroutine_handle\b)[^\r\n]*)");
  return pattern;
}

}  // namespace

void DefaultHVExceptionFormatter::Configure(engine::Exception&, IHVExceptionHander& handler) {
  SimplifyStackTrace = handler.SimplifyStackTrace();
}

std::string DefaultHVExceptionFormatter::FormatHVExceptionMessage(const std::exception_ptr& exception) {
  if (!exception) return {};
  return FormatReport(exception, "Exception:");
}

std::string DefaultHVExceptionFormatter::FormatHVExceptionMessageForInnerException(
    const std::exception_ptr& exception) {
  if (!exception) return {};
  std::exception_ptr keep;
  const auto* e = AsEngineException(exception, keep);
  if (!e || !e->InnerException()) return {};
  return FormatReport(e->InnerException(), "InnerException:");
}

std::string DefaultHVExceptionFormatter::FormatMessage(std::string_view text) {
  return "[" + engine::Application::Instance().identifier() + "] " + std::string(text);
}

std::string DefaultHVExceptionFormatter::FormatReport(const std::exception_ptr& exception, const char* firstLine) {
  std::exception_ptr keep;
  const auto* e = AsEngineException(exception, keep);
  std::string report = firstLine;
  report += "\nMessage=" + engine::ExceptionMessage(exception);
  report += "\nData=" + FormatData(exception);
  report += "\nSource=" + (e ? e->Source() : std::string());
  report += "\nTargetSite=" + (e ? e->TargetSite() : std::string());
  report += "\nStackTrace=";
  report += "\n" + FormatHVExceptionMessageStackTrace(exception);
  return report;
}

std::string DefaultHVExceptionFormatter::FormatData(const std::exception_ptr& exception) {
  std::string text;
  for (const auto& [key, value] : engine::ExceptionData::Of(exception).Entries()) {
    if (!text.empty()) text += ",";
    text += key + ":" + engine::ExceptionData::ValueText(value);
  }
  return text;
}

std::string DefaultHVExceptionFormatter::FormatHVExceptionMessageStackTrace(const std::exception_ptr& exception) {
  std::exception_ptr keep;
  const auto* e = AsEngineException(exception, keep);
  std::string trace = e ? e->StackTrace() : std::string();
  if (!SimplifyStackTrace || trace.empty()) return trace;
  return RemoveTaskLibraryFrames(trace);
}

std::string DefaultHVExceptionFormatter::RemoveTaskLibraryFrames(const std::string& stackTrace) {
  return TaskFramePattern().Replace(stackTrace, "");
}

}  // namespace hv
