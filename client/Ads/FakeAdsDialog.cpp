/*
 * Times an advertisement by the frame clock and not by the video, so the countdown runs the same
 * with a video, without one or with one that fails. PlayFor sets the length and the callback,
 * OnUpdate counts towards them, and either the elapsed time or the skip button closes the dialog.
 * BuildTemplate makes the widgets and hands them over through the setters.
 */
#include "Ads/FakeAdsDialog.h"

#include "Localize/LocalizedText.h"
#include "View/UI/DialogTemplates.h"

#include "engine/Core/Debug.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Render/Texture2D.h"
#include "engine/Text/NumberText.h"

namespace hv {

void FakeAdsDialog::OnCreate() {
  Dialog::OnCreate();
  // A video is left by its skip button only.
  IsOutsideTouchCloseEnabled = false;
  IsAndroidBackKeyEnabled = false;
}

void FakeAdsDialog::OnStart() {
  Dialog::OnStart();
  // Skipping closes without calling onWatched_, which is how the owner tells a skip from a full
  // view.
  if (auto* skip = skipButton_.Get()) skip->onClick.AddListener([this] { Close(); }).AddTo(this);
}

void FakeAdsDialog::PlayFor(double seconds, std::function<void()> onWatched, std::string videoUrl) {
  // Stored before the early return below, so the countdown works without a video. elapsed_ is not
  // reset: with 1 second gone, a length of 3 leaves 2.
  length_ = seconds;
  onWatched_ = std::move(onWatched);
  engine::VideoPlayer* player = videoPlayer_.Get();
  engine::RawImage* picture = videoPicture_.Get();
  if (videoUrl.empty() || !player || !picture) return;
  // The picture shows once the first frame is in: until then the frame's backdrop does.
  auto texture = engine::Texture2D::Create(16, 9);
  player->SetTargetTexture(texture);
  picture->SetTexture(texture);
  player->SetUrl(std::move(videoUrl));
  player->SetLooping(false);
  player->AddErrorReceived([](engine::VideoPlayer&, const std::string& error) {
    engine::Debug::LogWarning("ads: the video does not play ({}); the frame counts on", error);
  }).AddTo(this);
  player->Play();
}

void FakeAdsDialog::OnUpdate() {
  elapsed_ += static_cast<float>(engine::Time::deltaTime());
  if (auto* label = timerText_.Get()) label->SetText(engine::NumberText::Fixed(elapsed_, 2));
  // length_ is -1 until PlayFor, which leaves the dialog open until it is skipped. The timed close
  // also needs a callback to be set.
  if (length_ >= 0 && elapsed_ >= length_ && onWatched_) {
    // Emptied before the call, so later updates during the closing cannot report twice. The
    // callback runs before Close, so the result is in place when the waiting side resumes.
    auto watched = std::move(onWatched_);
    onWatched_ = nullptr;
    watched();
    Close();
  }
}

engine::SceneObject* FakeAdsDialog::BuildTemplate(engine::SceneObject* parent) {
  using namespace dialog_templates;
  return BuildDialog<FakeAdsDialog>(parent, "FakeAdsDialog", [](FakeAdsDialog& dialog, engine::SceneObject& body) {
    Rect(&body).SetSizeDelta({900, 560});
    body.GetComponent<engine::Image>()->SetColor(engine::Color8(30, 30, 46, 255).ToColor());
    auto label = [&body](const char* name, engine::Vector2 position, float size) {
      auto* o = MakeRect(name, &body);
      Rect(o).SetAnchoredPosition(position);
      Rect(o).SetSizeDelta({600, 90});
      auto* text = o->AddComponent<engine::Label>();
      text->SetColor(engine::Color::White());
      text->SetFontSize(size);
      text->SetAlignment(engine::Alignment::MiddleCenter);
      text->SetRaycastTarget(false);
      return text;
    };
    // Above the video, clear of the skip button in the top right corner.
    label("Title", {-40, 200}, 44)->object().AddComponent<LocalizedText>()->SetKey("ADS_FRAME_TITLE");
    auto* video = MakeRect("Video", &body);
    // Measured from the centre, the video spans 320 to each side and reaches up to 140; the skip
    // button starts at 340 and the title's box at 155, so none overlap.
    Rect(video).SetSizeDelta({640, 360});
    Rect(video).SetAnchoredPosition({0, -40});
    auto* picture = video->AddComponent<engine::RawImage>();
    picture->SetRaycastTarget(false);
    dialog.SetVideo(picture, video->AddComponent<engine::VideoPlayer>());
    dialog.SetTimerText(label("TimerText", {0, 0}, 72));
    auto* skip = MakeButton("SkipButton", &body, {380, 220});
    Rect(&skip->object()).SetSizeDelta({80, 80});
    dialog.SetSkipButton(skip);
  });
}

}  // namespace hv
