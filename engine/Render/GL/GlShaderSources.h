#pragma once
// The GLSL of the renderer's programs: every mesh, line and particle draws with the
// mesh program of its shading's variant, the skybox with the sky program.

#include <string>

namespace engine::gl::detail {

extern const char* const kMeshVertexShader;
extern const char* const kMeshFragmentShader;
extern const char* const kSkyVertexShader;
extern const char* const kSkyFragmentShader;
// A separable fragment stage that writes nothing of note, quick for a driver to build:
// paired with the mesh vertex stage to have that built ahead of the first mesh draw.
extern const char* const kPrimerFragmentShader;
// The depth-of-field pass: the screen's colour and depth, blurred by the thin lens.
extern const char* const kDepthOfFieldFragmentShader;

// The shadings of the mesh program's variants.
enum Shading : int { kShadingUnlit = 0, kShadingLit = 1, kShadingToon = 2, kShadingSolid = 3 };
// The rim light (ToonRimShader) is added on top of any shading by u_rimColor and u_rimPower.
// The mesh program is compiled once per variant, each with its shading fixed, and the
// lit and toon ones apart for looks that use maps besides the base map (metallic and
// roughness, occlusion, emission, normal, shade): unlit and solid draw alike (the base
// colour as it is), so they share one.
enum MeshVariant : int {
  kVariantPlain = 0,
  kVariantLit,
  kVariantLitMapped,
  kVariantToon,
  kVariantToonMapped,
  kMeshVariantCount
};
inline constexpr MeshVariant VariantOf(int shading, bool extraMaps = false) {
  if (shading == kShadingLit) return extraMaps ? kVariantLitMapped : kVariantLit;
  if (shading == kShadingToon) return extraMaps ? kVariantToonMapped : kVariantToon;
  return kVariantPlain;
}
// The mesh program's stages as compiled (the sources alone do not compile): `separate`
// for separable programs, one vertex program shared by every variant, each of its
// outputs at a fixed location; else for a program linked whole.
std::string MeshVertexShaderOf(bool separate);
// The fragment shader of one variant: kMeshFragmentShader with its shading fixed.
std::string MeshFragmentShaderOf(MeshVariant variant, bool separate);
// The sky program's modes.
enum SkyMode : int { kSkyGradient = 0, kSkySixSided = 1, kSkyPanoramic = 2, kSkyModeCount = 3 };
// The sky's fragment shader with its mode fixed: a gradient sky then samples no face.
std::string SkyFragmentShaderOf(SkyMode mode);

inline constexpr int kMaxDirectionalLights = 4;
inline constexpr int kMaxPointLights = 4;

}  // namespace engine::gl::detail
