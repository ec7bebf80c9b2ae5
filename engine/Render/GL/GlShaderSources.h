#pragma once
// The GLSL of the renderer's programs: every mesh, line and particle draws with the
// mesh program of its shading's variant, the skybox with the sky program.

#include <string>

namespace engine::gl::detail {

extern const char* const kMeshVertexShader;
extern const char* const kMeshFragmentShader;
extern const char* const kSkyVertexShader;
extern const char* const kSkyFragmentShader;
// The depth-of-field pass: the screen's colour and depth, blurred by the thin lens.
extern const char* const kDepthOfFieldFragmentShader;

// Values of the mesh program's u_shading.
enum Shading : int { kShadingUnlit = 0, kShadingLit = 1, kShadingToon = 2, kShadingSolid = 3 };
// The mesh program is compiled once per variant, each with its shading fixed: unlit and
// solid draw alike (the base colour as it is), so they share one.
enum MeshVariant : int { kVariantPlain = 0, kVariantLit = 1, kVariantToon = 2, kMeshVariantCount = 3 };
inline constexpr MeshVariant VariantOf(int shading) {
  return shading == kShadingLit ? kVariantLit : shading == kShadingToon ? kVariantToon : kVariantPlain;
}
// The fragment shader of one variant: kMeshFragmentShader with its shading fixed.
std::string MeshFragmentShaderOf(MeshVariant variant);
// The rim light (ToonRimShader) is added on top of any shading by u_rimColor and u_rimPower.
// Values of the sky program's u_mode.
enum SkyMode : int { kSkyGradient = 0, kSkySixSided = 1, kSkyPanoramic = 2 };

inline constexpr int kMaxDirectionalLights = 4;
inline constexpr int kMaxPointLights = 4;

}  // namespace engine::gl::detail
