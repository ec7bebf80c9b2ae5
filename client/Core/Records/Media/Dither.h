#pragma once
// Dither: the shaders the material service gives world materials, each found by name
// the first time the table is used in a run (one table per frame loop, whose shader
// library it reads). A shader that is not registered by then reads as null.
//
//   auto shader = hv::Dither::Shaders().TransparentDitherShader;
//   if (shader) material->SetShader(shader);
//
// Main thread only.

#include "engine/Core/FrameLoop.h"
#include "engine/Render/Shader.h"

#include <memory>
#include <string>

namespace hv {

class Dither {
 public:
  // The category of the app's own node-graph shaders, and the name the render
  // pipeline registers its standard lit shader under.
  static constexpr const char* kShaderCategory = "Shader Graphs/";
  static constexpr const char* kPipelineLitShaderName = "Pipeline/Lit";

  explicit Dither(engine::FrameLoop& loop);
  static const Dither& Shaders();

  std::shared_ptr<engine::Shader> DitherShader;
  std::shared_ptr<engine::Shader> TransparentDitherShader;
  std::shared_ptr<engine::Shader> Dither_NoTextureShader;
  std::shared_ptr<engine::Shader> NoDitherShader;
  std::shared_ptr<engine::Shader> UnlitDither;
  std::shared_ptr<engine::Shader> UnlitTransparentDither;
  std::shared_ptr<engine::Shader> EmissionChangeableDitherShader;
  std::shared_ptr<engine::Shader> EmissionChangeableTransparentDitherShader;
  std::shared_ptr<engine::Shader> Lit;
  std::shared_ptr<engine::Shader> TransparentNoDitherShader;
  std::shared_ptr<engine::Shader> EmissionChangeableNoDitherShader;
  std::shared_ptr<engine::Shader> EmissionChangeableTransparentNoDitherShader;
  std::shared_ptr<engine::Shader> UnlitNoDitherShader;
  std::shared_ptr<engine::Shader> UnlitTransparentNoDitherShader;
};

}  // namespace hv
