#pragma once
// Exception: the base of every error the engine and the app throw, with what the
// app's exception family needs: an ordered data dictionary, an inner exception,
// source and target site, a captured stack trace and a full text form.
//
//   try { ... } catch (const std::exception& e) {
//     engine::ExceptionData& d = engine::ExceptionData::Of(std::current_exception());
//     d.Add("Handled", true);            // sticks to that exception object
//   }
//   throw engine::InvalidOperationException("Dialog is already open");
//
// Exceptions that do not derive from Exception (std::, libraries) get the same data
// through a side table keyed by the exception object, so an exception seen again
// through the same exception_ptr shows the same data. Main thread only for the
// side table.

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// Ordered key → bool or text; adding a key twice is an ArgumentException.
class ExceptionData {
 public:
  using Value = std::variant<bool, std::string>;
  using Entry = std::pair<std::string, Value>;

  void Add(std::string key, Value value);
  bool Contains(std::string_view key) const;
  const Value* Find(std::string_view key) const;
  // Replaces an existing value or appends a new key.
  void Set(std::string key, Value value);
  const std::vector<Entry>& Entries() const { return entries_; }
  size_t Count() const { return entries_.size(); }
  void Clear() { entries_.clear(); }

  // Data of any exception: the object's own for engine::Exception, else the side table.
  static ExceptionData& Of(const std::exception_ptr& error);
  // Text of a value the way the app prints it ("True"/"False" for booleans).
  static std::string ValueText(const Value& v);

 private:
  std::vector<Entry> entries_;
};

class Exception : public std::exception {
 public:
  explicit Exception(std::string message = {}, std::exception_ptr inner = nullptr);
  ~Exception() override;
  Exception(const Exception&);
  Exception& operator=(const Exception&);

  const char* what() const noexcept override { return message_.c_str(); }
  // The message as shown; derived families may rewrite it (see SetMessage).
  const std::string& Message() const { return message_; }
  void SetMessage(std::string m) { message_ = std::move(m); }
  // The text given to the constructor, before any rewrite.
  const std::string& BaseMessage() const { return baseMessage_; }

  ExceptionData& Data() { return data_; }
  const ExceptionData& Data() const { return data_; }
  const std::exception_ptr& InnerException() const { return inner_; }

  const std::string& Source() const { return source_; }
  void SetSource(std::string s) { source_ = std::move(s); }
  const std::string& TargetSite() const { return targetSite_; }
  void SetTargetSite(std::string s) { targetSite_ = std::move(s); }

  // Frames captured where the exception was constructed, one per line.
  std::string StackTrace() const;
  // Type name of the most derived class, e.g. "engine::TimeoutException".
  virtual std::string TypeName() const;
  // "Type: message", the inner exception's text after " ---> ", then the stack trace.
  std::string ToString() const;

 protected:
  // Without the stack trace: for kinds thrown in bulk as control flow.
  struct WithoutTrace {};
  Exception(WithoutTrace, std::string message, std::exception_ptr inner);

 private:
  struct Trace;
  std::string message_;
  std::string baseMessage_;
  std::exception_ptr inner_;
  std::string source_;
  std::string targetSite_;
  ExceptionData data_;
  std::shared_ptr<const Trace> trace_;
};

// The standard kinds.
#define HV_ENGINE_EXCEPTION(Name, Base)                                         \
  class Name : public Base {                                                    \
   public:                                                                      \
    using Base::Base;                                                           \
    std::string TypeName() const override { return "engine::" #Name; }          \
  };

HV_ENGINE_EXCEPTION(ArgumentException, Exception)
HV_ENGINE_EXCEPTION(ArgumentNullException, ArgumentException)
HV_ENGINE_EXCEPTION(ArgumentOutOfRangeException, ArgumentException)
HV_ENGINE_EXCEPTION(InvalidOperationException, Exception)
HV_ENGINE_EXCEPTION(NotSupportedException, Exception)
HV_ENGINE_EXCEPTION(FormatException, Exception)
HV_ENGINE_EXCEPTION(NotFoundException, Exception)
HV_ENGINE_EXCEPTION(IOException, Exception)
HV_ENGINE_EXCEPTION(TimeoutException, Exception)
HV_ENGINE_EXCEPTION(CryptographicException, Exception)

// A cancellation ends every waiting coroutine of a destroyed owner (a scene change ends
// many at once), and where it was made tells nothing: it carries no stack trace.
class OperationCanceledException : public Exception {
 public:
  explicit OperationCanceledException(std::string message = {}, std::exception_ptr inner = nullptr)
      : Exception(WithoutTrace{}, std::move(message), std::move(inner)) {}
  std::string TypeName() const override { return "engine::OperationCanceledException"; }
};

// Text of any exception: ToString() for ours, "type: what()" for the rest.
std::string DescribeException(const std::exception_ptr& error);
// Message of any exception (what()), or "unknown exception".
std::string ExceptionMessage(const std::exception_ptr& error);
// True when the exception is (or derives from) OperationCanceledException.
bool IsCancellation(const std::exception_ptr& error);

}  // namespace engine
