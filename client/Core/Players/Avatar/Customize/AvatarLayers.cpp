/*
 * Puts the two avatar layer names into the engine's layer table when needed and turns a layer name
 * into its number, naming the layers first so that a lookup needs no earlier setup.
 */
#include "Core/Players/Avatar/Customize/AvatarLayers.h"

#include "engine/Scene/Layers.h"

#include <string>

namespace hv {

void AvatarLayers::EnsureNamed() {
  // A name that is already known keeps its number, and a slot that carries another name is not
  // renamed.
  if (engine::Layers::NameToLayer(kPlayer) < 0 && engine::Layers::LayerToName(kPlayerLayer).empty()) {
    engine::Layers::SetName(kPlayerLayer, std::string(kPlayer));
  }
  if (engine::Layers::NameToLayer(kOnlinePlayer) < 0 && engine::Layers::LayerToName(kOnlinePlayerLayer).empty()) {
    engine::Layers::SetName(kOnlinePlayerLayer, std::string(kOnlinePlayer));
  }
}

int AvatarLayers::Resolve(std::string_view layerName) {
  EnsureNamed();
  const int layer = engine::Layers::NameToLayer(layerName);
  return layer < 0 ? 0 : layer;
}

}  // namespace hv
