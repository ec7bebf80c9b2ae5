/*
 * Passes a score and its visibility on to a fader and a digit text.
 */
#include "Core/UI/PlayerID/PlayerScoreView.h"

#include "Core/Services/Widgets/EasyFadeUIView.h"
#include "Core/Services/Widgets/SpriteText.h"

#include "engine/UI/Canvas.h"

#include <string>

namespace hv {

void PlayerScoreView::SetParts(EasyFadeUIView* uiView, SpriteText* scoreText) {
  uiView_ = engine::Ref<EasyFadeUIView>(uiView);
  scoreText_ = engine::Ref<SpriteText>(scoreText);
}

void PlayerScoreView::SetVisible(bool visible) {
  EasyFadeUIView* fader = uiView_.Get();
  if (!fader) return;
  // A fade of zero length tells the fader the new state; the alpha is then also set directly, so
  // the change shows within this call.
  fader->PlayFade(visible, 0.f);
  if (engine::CanvasGroup* group = fader->canvasGroup()) group->SetAlpha(visible ? 1.f : 0.f);
}

void PlayerScoreView::SetScore(int score) {
  if (SpriteText* text = scoreText_.Get()) text->SetText(std::to_string(score));
}

}  // namespace hv
