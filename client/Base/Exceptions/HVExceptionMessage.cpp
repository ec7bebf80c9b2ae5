/*
 * Builds the whole report once, in the constructor: the exception first, then its direct inner one
 * on a new line. A null exception leaves the message empty.
 */
#include "Base/Exceptions/HVExceptionMessage.h"

#include "Base/Exceptions/IHVExceptionFormatter.h"

#include "engine/Core/Exception.h"

namespace hv {
namespace {

std::exception_ptr InnerOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const engine::Exception& e) {
    return e.InnerException();
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

HVExceptionMessage::HVExceptionMessage(std::exception_ptr exception, IHVExceptionFormatter* formatter)
    : exception_(std::move(exception)) {
  if (!exception_) return;
  auto inner = InnerOf(exception_);
  if (formatter) {
    message_ = formatter->FormatHVExceptionMessage(exception_);
    // The formatter gets the outer exception and finds the inner one itself; checking inner first
    // avoids a dangling newline.
    if (inner) message_ += "\n" + formatter->FormatHVExceptionMessageForInnerException(exception_);
  } else {
    message_ = engine::ExceptionMessage(exception_);
    if (inner) message_ += "\n" + engine::ExceptionMessage(inner);
  }
}

}  // namespace hv
