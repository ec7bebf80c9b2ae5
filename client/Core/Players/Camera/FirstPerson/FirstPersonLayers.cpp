#include "Core/Players/Camera/FirstPerson/FirstPersonLayers.h"

#include "engine/Scene/Layers.h"

#include <string>

namespace hv {

namespace {

// The layer of a name, naming the highest unnamed layer after it when unknown:
// the low layers are the ones the content and the app number by hand.
int Ensure(std::string_view name) {
  const int known = engine::Layers::NameToLayer(name);
  if (known >= 0) return known;
  for (int layer = engine::Layers::kCount - 1; layer > 0; --layer) {
    if (engine::Layers::LayerToName(layer).empty()) {
      engine::Layers::SetName(layer, std::string(name));
      return layer;
    }
  }
  return -1;
}

}  // namespace

int FirstPersonLayers::FirstPersonOnly() { return Ensure(kFirstPersonOnly); }
int FirstPersonLayers::ThirdPersonOnly() { return Ensure(kThirdPersonOnly); }

}  // namespace hv
