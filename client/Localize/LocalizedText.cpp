/*
 * Turns a key into label text in one place, Text(true), which OnStart, language changes and the
 * setters for key and parameters call. It looks the key up, fills in the parameters, shortens the
 * stored prefix and puts it in front, then writes the result to each label slot in use. The
 * setters for prefix, limit and labels store without refreshing, so their change shows at the next
 * call.
 */
#include "Localize/LocalizedText.h"

#include "Localize/LocalizationService.h"
#include "Localize/MiddleTruncate.h"
#include "Localize/Placeholders.h"

#include "engine/Text/Regex.h"

#include <algorithm>
#include <vector>

namespace hv {

namespace {

const engine::Regex& SquareBracketRegex() {
  // Tests whether the bracket pass runs at all; the replacing itself is a plain search by name.
  static const engine::Regex regex(R"(\[(\w+)\])");
  return regex;
}


}  // namespace

void LocalizedText::OnCreate() {
  engine::Behaviour::OnCreate();
  // A label assigned beforehand in one slot stops the search, so the object's own label is not
  // added to it.
  if (text || richText || richTextUI) return;
  // The one label kind of the canvas toolkit: a rich-text one fills the rich slot.
  if (auto* label = object().GetComponent<engine::Label>()) {
    if (label->richText()) {
      richTextUI = label;
    } else {
      text = label;
    }
  }
}

void LocalizedText::OnStart() {
  engine::Behaviour::OnStart();
  Text(true);
  ServiceLocator::Get<LocalizationService>()
      ->OnLanguageChanged()
      .Subscribe([self = engine::Ref<LocalizedText>(this)](LanguageType) {
        if (self) self->Text(true);
      })
      .AddTo(this);
}

void LocalizedText::SetKey(std::string newKey) {
  key = std::move(newKey);
  Text(true);
}

void LocalizedText::SetParam(const std::string& name, std::string value) {
  if (name.empty()) return;
  values.insert_or_assign(name, std::move(value));
  Text(true);
}

void LocalizedText::SetParams(const Parameters& map) {
  if (map.empty()) return;
  for (const auto& [name, value] : map) {
    if (!name.empty()) values.insert_or_assign(name, value);
  }
  Text(true);
}

void LocalizedText::Text(bool isRunTime) {
  if (!isRunTime) return;
  std::string shown = ReplacePlaceholders(ServiceLocator::Get<LocalizationService>()->GetLocalizedValue(key), values);
  TruncatePrefix();
  // Joined after the parameters are filled in, so a placeholder written in the prefix stays as it
  // is.
  if (!Prefix.empty()) shown = Prefix + shown;
  for (auto* label : {text.Get(), richText.Get(), richTextUI.Get()}) {
    if (label) label->SetText(shown);
  }
}

std::string LocalizedText::ReplacePlaceholders(std::string_view source, const Parameters& parameters) {
  if (source.empty() || parameters.empty()) return std::string(source);
  // Values put in here are searched by the bracket pass: ${a} with a = [b] and b = 1 gives [b],
  // then 1. The reverse does not hold, since this pass is not repeated.
  std::string result =
      placeholders::ReplaceDollarBrace(source, [&parameters](std::string_view name) -> std::optional<std::string> {
        auto it = parameters.find(name);
        if (it == parameters.end()) return std::nullopt;
        return it->second;
      });
  if (!SquareBracketRegex().IsMatch(result)) return result;

  // Longest names first, so that a name never eats the bracket of a longer one; each
  // replacement is seen by the names after it.
  std::vector<const std::pair<const std::string, std::string>*> ordered;
  // Points into the caller's map, which stays unchanged while the list is used.
  for (const auto& entry : parameters) ordered.push_back(&entry);
  // Names of equal length keep the map's order, so chained replacements give a repeatable result.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](auto* a, auto* b) { return a->first.size() > b->first.size(); });
  for (const auto* entry : ordered) placeholders::ReplaceAll(result, "[" + entry->first + "]", entry->second);
  return result;
}

void LocalizedText::TruncatePrefix() {
  if (Prefix.empty()) return;
  Prefix = MiddleTruncate::TruncateText(Prefix, prefixLengthLimit, "...");
}

}  // namespace hv
