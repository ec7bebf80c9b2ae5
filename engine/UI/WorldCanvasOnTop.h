#pragma once
// WorldCanvasOnTop: a world-space canvas whose root has it is drawn over the scene
// instead of being hidden where the scene is nearer, so that what it says stays
// readable behind a wall (a speech bubble above a player). It is drawn after the
// other world canvases, nearer ones too (among those on top, the farthest first), and
// under the screen's canvases.
//
//   bubble->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::WorldSpace);
//   bubble->AddComponent<engine::WorldCanvasOnTop>();
//
// Main thread only.

#include "engine/Scene/Component.h"

namespace engine {

class WorldCanvasOnTop : public Behaviour {
 public:
  WorldCanvasOnTop() = default;
  WorldCanvasOnTop(const WorldCanvasOnTop& other) = default;
  HV_CLONEABLE(WorldCanvasOnTop)
};

}  // namespace engine
