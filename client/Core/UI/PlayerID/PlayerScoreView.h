#pragma once
// PlayerScoreView: a remote player's game score above its label, in picture digits,
// hidden and shown at once through its fader.
//
//   view->SetParts(fader, spriteText);   // template set-up
//   view->SetScore(12);
//
// Parts left unset are skipped. Main thread only.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class EasyFadeUIView;
class SpriteText;

class PlayerScoreView : public engine::Behaviour {
 public:
  PlayerScoreView() = default;
  PlayerScoreView(const PlayerScoreView& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(PlayerScoreView)

  /* TEMPLATE SET-UP */
  void SetParts(EasyFadeUIView* uiView, SpriteText* scoreText);

  void SetVisible(bool visible);
  // The score's decimal digits; the text is made here from the number, so no peer's
  // text reaches the label.
  void SetScore(int score);

 private:
  engine::Ref<EasyFadeUIView> uiView_;
  engine::Ref<SpriteText> scoreText_;
};

}  // namespace hv
