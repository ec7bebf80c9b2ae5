#pragma once
// FadeTransition: the script of the transition scene "FadeTransition". Loaded over the
// leaving scene, it fades a full-screen cover in, swaps the scenes underneath
// (unload first, then load), releases unused assets and fades the cover out again;
// the entering scene hears that its entry finished only after the fade-out.
//
//   hv::FadeTransition::RegisterScene();   // once at start-up, after the frame loop exists
//   scenes->ReplaceSceneAsync(inSceneData, std::make_shared<hv::FadeTransitionSceneData>());
//
// The cover's colour as set in the scene (alpha included) is the covering colour;
// half of `duration` fades in, half fades out. Main thread only.

#include "GameFramework/GFSceneTransition.h"

#include "engine/Math/Color.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Image.h"

namespace hv {

class FadeTransition : public GFSceneTransition {
 public:
  static constexpr float DefaultDuration = 0.5f;

  // Registers the scene "FadeTransition" by its address: the transition with its own
  // camera and a screen canvas holding the cover, hidden until a swap starts.
  static void RegisterScene(engine::Color coverColor = engine::Color::Black(), float duration = DefaultDuration);

  engine::Image* FadeObject() const { return fadeObject_.Get(); }
  void SetFadeObject(engine::Image* image) { fadeObject_ = image; }
  float Duration() const { return duration_; }
  void SetDuration(float seconds) { duration_ = seconds; }

 protected:
  engine::Task<void> StartTransition() override;

 private:
  engine::Ref<engine::Image> fadeObject_;
  float duration_ = DefaultDuration;
};

}  // namespace hv
