#pragma once
// HVException: the root of the app's own errors. It holds the one global exception
// handler, which stamps each new exception with its data entries and gives it the
// message form "[" + application id + "] " + text.
//
//   throw hv::HVCoreException("Dialog master is missing");
//   hv::HVException::SetHandler(std::make_shared<hv::DefaultHVExceptionHandler>());
//
// The handler is guarded by a lock; exceptions themselves are main-thread objects.

#include "Base/Exceptions/IHVExceptionHander.h"

#include "engine/Core/Exception.h"

#include <memory>
#include <string>

namespace hv {

class HVException : public engine::Exception {
 public:
  // The global handler; a default one is installed by the first use of the class.
  static std::shared_ptr<IHVExceptionHander> Handler();
  // With IsHandlerAutoDisposed the handler being replaced is disposed first.
  static void SetHandler(std::shared_ptr<IHVExceptionHander> handler);
  static bool IsHandlerAutoDisposed();
  static void SetIsHandlerAutoDisposed(bool value);

 protected:
  HVException();
  explicit HVException(std::string message);

 private:
  void Configure();
};

}  // namespace hv
