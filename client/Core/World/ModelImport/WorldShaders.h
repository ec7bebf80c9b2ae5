#pragma once
// WorldShaders: registers the app's world shaders (every shader of the Dither table:
// the node-graph shaders and the pipeline's lit shader) in the current frame loop's
// shader library, and names the layer that the camera's collision ignores. The app shell calls it once at start-up, before any
// world is imported; tests of the world import call it in their loop.
//
//   hv::RegisterWorldShaders();
//   auto shader = hv::Dither::Shaders().NoDitherShader;   // now found
//
// Main thread only.

namespace hv {

// The layer the material importer puts dithered nodes on.
inline constexpr int kIgnoreCameraColliderLayer = 12;

// Registers (or replaces) the world shaders and names kIgnoreCameraColliderLayer
// "Ignore Camera Collider".
void RegisterWorldShaders();

}  // namespace hv
