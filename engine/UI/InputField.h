#pragma once
// InputField: a text box the user taps and types into, with a character limit
// (in UTF-16 units, as the app counts), a content type that filters what may be
// typed, a validation hook, and value-changed, end-edit and submit events.
//
//   auto* field = obj->AddComponent<engine::InputField>();
//   field->SetTextComponent(textLabel);
//   field->SetCharacterLimit(16);
//   field->SetContentType(engine::InputField::ContentType::IntegerNumber);
//   field->onValidateInput = [](const std::string&, int, char32_t c) { return c == U'0' ? U'\0' : c; };
//   field->onSubmit.AddListener([](const std::string& text) { Send(text); });
//
// Editing starts when the field becomes the selected object (a tap) and ends when
// it is deselected, on Return outside a multi-line-newline field (OnSubmit: submit,
// then end edit) or on Escape (end edit). Derived fields may override OnSubmit and
// the pointer and frame callbacks. Typed text is read in Update from Input::inputString();
// Backspace removes the last character. Code that sets the text is held to the
// limit and content type too.
//
// With a text viewport (the masked rectangle the text label sits in) a single line
// keeps to the viewport's left edge and, once it is wider, is shifted left so that its
// end stays in view; the caret, when set, sits after the last character and blinks
// while the field is focused. Main thread only.

#include "engine/Reactive/Callbacks.h"
#include "engine/UI/Label.h"
#include "engine/UI/Selectable.h"

#include <functional>
#include <string>

namespace engine {

class InputField : public Selectable, public PointerClickReceiver {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin };
  enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };
  // Returns the character to insert, or 0 to refuse it.
  using Validator = std::function<char32_t(const std::string& text, int charIndex, char32_t added)>;

  InputField() = default;
  InputField(const InputField& other);
  HV_CLONEABLE(InputField)

  const std::string& text() const { return text_; }
  void SetText(std::string text) { Assign(std::move(text), true); }
  void SetTextWithoutNotify(std::string text) { Assign(std::move(text), false); }
  // 0: no limit. Counted in UTF-16 units.
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);
  ContentType contentType() const { return contentType_; }
  void SetContentType(ContentType t);
  LineType lineType() const { return lineType_; }
  void SetLineType(LineType t) { lineType_ = t; }
  bool readOnly() const { return readOnly_; }
  void SetReadOnly(bool on) { readOnly_ = on; }
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  Label* textComponent() const { return textComponent_.Get(); }
  // The label that shows the text (rich text is turned off on it).
  void SetTextComponent(Label* label);
  Graphic* placeholder() const { return placeholder_.Get(); }
  // Shown only while the text is empty.
  void SetPlaceholder(Graphic* g);
  // The rectangle the text label is laid out in: the label's parent, usually masked.
  RectTransform* textViewport() const { return textViewport_.Get(); }
  void SetTextViewport(RectTransform* viewport);
  // A thin graphic, a child of the text viewport, shown after the text while focused.
  Graphic* caret() const { return caret_.Get(); }
  void SetCaret(Graphic* caret);
  // The caret's blink: on for the first half of each period.
  static constexpr double CaretBlinkSeconds = 1.0;

  Validator onValidateInput;
  Callbacks<const std::string&> onValueChanged;
  Callbacks<const std::string&> onEndEdit;
  Callbacks<const std::string&> onSubmit;

  // The submit event: raises onSubmit with the text, then ends editing.
  virtual void OnSubmit();

  void OnPointerClick(PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;

 protected:
  void OnUpdate() override;

 private:
  void Assign(std::string text, bool notify);
  // Appends c if the limit, content type and hook allow it; true when appended.
  bool Append(std::string& text, char32_t c, bool useHook) const;
  char32_t ValidateForContentType(const std::string& text, char32_t c) const;
  void Refresh();
  // Lays the label out in the viewport and puts the caret after its end.
  void PlaceTextAndCaret();
  void EndEdit();

  std::string text_;
  int characterLimit_ = 0;
  ContentType contentType_ = ContentType::Standard;
  LineType lineType_ = LineType::SingleLine;
  bool readOnly_ = false;
  bool focused_ = false;
  double focusedAt_ = 0;
  Ref<Label> textComponent_;
  Ref<Graphic> placeholder_;
  Ref<RectTransform> textViewport_;
  Ref<Graphic> caret_;
};

}  // namespace engine
