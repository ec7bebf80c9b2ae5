/*
 * Edits a UTF-8 string by code points and mirrors it onto a label, a placeholder and a caret.
 * Typed characters and text from code both pass through Append, which applies the line type, the
 * limit and the content type; only typing runs the hook. A changed string goes through Refresh,
 * which updates the label before PlaceTextAndCaret measures it. Focus follows the selection:
 * OnSelect begins editing, and EndEdit closes it and raises onEndEdit.
 */
#include "engine/UI/InputField.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Input/Input.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Text/Unicode.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace engine {

namespace {
bool IsAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
size_t Utf16Units(char32_t c) { return c >= 0x10000 ? 2 : 1; }
}  // namespace

// The copy takes the text, settings and hook, but no listeners and no label, placeholder, viewport
// or caret; it starts unfocused and needs its own parts set.
InputField::InputField(const InputField& other)
    : Selectable(other),
      onValidateInput(other.onValidateInput),
      text_(other.text_),
      characterLimit_(other.characterLimit_),
      contentType_(other.contentType_),
      lineType_(other.lineType_),
      readOnly_(other.readOnly_) {}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = limit < 0 ? 0 : limit;
  Assign(text_, true);
}

void InputField::SetContentType(ContentType t) {
  contentType_ = t;
  Assign(text_, true);
  // Assign returns early when the text is unchanged, yet the masking may differ: "abc" going from
  // Standard to Password must now show "***".
  Refresh();
}

void InputField::SetTextComponent(Label* label) {
  textComponent_ = label;
  if (label) label->SetRichText(false);
  Refresh();
}

void InputField::SetPlaceholder(Graphic* g) {
  placeholder_ = g;
  Refresh();
}

void InputField::SetTextViewport(RectTransform* viewport) {
  textViewport_ = viewport;
  PlaceTextAndCaret();
}

void InputField::SetCaret(Graphic* caret) {
  caret_ = caret;
  PlaceTextAndCaret();
}

char32_t InputField::ValidateForContentType(const std::string& text, char32_t c) const {
  const bool atStart = text.empty();
  switch (contentType_) {
    case ContentType::Standard:
    case ContentType::Password: return c;
    case ContentType::Pin: return IsAsciiDigit(c) ? c : 0;
    case ContentType::IntegerNumber: return IsAsciiDigit(c) || (c == U'-' && atStart) ? c : 0;
    // "-1.5" passes; a second point or a later minus is refused.
    case ContentType::DecimalNumber:
      if (IsAsciiDigit(c) || (c == U'-' && atStart)) return c;
      return c == U'.' && text.find('.') == std::string::npos ? c : 0;
    case ContentType::Alphanumeric: return IsAsciiDigit(c) || IsAsciiLetter(c) ? c : 0;
    case ContentType::Name:
      if (Unicode::IsLetter(c)) return c;
      return (c == U' ' || c == U'\'') && !atStart && text.back() != ' ' ? c : 0;
    case ContentType::EmailAddress:
      if (IsAsciiDigit(c) || IsAsciiLetter(c)) return c;
      if (c == U'@') return text.find('@') == std::string::npos ? c : 0;
      return std::u32string_view(U"!#$%&'*+-/=?^_`{|}~.").find(c) != std::u32string_view::npos ? c : 0;
  }
  return c;
}

bool InputField::Append(std::string& text, char32_t c, bool useHook) const {
  if (c == U'\n' || c == U'\r') {
    if (lineType_ != LineType::MultiLineNewline) return false;
    c = U'\n';
  } else if (Unicode::IsControl(c)) {
    return false;
  }
  // Tested before the hook, so the hook is not asked about characters that have no room. U+1F600
  // counts as 2 units.
  if (characterLimit_ > 0 && Unicode::Utf16Length(text) + Utf16Units(c) > static_cast<size_t>(characterLimit_)) {
    return false;
  }
  if (c != U'\n') c = ValidateForContentType(text, c);
  if (c && useHook && onValidateInput) c = onValidateInput(text, static_cast<int>(Unicode::Utf16Length(text)), c);
  if (!c) return false;
  Unicode::AppendUtf8(text, c);
  return true;
}

void InputField::Assign(std::string text, bool notify) {
  // Text from code keeps to the limit and the content type; the hook is for typing.
  std::string kept;
  for (char32_t c : Unicode::ToCodePoints(text)) {
    // Stops at the first character that has no room instead of skipping it: with a limit of 3,
    // 'a', 'b', U+1F600, 'c' keeps "ab", not "abc".
    if (characterLimit_ > 0 && Unicode::Utf16Length(kept) + Utf16Units(c) > static_cast<size_t>(characterLimit_)) break;
    Append(kept, c, /*useHook=*/false);
  }
  if (kept == text_) return;
  text_ = std::move(kept);
  Refresh();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::Refresh() {
  if (Label* l = textComponent_.Get()) {
    const bool masked = contentType_ == ContentType::Password || contentType_ == ContentType::Pin;
    l->SetText(masked ? std::string(Unicode::CodePointCount(text_), '*') : text_);
  }
  if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
  PlaceTextAndCaret();
}

void InputField::PlaceTextAndCaret() {
  RectTransform* viewport = textViewport_.Get();
  Label* label = textComponent_.Get();
  RectTransform* textRect = label ? RectTransform::Of(&label->object()) : nullptr;
  Graphic* caret = caret_.Get();
  RectTransform* caretRect = caret ? RectTransform::Of(&caret->object()) : nullptr;
  // Done before the early return, so the caret blinks in multi-line fields and without a viewport
  // too.
  if (caret) caret->SetEnabled(focused_ && std::fmod(Time::unscaledTime() - focusedAt_, CaretBlinkSeconds) < CaretBlinkSeconds / 2);
  if (!viewport || !textRect || lineType_ != LineType::SingleLine) return;
  const float width = viewport->rect().width;
  const float caretWidth = caretRect ? caretRect->rect().width : 0.f;
  label->SetHorizontalOverflow(Label::HorizontalOverflow::Overflow);
  const float textWidth = text_.empty() ? 0.f : label->preferredWidth();
  // Past the viewport's width the line moves left by what it overhangs, end and caret in view.
  const float shift = std::min(0.f, width - textWidth - caretWidth);
  // The label is pinned to the viewport's left edge and stretched over its height, so the size
  // delta is a width in x and 0 in y. With a viewport of 200, text of 250 and a caret of 2, shift
  // is -52, the label is 252 wide and the caret sits at 198, ending at 200.
  textRect->SetAnchors({0, 0}, {0, 1});
  textRect->SetPivot({0, 0.5f});
  textRect->SetSizeDelta({std::max(width, textWidth + caretWidth), 0});
  textRect->SetAnchoredPosition({shift, 0});
  if (caretRect) {
    caretRect->SetAnchors({0, 0.5f}, {0, 0.5f});
    caretRect->SetPivot({0, 0.5f});
    caretRect->SetAnchoredPosition({shift + textWidth, 0});
  }
}

void InputField::ActivateInputField() { Select(); }
void InputField::DeactivateInputField() {
  // A field that is still selected gives up the selection, and OnDeselect then ends the edit;
  // otherwise the edit is ended directly.
  if (focused_ && owner() && UIEvents::Current().selectedObject() == owner()) {
    UIEvents::Current().SetSelectedObject(nullptr);
  } else {
    EndEdit();
  }
}

void InputField::OnPointerClick(PointerEventData&) {
  if (IsInteractable() && !focused_) Select();
}

void InputField::OnSelect() {
  Selectable::OnSelect();
  if (IsInteractable()) {
    focused_ = true;
    focusedAt_ = Time::unscaledTime();
    PlaceTextAndCaret();
  }
}

void InputField::OnDeselect() {
  Selectable::OnDeselect();
  EndEdit();
}

void InputField::EndEdit() {
  // Keeps onEndEdit to one call per edit when a submit and a deselect overlap. focused_ is cleared
  // before the event, so a listener that deactivates the field again has no effect.
  if (!focused_) return;
  focused_ = false;
  PlaceTextAndCaret();
  onEndEdit.Invoke(text_);
}

void InputField::OnSubmit() {
  onSubmit.Invoke(text_);
  DeactivateInputField();
}

void InputField::OnUpdate() {
  if (!focused_) return;
  PlaceTextAndCaret();
  const std::string before = text_;
  // Edits collect in a copy, so several characters in one frame raise onValueChanged once.
  // Backspace applies before the typed characters.
  std::string edited = text_;
  if (!readOnly_) {
    if (Input::GetKeyDown(Key::Backspace) && !edited.empty()) {
      auto cps = Unicode::ToCodePoints(edited);
      cps.pop_back();
      edited = Unicode::FromCodePoints(cps);
    }
    for (char32_t c : Unicode::ToCodePoints(Input::inputString())) Append(edited, c, /*useHook=*/true);
  }
  if (edited != before) {
    text_ = std::move(edited);
    focusedAt_ = Time::unscaledTime();  // the caret stays on while typing
    Refresh();
    onValueChanged.Invoke(text_);
  }
  // Checked after the edit, so the submitted text includes characters typed in the same frame.
  if (Input::GetKeyDown(Key::Return) && lineType_ != LineType::MultiLineNewline) {
    OnSubmit();
  } else if (Input::GetKeyDown(Key::Escape)) {
    DeactivateInputField();
  }
}

}  // namespace engine
