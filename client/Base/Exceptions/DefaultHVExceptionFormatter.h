#pragma once
// DefaultHVExceptionFormatter: the app's exception texts: the "[" + application id +
// "] " message prefix and the multi-line report published for handled exceptions.

#include "Base/Exceptions/IHVExceptionFormatter.h"

#include <string>

namespace hv {

class DefaultHVExceptionFormatter : public IHVExceptionFormatter {
 public:
  // Drop the task library's frames from reported stack traces.
  bool SimplifyStackTrace = true;

  void Configure(engine::Exception& exception, IHVExceptionHander& handler) override;
  std::string FormatHVExceptionMessage(const std::exception_ptr& exception) override;
  std::string FormatHVExceptionMessageForInnerException(const std::exception_ptr& exception) override;
  std::string FormatMessage(std::string_view text) override;

  // Removes every frame line of the task library, with the white space before it.
  static std::string RemoveTaskLibraryFrames(const std::string& stackTrace);

 protected:
  virtual std::string FormatData(const std::exception_ptr& exception);
  virtual std::string FormatHVExceptionMessageStackTrace(const std::exception_ptr& exception);

 private:
  std::string FormatReport(const std::exception_ptr& exception, const char* firstLine);
};

}  // namespace hv
