#pragma once
// ExtraOptionsBehaviour: the option entries of one world node, on the node's object.
// The model importer attaches it through AttachFromExtras for every node whose glTF
// extras are an object; the area build, the stage importer and the gimmick importer
// read `extraOptions` from it.
//
//   hv::ExtraOptionsBehaviour::AttachFromExtras(*node, extrasText);   // per node, by the importer
//   if (hv::ExtraOptionsBehaviour::HasOptions(*node)) build(*node);
//
// Main thread only.

#include "Core/Records/Area/ExtraOptions.h"

#include "engine/Scene/Component.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace hv {

// Node extras parsed once per text: the instances of a model kept decoded read the same
// extras again. Main thread only.
class ParsedExtras {
 public:
  struct Parsed {
    std::optional<ExtraOptions> options;
    std::string error;  // why the text did not parse; empty when it did
  };
  const Parsed& Get(std::string_view extrasJson);
  // The texts and options held, roughly.
  size_t bytes() const { return bytes_; }

 private:
  std::map<std::string, Parsed, std::less<>> byText_;
  size_t bytes_ = 0;
};

class ExtraOptionsBehaviour : public engine::Behaviour {
 public:
  HV_CLONEABLE(ExtraOptionsBehaviour)

  const ExtraOptions& extraOptions() const { return extraOptions_; }
  void SetExtraOptions(ExtraOptions options) { extraOptions_ = std::move(options); }

  // The node carries the component and at least one entry.
  static bool HasOptions(const engine::SceneObject& node);

  // The node-extras hook of the model importer. Extras with an "ovra_data" array give
  // the node this component (an empty array included; a second call replaces the
  // options); extras without one give nothing. Extras that do not parse are logged
  // once with the node's name and skipped, so a bad node never ends an import.
  static void AttachFromExtras(engine::SceneObject& node, std::string_view extrasJson);
  // The same, each text parsed once through `parsed`.
  static void AttachFromExtras(engine::SceneObject& node, std::string_view extrasJson, ParsedExtras& parsed);

 private:
  ExtraOptions extraOptions_;
};

}  // namespace hv
