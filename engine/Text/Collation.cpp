#include "engine/Text/Collation.h"

#include <unicode/ucol.h>

#include <memory>

#include "engine/Text/TextError.h"
#include "engine/Text/Unicode.h"

namespace engine {
namespace {

struct CollatorCloser {
  void operator()(UCollator* c) const { ucol_close(c); }
};

// ICU collators must not be shared between threads without care; one per thread
// costs little and keeps every call lock-free.
UCollator* RootCollator() {
  thread_local std::unique_ptr<UCollator, CollatorCloser> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCollator, CollatorCloser> c(ucol_open("", &status));
    if (U_FAILURE(status)) text_internal::ThrowRuntimeError(std::string("cannot open the root collator: ") + u_errorName(status));
    return c;
  }();
  return collator.get();
}

}  // namespace

int Collation::Compare(std::string_view a, std::string_view b) {
  // Through UTF-16 so that ill-formed UTF-8 compares as U+FFFD, as everywhere else.
  const std::u16string ua = Unicode::ToUtf16(a), ub = Unicode::ToUtf16(b);
  const UCollationResult r =
      ucol_strcoll(RootCollator(), reinterpret_cast<const UChar*>(ua.data()), static_cast<int32_t>(ua.size()),
                   reinterpret_cast<const UChar*>(ub.data()), static_cast<int32_t>(ub.size()));
  return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

std::string Collation::SortKey(std::string_view text) {
  const std::u16string u = Unicode::ToUtf16(text);
  const auto* src = reinterpret_cast<const UChar*>(u.data());
  const auto length = static_cast<int32_t>(u.size());
  std::string key(u.size() * 4 + 16, '\0');
  int32_t n = ucol_getSortKey(RootCollator(), src, length, reinterpret_cast<uint8_t*>(key.data()),
                              static_cast<int32_t>(key.size()));
  if (n > static_cast<int32_t>(key.size())) {
    key.assign(static_cast<size_t>(n), '\0');
    n = ucol_getSortKey(RootCollator(), src, length, reinterpret_cast<uint8_t*>(key.data()), n);
  }
  if (n <= 0) text_internal::ThrowRuntimeError("cannot build a sort key");
  key.resize(static_cast<size_t>(n - 1));  // drop the terminating zero byte
  return key;
}

}  // namespace engine
