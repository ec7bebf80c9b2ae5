#pragma once
// LocalizedText: shows the text of a localisation key on its labels, with named
// parameters (${name} and [name]) and an optional prefix shortened in its middle, and
// shows it again each time a language is installed.
//
//   auto* title = label->object().AddComponent<hv::LocalizedText>();  // takes the label
//   title->SetKey("K-E7IE");
//   title->SetParam("gem", "1500");
//
// At start it refreshes, then follows LocalizationService::OnLanguageChanged(), whose
// replay runs it once per language installed before. Main thread only.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Label.h"

#include <climits>
#include <map>
#include <string>
#include <string_view>

namespace hv {

class LocalizedText : public engine::Behaviour {
 public:
  using Parameters = std::map<std::string, std::string, std::less<>>;

  LocalizedText() = default;
  // Labels are not copied: a copy takes those of its own object.
  LocalizedText(const LocalizedText& other)
      : engine::Behaviour(other), key(other.key), values(other.values), prefixLengthLimit(other.prefixLengthLimit),
        Prefix(other.Prefix) {}
  HV_CLONEABLE(LocalizedText)

  void SetKey(std::string newKey);
  // Ignored for an empty name; otherwise stores (replacing) and refreshes.
  void SetParam(const std::string& name, std::string value);
  void SetValue(const std::string& name, std::string value) { SetParam(name, std::move(value)); }
  // Ignored, without a refresh, for an empty map; otherwise stores every pair
  // (keeping the others) and refreshes once.
  void SetParams(const Parameters& map);
  void SetValues(const Parameters& map) { SetParams(map); }
  // The refresh; does nothing unless isRunTime.
  void Text(bool isRunTime);
  // ${name} in one pass, then, when the text holds a [word], each "[" + name + "]"
  // replaced name by name, longest names first.
  static std::string ReplacePlaceholders(std::string_view source, const Parameters& parameters);
  // Prefix becomes its middle-truncated form (stored, so it is shortened again later).
  void TruncatePrefix();

  const std::string& Key() const { return key; }
  const Parameters& Values() const { return values; }

  /* AUTHORED */
  void SetPrefix(std::string prefix) { Prefix = std::move(prefix); }
  const std::string& GetPrefix() const { return Prefix; }
  void SetPrefixLengthLimit(int limit) { prefixLengthLimit = limit; }
  void SetTextLabel(engine::Label* label) { text = label; }
  void SetRichText(engine::Label* label) { richText = label; }
  void SetRichTextUI(engine::Label* label) { richTextUI = label; }
  engine::Label* TextLabel() const { return text.Get(); }
  engine::Label* RichTextUI() const { return richTextUI.Get(); }

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  std::string key;
  Parameters values;
  engine::Ref<engine::Label> text;        // plain canvas label
  engine::Ref<engine::Label> richText;    // rich-text label placed in the 3D scene
  engine::Ref<engine::Label> richTextUI;  // rich-text canvas label
  int prefixLengthLimit = INT_MAX;
  std::string Prefix;
};

}  // namespace hv
