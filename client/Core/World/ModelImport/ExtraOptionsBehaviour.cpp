/*
 * Puts the options found in a node's extras text on the node, in two steps. Parse turns the text
 * into a result holding options, an error, or neither, and Attach applies that result to one node.
 * ParsedExtras keeps results by text, so a repeated text skips the parsing, yet its error is still
 * logged for each node that carries it.
 */
#include "Core/World/ModelImport/ExtraOptionsBehaviour.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"

namespace hv {

bool ExtraOptionsBehaviour::HasOptions(const engine::SceneObject& node) {
  const auto* behaviour = node.GetComponent<ExtraOptionsBehaviour>();
  return behaviour != nullptr && !behaviour->extraOptions_.ovra_data.empty();
}

namespace {

ParsedExtras::Parsed Parse(std::string_view extrasJson) {
  ParsedExtras::Parsed parsed;
  // Only a FormatException becomes an error text; any other exception passes on to the caller.
  try {
    parsed.options = ExtraOptions::FromExtras(extrasJson);
  } catch (const engine::FormatException& e) {
    parsed.error = e.Message();
  }
  return parsed;
}

}  // namespace

const ParsedExtras::Parsed& ParsedExtras::Get(std::string_view extrasJson) {
  if (auto it = byText_.find(extrasJson); it != byText_.end()) return it->second;
  Parsed parsed = Parse(extrasJson);
  size_t entries = parsed.options ? parsed.options->ovra_data.size() : 0;
  // The text, and about as much again for each entry's strings.
  bytes_ += 2 * extrasJson.size() + parsed.error.size() + entries * sizeof(ExtraOptions::OvraData);
  // Map elements do not move, so the returned reference stays valid while later texts are added.
  return byText_.emplace(std::string(extrasJson), std::move(parsed)).first->second;
}

namespace {

void Attach(engine::SceneObject& node, const ParsedExtras::Parsed& parsed) {
  if (!parsed.error.empty()) {
    engine::Debug::LogWarning("Node \"{}\": options skipped: {}", node.name(), parsed.error);
    return;
  }
  if (!parsed.options) return;
  auto* behaviour = node.GetComponent<ExtraOptionsBehaviour>();
  // An existing component is reused, so pointers to it stay good.
  if (behaviour == nullptr) behaviour = node.AddComponent<ExtraOptionsBehaviour>();
  behaviour->SetExtraOptions(*parsed.options);
}

}  // namespace

void ExtraOptionsBehaviour::AttachFromExtras(engine::SceneObject& node, std::string_view extrasJson) {
  Attach(node, Parse(extrasJson));
}

void ExtraOptionsBehaviour::AttachFromExtras(engine::SceneObject& node, std::string_view extrasJson,
                                             ParsedExtras& parsed) {
  Attach(node, parsed.Get(extrasJson));
}

}  // namespace hv
