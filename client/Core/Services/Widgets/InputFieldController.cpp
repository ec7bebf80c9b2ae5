/*
 * Filters an input field's text on each change and writes it back when something was removed,
 * walking code points and keeping just the elements made of one UTF-16 unit.
 */
#include "Core/Services/Widgets/InputFieldController.h"

#include "engine/Text/Unicode.h"

#include <unicode/uchar.h>

namespace hv {

namespace {

bool IsCombiningMark(char32_t c) {
  const int8_t type = u_charType(static_cast<UChar32>(c));
  return type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK || type == U_ENCLOSING_MARK;
}

}  // namespace

std::string InputFieldController::KeepSingleUnitElements(std::string_view rawText) {
  const std::u32string points = engine::Unicode::ToCodePoints(rawText);
  std::string out;
  size_t i = 0;
  while (i < points.size()) {
    // Spans one base and its marks: for e followed by U+0301 it ends at i + 2, so both are
    // skipped.
    size_t end = i + 1;
    while (end < points.size() && IsCombiningMark(points[end])) ++end;
    // A lone base character in the basic plane is the only one-unit element.
    if (end == i + 1 && points[i] <= 0xFFFF) engine::Unicode::AppendUtf8(out, points[i]);
    i = end;
  }
  return out;
}

std::string InputFieldController::ModifyText(const std::string& rawText) const {
  if (!removeEmoji_) return rawText;
  return KeepSingleUnitElements(rawText);
}

void InputFieldController::OnStart() {
  // Read once here: switching the flag on after start adds no listener, while switching it off
  // later makes ModifyText pass text through.
  if (!removeEmoji_) return;
  auto* field = inputField_.Get();
  if (!field) return;
  field->onValueChanged
      .AddListener([this](const std::string& text) {
        std::string clean = ModifyText(text);
        // Writing back raises one more change, whose clean text passes unchanged.
        if (clean != text) {
          if (auto* f = inputField_.Get()) f->SetText(std::move(clean));
        }
      })
      .AddTo(this);
}

}  // namespace hv
