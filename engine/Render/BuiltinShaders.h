#pragma once
// BuiltinShaders: the engine's own shaders: those of imported models' materials
// ("Model/Lit", "Model/Unlit", engine/Model/GltfModel.h), the avatar toon shader and its
// rim-light variants, the skybox shaders and the shader of particles, lines and trails.
// Their names and property names are the contract between the code that makes materials
// and the renderer.
//
//   engine::ToonShader::EnsureRegistered();
//   auto mat = std::make_shared<engine::Material>(engine::Shader::Find(engine::ToonShader::kName));
//   mat->SetColor(engine::ToonShader::kColor, engine::Color::White());
//   mat->SetColor(engine::ToonShader::kShadeColor, engine::Color(0.6f, 0.5f, 0.6f));
//
// EnsureRegistered registers into the current frame loop's shader library unless the
// shader is there already. Main thread only.

#include <memory>

namespace engine {

class Shader;

// The shaders imported models' materials use, with the glTF material's property names
// ("baseColorFactor", "metallicRoughnessTexture" ...) and the alpha modes' queues.
struct GltfShaders {
  static constexpr const char* kLit = "Model/Lit";
  static constexpr const char* kUnlit = "Model/Unlit";
  // Render queues by alpha mode.
  static constexpr int kOpaqueQueue = 2000;
  static constexpr int kMaskQueue = 2450;
  static constexpr int kBlendQueue = 3000;
  // Registers both shaders in the current frame loop unless they are there.
  static void EnsureRegistered();
};

// A two-tone lit shader for avatars: the lit colour where the light reaches, the
// shade colour beyond a step of the light's angle, and an optional outline.
struct ToonShader {
  static constexpr const char* kName = "Avatar/Toon";
  static constexpr const char* kColor = "_Color";                // lit colour (× _MainTex)
  static constexpr const char* kMainTex = "_MainTex";            // with "_MainTex_ST"
  static constexpr const char* kShadeColor = "_ShadeColor";      // shade colour (× _ShadeTexture)
  static constexpr const char* kShadeTexture = "_ShadeTexture";  // none: _MainTex
  static constexpr const char* kCutoff = "_Cutoff";              // alpha clip with keyword _ALPHATEST_ON
  // 0: a soft gradient from shade to lit; 1: a hard step.
  static constexpr const char* kShadeToony = "_ShadeToony";
  // Moves the step: -1 all lit .. 1 all shaded (added to the light's N·L).
  static constexpr const char* kShadeShift = "_ShadeShift";
  static constexpr const char* kEmissionColor = "_EmissionColor";
  static constexpr const char* kEmissionMap = "_EmissionMap";
  // Outline width in world units (0: none) and its colour.
  static constexpr const char* kOutlineWidth = "_OutlineWidth";
  static constexpr const char* kOutlineColor = "_OutlineColor";
  // Face culling: 0 none, 1 front, 2 back.
  static constexpr const char* kCull = "_Cull";
  static void EnsureRegistered();
};

// The avatar shaders with a rim light: each draws exactly as its source shader does
// (same properties, same defaults) plus an additive rim
//
//   _LightColor.rgb × _Intensity × (1 − max(0, N·V))^_AttenuationRate
//
// with N the surface's unit normal (turned to the viewer on back faces; not the normal
// map's) and V the unit direction from the surface point to the camera (an orthographic
// camera's backward axis); N·V is the same in view space. The rim is added to the
// shaded colour before fog; the alpha stays the source's, and an outline is not lit.
// At _Intensity 0 (or less) nothing is added. A rate of 0 lights the whole surface
// evenly; larger rates draw the light in towards the silhouette.
//
// "Avatar/ToonRim" is the toon shader's variant. A material switched to it from the
// imported models' "Model/Lit" or "Model/Unlit" would lose its shading, so VariantFor
// picks the lit or unlit variant for those:
//
//   material->SetShader(engine::ToonRimShader::VariantFor(material->shader(), rimMaterial->shader()));
struct ToonRimShader {
  static constexpr const char* kName = "Avatar/ToonRim";
  static constexpr const char* kLitName = "Avatar/LitRim";      // "Model/Lit" + rim
  static constexpr const char* kUnlitName = "Avatar/UnlitRim";  // "Model/Unlit" + rim
  static constexpr const char* kLightColor = "_LightColor";          // default white
  static constexpr const char* kIntensity = "_Intensity";            // default 0
  static constexpr const char* kAttenuationRate = "_AttenuationRate";  // default 0.5
  // Registers the three variants (and the shaders they extend).
  static void EnsureRegistered();
  // The rim shader for a material on `source` that is switched to `rim`: the lit or
  // unlit variant for the imported models' shaders and their variants when `rim` is
  // one of these variants, else `rim` itself (a rim shader of another kind is kept).
  static std::shared_ptr<Shader> VariantFor(const std::shared_ptr<Shader>& source, std::shared_ptr<Shader> rim);
};

// Skybox materials for RenderSettings::skybox. Every one takes "_Tint" (colour,
// multiplied), "_Exposure" (float) and "_Rotation" (degrees about the up axis).
struct SkyboxShaders {
  // Six textures, seen from inside the box: "_FrontTex" (+Z), "_BackTex" (-Z),
  // "_LeftTex" (-X), "_RightTex" (+X), "_UpTex" (+Y), "_DownTex" (-Y).
  static constexpr const char* kSixSided = "Skybox/6 Sided";
  // One equirectangular texture "_MainTex" (longitude across, latitude up).
  static constexpr const char* kPanoramic = "Skybox/Panoramic";
  // A gradient: "_SkyTint" above, "_HorizonColor" at the horizon, "_GroundColor" below.
  // A camera that clears to the skybox with no skybox material set draws this with
  // its defaults.
  static constexpr const char* kProcedural = "Skybox/Procedural";
  static void EnsureRegistered();
};

// Particles, lines and trails: vertex colour × "_Color" × "_MainTex", alpha-blended.
// Their renderers draw with it when they have no material.
struct ParticleShader {
  static constexpr const char* kName = "Particles/Unlit";
  static void EnsureRegistered();
};

}  // namespace engine
