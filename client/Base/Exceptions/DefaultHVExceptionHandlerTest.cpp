#include "Base/Exceptions/DefaultHVExceptionHandler.h"

#include "Base/ServiceLocatorTestScope.h"

#include "Base/Exceptions/GFException.h"
#include "Base/Exceptions/HVExceptionMessage.h"
#include "Base/HVCoreException.h"

#include "engine/App/Application.h"
#include "engine/Async/Task.h"
#include "engine/Async/Waits.h"
#include "engine/Core/Testing.h"
#include "engine/Reactive/Broker.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using hv::DefaultHVExceptionHandler;
using hv::HVException;

constexpr const char* kAppId = "jp.example.world";

engine::Task<void> FailNextFrameAsync(std::exception_ptr error) {
  auto next = engine::NextFrame();
  co_await next;
  std::rethrow_exception(error);
}

// Records what the base handling decided, to see which handler got an exception.
struct RecordingHandler : DefaultHVExceptionHandler {
  bool InternalHandleException(const std::exception_ptr& e, bool unobserved) override {
    bool handled = DefaultHVExceptionHandler::InternalHandleException(e, unobserved);
    results.push_back(handled);
    return handled;
  }
  std::vector<bool> results;
};

std::vector<std::string> Keys(const engine::ExceptionData& data) {
  std::vector<std::string> keys;
  for (auto& [k, v] : data.Entries()) keys.push_back(k + ":" + engine::ExceptionData::ValueText(v));
  return keys;
}

class DefaultHVExceptionHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Application::Instance().SetIdentifier(kAppId);
    HVException::SetIsHandlerAutoDisposed(true);
    handler_ = std::make_shared<RecordingHandler>();
    HVException::SetHandler(handler_);
    engine::Broker::Receive<hv::HVExceptionMessage>()
        .Subscribe([this](const hv::HVExceptionMessage& m) { messages_.push_back(m.Message()); })
        .AddTo(subscriptions_);
    sink_ = engine::Debug::AddSink([this](engine::LogLevel level, const std::string& line) {
      if (level == engine::LogLevel::Error) errorLines_.push_back(line);
    });
  }
  void TearDown() override {
    engine::Debug::RemoveSink(sink_);
    subscriptions_.Dispose();
    HVException::SetIsHandlerAutoDisposed(true);
    HVException::SetHandler(std::make_shared<DefaultHVExceptionHandler>());
  }

  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_;
  std::shared_ptr<RecordingHandler> handler_;
  engine::CompositeDisposable subscriptions_;
  std::vector<std::string> messages_;
  std::vector<std::string> errorLines_;
  int sink_ = 0;
};

TEST_F(DefaultHVExceptionHandlerTest, AppExceptionHasPrefixedMessageAndFourEntriesInOrder) {
  hv::HVCoreException e("Dialog master is missing");
  EXPECT_EQ(e.Message(), "[jp.example.world] Dialog master is missing");
  EXPECT_STREQ(e.what(), "[jp.example.world] Dialog master is missing");
  EXPECT_EQ(Keys(e.Data()), (std::vector<std::string>{"SimplifyStackTrace:True", "PublishExceptionMessage:True",
                                                       "UseUnobservedTaskExceptionCustomHandler:True",
                                                       "ApplicationIdentifierKey:jp.example.world"}));
  hv::GFException framework("x");
  EXPECT_EQ(framework.Message(), "[jp.example.world] x");
}

TEST_F(DefaultHVExceptionHandlerTest, HandlesAnExceptionOnceWhicheverHandlerTriesAgain) {
  auto error = std::make_exception_ptr(hv::HVCoreException("boom"));

  EXPECT_TRUE(handler_->InternalHandleException(error, false));
  EXPECT_FALSE(handler_->InternalHandleException(error, false));
  DefaultHVExceptionHandler other;
  EXPECT_FALSE(other.InternalHandleException(error, true));

  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(errorLines_.size(), 1u);
  EXPECT_EQ(Keys(engine::ExceptionData::Of(error)),
            (std::vector<std::string>{"SimplifyStackTrace:True", "PublishExceptionMessage:True",
                                      "UseUnobservedTaskExceptionCustomHandler:True",
                                      "ApplicationIdentifierKey:jp.example.world", "IsUnovservedTaskException:False",
                                      "IsHandledKey:True"}));
  EXPECT_EQ(messages_[0].rfind("Exception:\nMessage=[jp.example.world] boom\nData=SimplifyStackTrace:True,", 0), 0u)
      << messages_[0];
  EXPECT_NE(messages_[0].find(",IsUnovservedTaskException:False,IsHandledKey:True\nSource=\nTargetSite=\nStackTrace=\n"),
            std::string::npos)
      << messages_[0];
}

TEST_F(DefaultHVExceptionHandlerTest, UnobservedTaskFailureIsHandledOnceAndCancellationNever) {
  auto error = std::make_exception_ptr(hv::HVCoreException("lost"));
  FailNextFrameAsync(error).Forget();
  engine::FromCanceled().Forget();
  EXPECT_TRUE(messages_.empty());

  engine::testing::RunFrames(1);
  engine::UnobservedExceptions::Publish(error);  // the same failure reported again

  EXPECT_EQ(handler_->results, (std::vector<bool>{true, false}));
  ASSERT_EQ(messages_.size(), 1u);
  auto* flag = engine::ExceptionData::Of(error).Find(DefaultHVExceptionHandler::IsUnovservedTaskExceptionKey);
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(engine::ExceptionData::ValueText(*flag), "True");
}

TEST_F(DefaultHVExceptionHandlerTest, ForeignExceptionGetsOnlyTheHandlingEntriesAndItsOwnMessage) {
  auto error = std::make_exception_ptr(std::runtime_error("socket closed"));
  FailNextFrameAsync(error).Forget();
  engine::testing::RunFrames(1);

  EXPECT_EQ(Keys(engine::ExceptionData::Of(error)),
            (std::vector<std::string>{"IsUnovservedTaskException:True", "IsHandledKey:True"}));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0],
            "Exception:\nMessage=socket closed\nData=IsUnovservedTaskException:True,IsHandledKey:True\n"
            "Source=\nTargetSite=\nStackTrace=\n");
}

TEST_F(DefaultHVExceptionHandlerTest, ReportsOneLevelOfInnerException) {
  auto deepest = std::make_exception_ptr(std::runtime_error("deepest"));
  auto inner = std::make_exception_ptr(engine::IOException("disk full", deepest));
  auto outer = std::make_exception_ptr(engine::InvalidOperationException("save failed", inner));

  ASSERT_TRUE(handler_->InternalHandleException(outer, false));

  ASSERT_EQ(messages_.size(), 1u);
  const auto& text = messages_[0];
  EXPECT_EQ(text.rfind("Exception:\nMessage=save failed\n", 0), 0u) << text;
  EXPECT_NE(text.find("\nInnerException:\nMessage=disk full\nData=\nSource=\nTargetSite=\nStackTrace=\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("deepest"), std::string::npos);

  hv::HVExceptionMessage plain(outer, nullptr);
  EXPECT_EQ(plain.Message(), "save failed\ndisk full");
}

TEST_F(DefaultHVExceptionHandlerTest, ReplacedHandlerStopsOrKeepsHandlingAsAutoDisposeSays) {
  auto newer = std::make_shared<RecordingHandler>();
  HVException::SetHandler(newer);  // auto-disposes handler_
  hv::HVCoreException stamped("after");
  EXPECT_EQ(stamped.Data().Count(), 4u);  // by the new handler only
  FailNextFrameAsync(std::make_exception_ptr(std::runtime_error("a"))).Forget();
  engine::testing::RunFrames(1);
  EXPECT_TRUE(handler_->results.empty());
  EXPECT_EQ(newer->results, (std::vector<bool>{true}));

  HVException::SetIsHandlerAutoDisposed(false);
  auto newest = std::make_shared<RecordingHandler>();
  HVException::SetHandler(newest);  // `newer` stays subscribed and comes first
  FailNextFrameAsync(std::make_exception_ptr(std::runtime_error("b"))).Forget();
  engine::testing::RunFrames(1);
  EXPECT_EQ(newer->results, (std::vector<bool>{true, true}));
  EXPECT_EQ(newest->results, (std::vector<bool>{false}));
  EXPECT_EQ(messages_.size(), 2u);
}

TEST_F(DefaultHVExceptionHandlerTest, DisposedHandlerStampsAndHandlesNothing) {
  handler_->Dispose();
  hv::HVCoreException e("late");
  EXPECT_EQ(e.Data().Count(), 0u);
  EXPECT_FALSE(handler_->InternalHandleException(std::make_exception_ptr(std::runtime_error("x")), false));
  EXPECT_TRUE(messages_.empty());
}

TEST(DefaultHVExceptionFormatterTest, DropsOnlyTaskLibraryFrames) {
  struct Case {
    std::string trace;
    std::string expected;
  };
  const Case cases[] = {
      {"  at hv::Boot()\n  at engine::detail::TaskState<void>::Finish()\n  at hv::Run() (a.cpp:3)\n",
       "  at hv::Boot()\n  at hv::Run() (a.cpp:3)\n"},
      {"  at engine::detail::PromiseBase<int>::FinalAwaiter::await_suspend()\n"
       "  at std::__n4861::coroutine_handle<void>::resume() const\n  at hv::Main()\n",
       "\n  at hv::Main()\n"},
      {"  at engine::TaskCompletionSource<void>::Resume()\n  at engine::Tween::Update()\n",
       "\n  at engine::Tween::Update()\n"},
      {"  at engine::detail::BoundAwaiter<int, (engine::detail::BoundKind)0>::await_resume()\n"
       "  at engine::detail::ComponentPromise<void>::await_transform<engine::Task<int>&>()\n  at hv::Dialog::ShowAsync()\n",
       "\n  at hv::Dialog::ShowAsync()\n"},
      {"  at hv::TaskList::Add()\n", "  at hv::TaskList::Add()\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hv::DefaultHVExceptionFormatter::RemoveTaskLibraryFrames(c.trace), c.expected) << c.trace;
  }
}

TEST(DefaultHVExceptionFormatterTest, KeepsTheWholeTraceWhenNotSimplifying) {
  engine::testing::TestLoop loop;
  auto error = std::make_exception_ptr(engine::InvalidOperationException("x"));
  std::string trace;
  try {
    std::rethrow_exception(error);
  } catch (const engine::Exception& e) {
    trace = e.StackTrace();
  }
  hv::DefaultHVExceptionFormatter formatter;
  formatter.SimplifyStackTrace = false;
  auto report = formatter.FormatHVExceptionMessage(error);
  EXPECT_EQ(report.substr(report.size() - trace.size()), trace);
  EXPECT_NE(report.find("\nStackTrace=\n" + trace), std::string::npos);
}

}  // namespace
