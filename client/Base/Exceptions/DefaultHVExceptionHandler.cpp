#include "Base/Exceptions/DefaultHVExceptionHandler.h"

#include "Base/Exceptions/HVExceptionMessage.h"

#include "engine/App/Application.h"
#include "engine/Async/Task.h"
#include "engine/Core/Debug.h"
#include "engine/Reactive/Broker.h"

namespace hv {

DefaultHVExceptionHandler::DefaultHVExceptionHandler()
    : formatter_(std::make_unique<DefaultHVExceptionFormatter>()),
      self_(std::make_shared<DefaultHVExceptionHandler*>(this)) {
  Subscribe();
}

DefaultHVExceptionHandler::~DefaultHVExceptionHandler() {
  if (!disposed_) Dispose(false);
  self_.reset();
}

void DefaultHVExceptionHandler::Subscribe() {
  std::lock_guard lock(objectLock_);
  // Off, then on again: subscribed exactly once.
  if (subscription_ != 0) engine::UnobservedExceptions::Unsubscribe(subscription_);
  subscription_ = engine::UnobservedExceptions::Subscribe(
      [self = std::weak_ptr<DefaultHVExceptionHandler*>(self_)](const std::exception_ptr& error) {
        if (auto handler = self.lock()) (*handler)->HandleUnobservedTaskException(error);
      });
}

void DefaultHVExceptionHandler::Configure(engine::Exception& exception) {
  if (disposed_) return;
  auto& data = exception.Data();
  data.Add(SimplifyStackTraceKey, simplifyStackTrace_);
  data.Add(PublishExceptionMessageKey, publishExceptionMessage_);
  data.Add(UseUnobservedTaskExceptionCustomHandlerKey, useUnobservedTaskExceptionCustomHandler_);
  data.Add(ApplicationIdentifierKey, engine::Application::Instance().identifier());
  if (formatter_) formatter_->Configure(exception, *this);
}

void DefaultHVExceptionHandler::Dispose() { Dispose(true); }

void DefaultHVExceptionHandler::Dispose(bool isDisposing) {
  if (disposed_) return;
  if (isDisposing) {
    std::lock_guard lock(objectLock_);
    if (subscription_ != 0) engine::UnobservedExceptions::Unsubscribe(subscription_);
    subscription_ = 0;
  }
  disposed_ = true;
}

void DefaultHVExceptionHandler::HandleUnobservedTaskException(const std::exception_ptr& exception) {
  if (!disposed_ && useUnobservedTaskExceptionCustomHandler_) {
    InternalHandleException(exception, true);
  } else {
    HandleDefaultByTaskScheduler(exception);
  }
}

void DefaultHVExceptionHandler::HandleDefaultByTaskScheduler(const std::exception_ptr& exception) {
  // The task library's setting read as its five kinds: Off is the silent assert kind,
  // Critical logs the exception itself, the rest log a line at their own level.
  auto level = engine::UnobservedExceptions::CurrentLogLevel();
  switch (level) {
    case engine::LogLevel::Off:
      return;
    case engine::LogLevel::Critical:
      engine::Debug::Write(engine::LogLevel::Error, engine::DescribeException(exception));
      return;
    default:
      engine::Debug::Write(level, "UnobservedTaskException:" + engine::DescribeException(exception));
      return;
  }
}

bool DefaultHVExceptionHandler::IsHandled(const std::exception_ptr& exception) {
  return engine::ExceptionData::Of(exception).Contains(IsHandledKey);
}

bool DefaultHVExceptionHandler::InternalHandleException(const std::exception_ptr& exception,
                                                        bool isUnovservedTaskException) {
  return HandleAtLevel(exception, isUnovservedTaskException, engine::LogLevel::Error);
}

bool DefaultHVExceptionHandler::HandleAtLevel(const std::exception_ptr& exception, bool isUnovservedTaskException,
                                              engine::LogLevel level) {
  if (!exception || disposed_ || IsHandled(exception)) return false;
  auto& data = engine::ExceptionData::Of(exception);
  data.Add(IsUnovservedTaskExceptionKey, isUnovservedTaskException);
  data.Add(IsHandledKey, true);
  if (publishExceptionMessage_) engine::Broker::Publish(HVExceptionMessage(exception, formatter_.get()));
  engine::Debug::Write(level, engine::DescribeException(exception));
  return true;
}

}  // namespace hv
