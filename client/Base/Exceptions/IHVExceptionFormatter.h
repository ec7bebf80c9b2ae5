#pragma once
// IHVExceptionFormatter: turns exceptions into the texts the app shows and reports.

#include <exception>
#include <string>
#include <string_view>

namespace engine {
class Exception;
}

namespace hv {

class IHVExceptionHander;

class IHVExceptionFormatter {
 public:
  virtual ~IHVExceptionFormatter() = default;
  virtual void Configure(engine::Exception& exception, IHVExceptionHander& handler) = 0;
  // The multi-line report of an exception (ours or any other).
  virtual std::string FormatHVExceptionMessage(const std::exception_ptr& exception) = 0;
  // The report of the exception's inner exception; empty when it has none.
  virtual std::string FormatHVExceptionMessageForInnerException(const std::exception_ptr& exception) = 0;
  // The message form of the app's own exceptions.
  virtual std::string FormatMessage(std::string_view text) = 0;
};

}  // namespace hv
