#pragma once
// DefaultHVExceptionHandler: the app's global exception handler. It stamps new app
// exceptions with its options, and handles each failure of a task nobody awaited
// once: marks it, publishes an HVExceptionMessage on the broker and logs it.
//
//   hv::HVException::SetHandler(std::make_shared<hv::DefaultHVExceptionHandler>());
//
// A derived handler overrides InternalHandleException and calls the base first. The
// handled mark lives in the exception's own data, so no handler handles an exception
// twice. Task failures arrive on the main thread.

#include "Base/Exceptions/DefaultHVExceptionFormatter.h"
#include "Base/Exceptions/IHVExceptionHander.h"

#include "engine/Core/Debug.h"

#include <memory>
#include <mutex>
#include <string>

namespace hv {

class DefaultHVExceptionHandler : public IHVExceptionHander {
 public:
  // Data keys; the texts are read by whoever receives the reports.
  static inline const std::string SimplifyStackTraceKey = "SimplifyStackTrace";
  static inline const std::string PublishExceptionMessageKey = "PublishExceptionMessage";
  static inline const std::string UseUnobservedTaskExceptionCustomHandlerKey =
      "UseUnobservedTaskExceptionCustomHandler";
  static inline const std::string ApplicationIdentifierKey = "ApplicationIdentifierKey";
  static inline const std::string IsUnovservedTaskExceptionKey = "IsUnovservedTaskException";
  static inline const std::string IsHandledKey = "IsHandledKey";

  DefaultHVExceptionHandler();
  ~DefaultHVExceptionHandler() override;
  DefaultHVExceptionHandler(const DefaultHVExceptionHandler&) = delete;
  DefaultHVExceptionHandler& operator=(const DefaultHVExceptionHandler&) = delete;

  bool SimplifyStackTrace() const override { return simplifyStackTrace_; }
  IHVExceptionFormatter* HVExceptionFormatter() const override { return formatter_.get(); }
  void Configure(engine::Exception& exception) override;
  void Dispose() override;
  bool PublishExceptionMessage() const { return publishExceptionMessage_; }
  bool UseUnobservedTaskExceptionCustomHandler() const { return useUnobservedTaskExceptionCustomHandler_; }

  // Handles one exception; true when it was handled now, false when it already had
  // been or this handler is disposed.
  virtual bool InternalHandleException(const std::exception_ptr& exception, bool isUnovservedTaskException);
  // The base handling, logging the exception at `level` (InternalHandleException: Error).
  bool HandleAtLevel(const std::exception_ptr& exception, bool isUnovservedTaskException, engine::LogLevel level);
  virtual bool IsHandled(const std::exception_ptr& exception);

 protected:
  virtual void Dispose(bool isDisposing);

 private:
  void HandleUnobservedTaskException(const std::exception_ptr& exception);
  void HandleDefaultByTaskScheduler(const std::exception_ptr& exception);
  void Subscribe();

  std::mutex objectLock_;
  bool disposed_ = false;
  bool simplifyStackTrace_ = true;
  bool publishExceptionMessage_ = true;
  bool useUnobservedTaskExceptionCustomHandler_ = true;
  std::unique_ptr<DefaultHVExceptionFormatter> formatter_;
  int subscription_ = 0;
  // The subscription reaches the handler through this, so a handler destroyed while
  // still subscribed is never called.
  std::shared_ptr<DefaultHVExceptionHandler*> self_;
};

}  // namespace hv
