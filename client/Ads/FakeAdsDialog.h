#pragma once
// FakeAdsDialog: a full-screen frame that stands for an advertisement on screen: it counts
// the seconds since it was created in TimerText and, given a length, reports the video
// watched to its end once that time has passed and closes; its close button skips it.
//
//   dialog->PlayFor(3.0, [] { granted = true; });
//   co_await dialog->ShowAsync(DialogCompletionTiming::ClosingFinished, ct);
//
// Main thread only.

#include "View/UI/Dialog.h"

#include "engine/UI/Button.h"
#include "engine/UI/Label.h"

#include <functional>

namespace hv {

class FakeAdsDialog : public Dialog {
 public:
  void SetTimerText(engine::Label* label) { timerText_ = label; }
  void SetSkipButton(engine::Button* button) { skipButton_ = button; }
  // After `seconds`, onWatched runs once and the dialog closes.
  void PlayFor(double seconds, std::function<void()> onWatched);
  float ElapsedSeconds() const { return elapsed_; }

  static engine::SceneObject* BuildTemplate(engine::SceneObject* parent);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Ref<engine::Label> timerText_;
  engine::Ref<engine::Button> skipButton_;
  float elapsed_ = 0;
  double length_ = -1;
  std::function<void()> onWatched_;
};

}  // namespace hv
