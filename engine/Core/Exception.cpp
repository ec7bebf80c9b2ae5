#include "engine/Core/Exception.h"

#include <boost/stacktrace.hpp>

#include <cxxabi.h>

#include <deque>
#include <sstream>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

struct Exception::Trace {
  boost::stacktrace::stacktrace frames;
};

void ExceptionData::Add(std::string key, Value value) {
  if (Contains(key)) {
    throw ArgumentException("An item with the same key has already been added. Key: " + key);
  }
  entries_.emplace_back(std::move(key), std::move(value));
}

bool ExceptionData::Contains(std::string_view key) const { return Find(key) != nullptr; }

const ExceptionData::Value* ExceptionData::Find(std::string_view key) const {
  for (auto& [k, v] : entries_) {
    if (k == key) return &v;
  }
  return nullptr;
}

void ExceptionData::Set(std::string key, Value value) {
  for (auto& [k, v] : entries_) {
    if (k == key) {
      v = std::move(value);
      return;
    }
  }
  entries_.emplace_back(std::move(key), std::move(value));
}

std::string ExceptionData::ValueText(const Value& v) {
  if (auto b = std::get_if<bool>(&v)) return *b ? "True" : "False";
  return std::get<std::string>(v);
}

namespace {

// Side table for exceptions we did not create. Entries keep their exception alive
// (through the exception_ptr) so the address cannot be reused while the entry
// exists; the table is bounded, oldest first out.
struct SideEntry {
  std::exception_ptr error;
  const void* address;
  ExceptionData data;
};
std::deque<SideEntry>& sideTable() {
  static std::deque<SideEntry> t;
  return t;
}
constexpr size_t kSideTableLimit = 256;

const void* addressOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return &e;
  } catch (...) {
    return nullptr;
  }
}

std::string demangle(const char* name) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(name);
}

}  // namespace

ExceptionData& ExceptionData::Of(const std::exception_ptr& error) {
  if (!error) throw ArgumentNullException("error");
  try {
    std::rethrow_exception(error);
  } catch (Exception& e) {
    return e.Data();
  } catch (...) {
  }
  const void* address = addressOf(error);
  auto& table = sideTable();
  for (auto& entry : table) {
    if (entry.error == error || (address && entry.address == address)) return entry.data;
  }
  if (table.size() >= kSideTableLimit) table.pop_front();
  table.push_back(SideEntry{error, address, {}});
  return table.back().data;
}

Exception::Exception(std::string message, std::exception_ptr inner)
    : message_(message), baseMessage_(std::move(message)), inner_(std::move(inner)),
      trace_(std::make_shared<Trace>(Trace{boost::stacktrace::stacktrace()})) {}
Exception::Exception(WithoutTrace, std::string message, std::exception_ptr inner)
    : message_(message), baseMessage_(std::move(message)), inner_(std::move(inner)) {}
Exception::~Exception() = default;
Exception::Exception(const Exception&) = default;
Exception& Exception::operator=(const Exception&) = default;

std::string Exception::StackTrace() const {
  if (!trace_) return {};
  std::ostringstream out;
  for (const auto& frame : trace_->frames) {
    std::string name = frame.name();
    if (name.empty()) continue;
    out << "  at " << name;
    auto file = frame.source_file();
    if (!file.empty()) out << " (" << file << ":" << frame.source_line() << ")";
    out << "\n";
  }
  return out.str();
}

std::string Exception::TypeName() const { return demangle(typeid(*this).name()); }

std::string Exception::ToString() const {
  std::string text = TypeName() + ": " + message_;
  if (inner_) text += " ---> " + DescribeException(inner_);
  auto trace = StackTrace();
  if (!trace.empty()) text += "\n" + trace;
  return text;
}

std::string DescribeException(const std::exception_ptr& error) {
  if (!error) return "null";
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return e.ToString();
  } catch (const std::exception& e) {
    return demangle(typeid(e).name()) + ": " + e.what();
  } catch (...) {
    return "unknown exception";
  }
}

std::string ExceptionMessage(const std::exception_ptr& error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

namespace {
bool CatchesAsCancellation(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const OperationCanceledException&) {
    return true;
  } catch (...) {
    return false;
  }
}
}  // namespace

bool IsCancellation(const std::exception_ptr& error) {
  if (!error) return false;
  // Every failed task asks this, and a destroy fails many at once: a rethrow each is an
  // unwind each. Whether a type is caught as a cancellation is the same for every
  // exception of that type, so the rethrow is paid once per thrown type (keyed by the
  // type_info's address: a type met through two copies of it is simply asked twice).
  const std::type_info* type = error.__cxa_exception_type();
  if (!type) return CatchesAsCancellation(error);
  thread_local std::vector<std::pair<const std::type_info*, bool>> known;  // cache: the catch's answer per type
  for (auto& [t, cancellation] : known) {
    if (t == type) return cancellation;
  }
  const bool cancellation = CatchesAsCancellation(error);
  known.emplace_back(type, cancellation);
  return cancellation;
}

}  // namespace engine
