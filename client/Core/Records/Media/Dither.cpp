/*
 * Fills the shader table by looking up each shader by name once, in the constructor. Callers reach
 * it through Shaders, which asks the current frame loop for its table, so a loop must be current
 * at that time.
 */
#include "Core/Records/Media/Dither.h"

namespace hv {

namespace {

// Puts the category before the name: "NoDither" is looked up as "Shader Graphs/NoDither".
std::shared_ptr<engine::Shader> Graph(const char* name) {
  return engine::Shader::Find(std::string(Dither::kShaderCategory) + name);
}

}  // namespace

// Lit does not go through Graph, as its name already carries its own category.
Dither::Dither(engine::FrameLoop&)
    : DitherShader(Graph("Dither2021")),
      TransparentDitherShader(Graph("TransparentDither2021")),
      Dither_NoTextureShader(Graph("Dither_NoTexture")),
      NoDitherShader(Graph("NoDither")),
      UnlitDither(Graph("UnlitDither2021")),
      UnlitTransparentDither(Graph("UnlitTransparentDither2021")),
      EmissionChangeableDitherShader(Graph("ChangeEmission_Dither2021")),
      EmissionChangeableTransparentDitherShader(Graph("ChangeEmission_TransparentDither2021")),
      Lit(engine::Shader::Find(kPipelineLitShaderName)),
      TransparentNoDitherShader(Graph("TransparentNoDither")),
      EmissionChangeableNoDitherShader(Graph("ChangeEmission_NoDither")),
      EmissionChangeableTransparentNoDitherShader(Graph("ChangeEmission_TransparentNoDither")),
      UnlitNoDitherShader(Graph("UnlitNoDither")),
      UnlitTransparentNoDitherShader(Graph("UnlitTransparentNoDither")) {}

const Dither& Dither::Shaders() { return engine::FrameLoop::Current().Service<Dither>(); }

}  // namespace hv
