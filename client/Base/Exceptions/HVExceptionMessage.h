#pragma once
// HVExceptionMessage: published on the global broker each time the exception handler
// handles an exception, for anything that wants to observe handled errors.

#include <exception>
#include <string>

namespace hv {

class IHVExceptionFormatter;

class HVExceptionMessage {
 public:
  // The report comes from the formatter when there is one, else from the plain messages.
  HVExceptionMessage(std::exception_ptr exception, IHVExceptionFormatter* formatter);

  const std::string& Message() const { return message_; }
  const std::exception_ptr& Exception() const { return exception_; }

 private:
  std::string message_;
  std::exception_ptr exception_;
};

}  // namespace hv
