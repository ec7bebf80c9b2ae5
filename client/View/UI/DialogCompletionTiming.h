#pragma once
// DialogCompletionTiming: the moment at which an awaited show or close of a dialog
// completes.

#include <cstdint>
#include <string_view>

namespace hv {

enum class DialogCompletionTiming : int32_t {
  ShowingStarted = 0,
  ShowingFinished = 1,
  ClosingStarted = 2,
  ClosingFinished = 3,
  Default = 3,
};

// The enumerator's name as spelt in code ("ClosingFinished" for Default as well).
constexpr std::string_view DialogCompletionTimingName(DialogCompletionTiming timing) {
  switch (timing) {
    case DialogCompletionTiming::ShowingStarted: return "ShowingStarted";
    case DialogCompletionTiming::ShowingFinished: return "ShowingFinished";
    case DialogCompletionTiming::ClosingStarted: return "ClosingStarted";
    case DialogCompletionTiming::ClosingFinished: return "ClosingFinished";
  }
  return "";
}

}  // namespace hv
