#pragma once
// DialogBodyFitter: limits a dialog body to the screen: its content's size, at most a
// share of the screen and at most the orientation's maximum, in canvas units.
//
//   body->AddComponent<hv::DialogBodyFitter>()->SetContent(&contentRect);
//
// It fits again by itself when the screen turns or resizes, or the canvas's scale changes.
//
// Main thread only.

#include "engine/Scene/Component.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Screen.h"

namespace hv {

class DialogBodyFitter : public engine::Behaviour {
 public:
  DialogBodyFitter() = default;
  DialogBodyFitter(const DialogBodyFitter& other)
      : engine::Behaviour(other),
        maxRatioToScreen(other.maxRatioToScreen),
        maxWidthInPortrait(other.maxWidthInPortrait),
        maxHeightInPortrait(other.maxHeightInPortrait),
        maxWidthInLandscape(other.maxWidthInLandscape),
        maxHeightInLandscape(other.maxHeightInLandscape) {}
  HV_CLONEABLE(DialogBodyFitter)

  void SetContent(engine::RectTransform* content) { content_ = content; }
  void Apply();
  // The fitted size for a wanted size on a screen (pixels) drawn at a canvas scale.
  engine::Vector2 Fit(engine::Vector2 wanted, int screenWidth, int screenHeight, float scaleFactor,
                      engine::ScreenOrientation orientation) const;

  float maxRatioToScreen = 0.8f;
  float maxWidthInPortrait = 980;
  float maxHeightInPortrait = 1500;
  float maxWidthInLandscape = 1400;
  float maxHeightInLandscape = 900;

 protected:
  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  uint64_t fittedScreen_ = 0;
  float fittedScale_ = 0;
  engine::Ref<engine::RectTransform> content_;
  engine::Ref<engine::Canvas> canvas_;
};

}  // namespace hv
