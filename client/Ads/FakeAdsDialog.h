#pragma once
// FakeAdsDialog: a full-screen frame that shows an advertisement: it plays the network's
// video (when given one) in its Video picture, counts the seconds since it was created in
// TimerText and, given a length, reports the video watched to its end once that time has
// passed and closes; its close button skips it.
//
//   dialog->PlayFor(3.0, [] { granted = true; }, "http://127.0.0.1:8080/content/ads/rewarded.mp4");
//   co_await dialog->ShowAsync(DialogCompletionTiming::ClosingFinished, ct);
//
// Main thread only.

#include "View/UI/Dialog.h"

#include "engine/Media/VideoPlayer.h"
#include "engine/UI/Button.h"
#include "engine/UI/Label.h"
#include "engine/UI/Image.h"

#include <functional>
#include <string>

namespace hv {

class FakeAdsDialog : public Dialog {
 public:
  void SetTimerText(engine::Label* label) { timerText_ = label; }
  void SetSkipButton(engine::Button* button) { skipButton_ = button; }
  void SetVideo(engine::RawImage* picture, engine::VideoPlayer* player) {
    videoPicture_ = picture;
    videoPlayer_ = player;
  }
  // After `seconds`, onWatched runs once and the dialog closes; `videoUrl` plays meanwhile.
  void PlayFor(double seconds, std::function<void()> onWatched, std::string videoUrl = {});
  engine::VideoPlayer* VideoPlayer() const { return videoPlayer_.Get(); }
  float ElapsedSeconds() const { return elapsed_; }

  static engine::SceneObject* BuildTemplate(engine::SceneObject* parent);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Ref<engine::Label> timerText_;
  engine::Ref<engine::Button> skipButton_;
  engine::Ref<engine::RawImage> videoPicture_;
  engine::Ref<engine::VideoPlayer> videoPlayer_;
  float elapsed_ = 0;
  double length_ = -1;
  std::function<void()> onWatched_;
};

}  // namespace hv
