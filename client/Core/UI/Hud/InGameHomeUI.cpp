#include "Core/UI/Hud/InGameHomeUI.h"

#include "Base/RectTransformExtensions.h"
#include "View/UI/SafeArea.h"

#include "engine/Reactive/Broker.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Tween/TweenManager.h"
#include "engine/Tween/ValueTween.h"
#include "engine/UI/Screen.h"

#include <algorithm>
#include <memory>

namespace hv {

void InGameHomeUI::OnStart() {
  if (dialogHandler_) {
    dialogHandler_->DialogCount()
        .Subscribe([this](int count) {
          if (count >= 1 && isVisible_) {
            HideImmediately();
            mustShow_ = true;
          } else if (count == 0 && mustShow_) {
            ShowImmediately();
            mustShow_ = false;
          }
        })
        .AddTo(this);
  }
  if (homeMenuButtons_) {
    homeMenuButtons_->OnTabSelected()
        .Subscribe([this](HomeMenuButtons::TabType tab) {
          if (tab == HomeMenuButtons::TabType::None) {
            Hide();
            return;
          }
          engine::Broker::Publish(ChangeTabMessage{tab});
          Show();
        })
        .AddTo(this);
  }
}

void InGameHomeUI::OnLateUpdate() {
  if (engine::Screen::Version() != screenVersion_) {
    screenVersion_ = engine::Screen::Version();
    resplitFrames_ = 2;
  }
  // A closed panel keeps the whole width, and a later show works its split out anew.
  if (!isVisible_) resplitFrames_ = 0;
  if (resplitFrames_ == 0) return;
  --resplitFrames_;
  // A slide under way ends at the new split at once.
  StopSlides();
  CreateSafeAreaInfos();
  SetCameraRect(GetRatio());
}

void InGameHomeUI::Show() {
  if (isVisible_) return;
  isVisible_ = true;
  ShowAsync().Forget();
}

void InGameHomeUI::Hide() {
  if (!isVisible_) return;
  isVisible_ = false;
  HideAsync().Forget();
}

engine::Task<void> InGameHomeUI::ShowAsync() {
  StopSlides();
  CreateSafeAreaInfos();
  auto sliding = SlideAsync(1.f, GetRatio());
  co_await sliding;
}

engine::Task<void> InGameHomeUI::HideAsync() {
  StopSlides();
  CreateSafeAreaInfos();
  // From where the split stands now: a hide during a show slides back from there.
  const float from = homeUICamera_ ? homeUICamera_->rect().x : 1.f;
  auto sliding = SlideAsync(from, 1.f);
  co_await sliding;
}

engine::Task<void> InGameHomeUI::SlideAsync(float from, float to) {
  // The tween may outlive this frame of the coroutine (it is killed with the object).
  auto value = std::make_shared<float>(from);
  auto tween = engine::TweenTo<float>([value] { return *value; },
                                      [this, value](float v) {
                                        *value = v;
                                        SetCameraRect(v);
                                      },
                                      to, SlideSeconds);
  tween->SetId(static_cast<const void*>(this)).SetLink(&object());
  auto done = tween->AwaitCompletion(DestroyToken());
  co_await done;
}

void InGameHomeUI::StopSlides() { engine::TweenManager::Current().KillById(static_cast<const void*>(this)); }

void InGameHomeUI::ShowImmediately() {
  isVisible_ = true;
  StopSlides();
  CreateSafeAreaInfos();
  SetCameraRect(GetRatio());
}

void InGameHomeUI::HideImmediately() {
  isVisible_ = false;
  StopSlides();
  CreateSafeAreaInfos();
  SetCameraRect(1.f);
}

float InGameHomeUI::GetRatio() const {
  const float screenWidth = static_cast<float>(engine::Screen::width());
  const float screenHeight = static_cast<float>(engine::Screen::height());
  if (!homeUIRectTransform_ || screenWidth <= 0.f) return 1.f;
  const engine::Rect panel = homeUIRectTransform_->rect();
  if (panel.height <= 0.f) return 1.f;
  const engine::Rect safe = engine::Screen::safeArea();
  // The panel's width in pixels, by its canvas's scale: a panel shorter than the screen
  // (below a top row, inside a safe area) would otherwise count wider than it is drawn
  // and leave a strip of bare background between the world and the panel.
  auto* canvas = homeUIRectTransform_->object().GetComponentInParent<engine::Canvas>();
  if (canvas != nullptr && canvas->rootCanvas() != nullptr) canvas = canvas->rootCanvas();
  const float scale =
      canvas != nullptr && canvas->scaleFactor() > 0.f ? canvas->scaleFactor() : screenHeight / panel.height;
  const float panelOnScreen = panel.width * scale;
  const float rightInset = screenWidth - (safe.x + safe.width);
  return 1.f - (panelOnScreen + rightInset) / screenWidth;
}

void InGameHomeUI::SetCameraRect(float ratio) {
  if (homeUICamera_) homeUICamera_->SetRect({ratio, 0.f, 1.f, 1.f});
  if (mainCamera_) mainCamera_->SetRect({0.f, 0.f, ratio, 1.f});
  if (inGameUICamera_) inGameUICamera_->SetRect({0.f, 0.f, ratio, 1.f});
  ApplySafeArea(ratio);
}

void InGameHomeUI::ApplySafeArea(float ratio) {
  const engine::Rect safe = engine::Screen::safeArea();
  const float screenWidth = static_cast<float>(engine::Screen::width());
  const float right = std::min(safe.x + safe.width, screenWidth * ratio);
  const engine::Rect fitted{safe.x, safe.y, right - safe.x, safe.height};
  for (const SafeAreaInfo& info : safeAreaInfos_) {
    if (!info.rectTransform || !info.canvas) continue;
    RectTransformExtensions::ApplyRect(*info.rectTransform, *info.canvas, fitted);
  }
}

void InGameHomeUI::CreateSafeAreaInfos() {
  safeAreaInfos_.clear();
  for (SafeArea* area : engine::SceneManager::Instance().FindObjectsByType<SafeArea>(true)) {
    auto* rect = engine::RectTransform::Of(area->owner());
    auto* canvas = area->object().GetComponentInParent<engine::Canvas>(true);
    if (rect && canvas) safeAreaInfos_.push_back({rect, canvas});
  }
}

}  // namespace hv
