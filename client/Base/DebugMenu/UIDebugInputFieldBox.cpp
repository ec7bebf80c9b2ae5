/*
 * Builds a text field, and a panel that stacks such a field over a row of two buttons, then reads
 * the typed text back as a number, flag or string. Characters are filtered while typing by a
 * validator the builder installs, and the readers parse the trimmed text afresh on each call. The
 * box builder creates the field through the field builder and passes the content kind along. It
 * attaches no click callbacks to the buttons, which are reached through the box's pointers.
 */
#include "Base/DebugMenu/UIDebugInputFieldBox.h"

#include "Base/DebugMenu/DebugMenuService.h"
#include "Base/DebugMenu/RectTransformStyleExtensions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace hv {

namespace {

// Text made only of blanks gives an empty string. Past that check a last non-blank character must
// exist, so end needs no test.
std::string Trim(const std::string& text) {
  const char* blanks = " \t\n\v\f\r";
  const auto begin = text.find_first_not_of(blanks);
  if (begin == std::string::npos) return {};
  const auto end = text.find_last_not_of(blanks);
  return text.substr(begin, end - begin + 1);
}

std::string Lower(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

int UIDebugInputField::IntValue() const {
  const std::string text = Trim(InputField->text());
  int value = 0;
  const char* first = text.data();
  // std::from_chars does not accept a leading plus sign, so it is stepped over.
  if (!text.empty() && text[0] == '+') ++first;
  auto [end, ec] = std::from_chars(first, text.data() + text.size(), value);
  // The whole text has to be used up: "12" gives 12, but "12x" stops early and gives 0. A number
  // outside the range of int sets ec and also gives 0.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
  return value;
}

float UIDebugInputField::FloatValue() const {
  const std::string text = Trim(InputField->text());
  if (text.empty()) return 0.f;
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  // As with whole numbers, leftover characters give 0. std::strtof follows the C locale's decimal
  // sign, so with a full stop "1.5" gives 1.5 while "1,5" stops at the comma and gives 0.
  return end == text.c_str() + text.size() ? value : 0.f;
}

// Only the word itself counts, in any letter case: " TRUE " is true, while "1" and "yes" are
// false.
bool UIDebugInputField::BoolValue() const { return Lower(Trim(InputField->text())) == "true"; }

std::string UIDebugInputField::StringValue() const { return Trim(InputField->text()); }

bool UIDebugInputField::IsAcceptedCharacter(char32_t c) {
  if (c >= 'a' && c <= 'z') return true;
  if (c >= 'A' && c <= 'Z') return true;
  if (c >= '0' && c <= '9') return true;
  switch (c) {
    case '.': case ',': case '[': case ']':
    case ' ': case '\t': case '\n': case '\v': case '\f': case '\r':
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

UIDebugInputField* UIDebugInputFieldBuilder::Build(engine::Component* parent) {
  auto* field = AddUI<UIDebugInputField>("InputField", parent);
  field->RectTransform().SetSizeDelta({700, 100});
  auto* control = field->object().AddComponent<engine::InputField>();
  field->InputField = control;
  // Copied before the handler is replaced, so an earlier validator still runs first. It may change
  // the character, and the changed one is what gets checked; a result of 0 rejects the character.
  auto previous = control->onValidateInput;
  control->onValidateInput = [previous](const std::string& text, int index, char32_t added) -> char32_t {
    if (previous) added = previous(text, index, added);
    if (added == 0) return 0;
    return UIDebugInputField::IsAcceptedCharacter(added) ? added : U'\0';
  };
  using CT = engine::InputField::ContentType;
  control->SetContentType(kind_ == UIDebugInputField::ContentKind::Integer   ? CT::IntegerNumber
                          : kind_ == UIDebugInputField::ContentKind::Decimal ? CT::DecimalNumber
                                                                              : CT::Standard);
  auto* label = AddUI<UIDebugText>("Label", field);
  RectTransformStyleExtensions::Stretch(label->RectTransform());
  label->SetText("");
  control->SetTextComponent(label->Text);
  auto* placeholder = AddUI<UIDebugText>("PlaceHolder", field);
  placeholder->SetText("Input Here");
  RectTransformStyleExtensions::Stretch(placeholder->RectTransform());
  control->SetPlaceholder(placeholder->Text);
  // This element goes on the field's own object and adds its engine image in OnCreate, which is
  // why image->Image can be used on the next line.
  auto* image = field->object().AddComponent<UIDebugImage>();
  image->Image->SetColor(engine::Color8(220, 220, 220, 255).ToColor());
  control->SetTargetGraphic(image->Image);
  return field;
}

UIDebugInputFieldBox* UIDebugInputFieldBoxBuilder::Build(engine::Component* parent) {
  auto* box = AddUI<UIDebugInputFieldBox>("InputFieldBox", parent);
  auto& object = box->object();
  box->Contents = object.AddComponent<engine::VerticalLayoutGroup>();
  box->Contents->SetPadding({50, 50, 50, 50});
  box->Contents->SetChildControlSize(false, false);
  box->Contents->SetChildForceExpand(false, false);
  box->Contents->SetChildAlignment(engine::Alignment::MiddleCenter);
  box->Contents->SetSpacing(50);
  auto* fitter = object.AddComponent<engine::ContentSizeFitter>();
  fitter->SetHorizontalFit(engine::FitMode::PreferredSize);
  fitter->SetVerticalFit(engine::FitMode::PreferredSize);
  auto* image = object.AddComponent<engine::Image>();
  if (auto* service = GetDebugMenuService()) image->SetSprite(service->GetDebugResourceLoader().GetDefaultBackgroundSprite());
  image->SetType(engine::Image::Type::Sliced);
  // Taps on the blank parts of the panel are not caught by its background.
  image->SetRaycastTarget(false);

  box->UIDebugInputField = UIDebugInputFieldBuilder(kind_).Build(box);

  // The row is a plain scene object and not a debug element, so its parent, scale and depth are
  // set by hand here. Only z is reset; x and y stay as they are.
  auto* row = engine::SceneObject::Create<engine::RectTransform>("Buttons");
  AttachDebugObject(row, &object);
  row->transform().SetLocalScale({1, 1, 1});
  auto p = row->transform().localPosition();
  row->transform().SetLocalPosition({p.x, p.y, 0});
  box->Buttons = row->AddComponent<engine::HorizontalLayoutGroup>();
  box->Buttons->SetChildControlSize(false, false);
  box->Buttons->SetChildForceExpand(false, false);
  box->Buttons->SetChildAlignment(engine::Alignment::MiddleCenter);
  box->Buttons->SetSpacing(80);
  auto* rowFitter = row->AddComponent<engine::ContentSizeFitter>();
  rowFitter->SetHorizontalFit(engine::FitMode::PreferredSize);
  rowFitter->SetVerticalFit(engine::FitMode::PreferredSize);

  // Uses box->Buttons as the parent, so the row must exist first. The size is set after Build
  // because the button starts at 900 by 100; two buttons and the gap then take 300 + 80 + 300 =
  // 680.
  auto makeButton = [box](const char* label) {
    auto* button = UIDebugButtonBuilder().Build(box->Buttons);
    button->RectTransform().SetSizeDelta({300, 60});
    button->Text->SetText(label);
    RectTransformStyleExtensions::Stretch(button->Text->RectTransform());
    return button;
  };
  box->SubmitButton = makeButton("Submit");
  box->CloseButton = makeButton("Close");
  return box;
}

}  // namespace hv
