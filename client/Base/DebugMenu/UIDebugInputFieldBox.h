#pragma once
// UIDebugInputFieldBox: a field for one typed value with Submit and Close buttons,
// shown in a debug popup. UIDebugInputField reads the text as the asked type;
// text that does not parse gives 0, 0.0 or false. Main thread only.

#include "Base/DebugMenu/UIDebugBuilder.h"

#include "engine/UI/InputField.h"

#include <string>
#include <type_traits>

namespace hv {

class UIDebugInputField : public UIDebugElement {
 public:
  enum class ContentKind { Integer, Decimal, Text };
  template <class T>
  static constexpr ContentKind KindOf() {
    if constexpr (std::is_same_v<T, int>) return ContentKind::Integer;
    else if constexpr (std::is_same_v<T, float>) return ContentKind::Decimal;
    else return ContentKind::Text;
  }

  engine::InputField* InputField = nullptr;
  UIDebugText* Label = nullptr;
  UIDebugImage* Bg = nullptr;

  int IntValue() const;
  float FloatValue() const;
  bool BoolValue() const;
  std::string StringValue() const;
  int InputValue() const { return IntValue(); }

  // Letters and digits of ASCII, full stop, comma, white space and square brackets.
  static bool IsAcceptedCharacter(char32_t c);
};

class UIDebugInputFieldBox : public UIDebugElement {
 public:
  engine::VerticalLayoutGroup* Contents = nullptr;
  hv::UIDebugInputField* UIDebugInputField = nullptr;
  engine::HorizontalLayoutGroup* Buttons = nullptr;
  UIDebugButton* SubmitButton = nullptr;
  UIDebugButton* CloseButton = nullptr;
};

class UIDebugInputFieldBuilder : public UIDebugBuilder<UIDebugInputField> {
 public:
  explicit UIDebugInputFieldBuilder(UIDebugInputField::ContentKind kind) : kind_(kind) {}
  using UIDebugBuilder::Build;
  UIDebugInputField* Build(engine::Component* parent) override;

 private:
  UIDebugInputField::ContentKind kind_;
};

class UIDebugInputFieldBoxBuilder : public UIDebugBuilder<UIDebugInputFieldBox> {
 public:
  explicit UIDebugInputFieldBoxBuilder(UIDebugInputField::ContentKind kind) : kind_(kind) {}
  using UIDebugBuilder::Build;
  UIDebugInputFieldBox* Build(engine::Component* parent) override;

 private:
  UIDebugInputField::ContentKind kind_;
};

}  // namespace hv
