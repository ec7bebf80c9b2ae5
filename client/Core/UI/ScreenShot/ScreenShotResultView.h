#pragma once
// ScreenShotResultView: the card a capture shows: the picture as a thumbnail, a
// spinner during the upload, a short message, and a button over the card. A card
// slides in from the left and steps every older card 25 right, 25 up and one place
// back; it slides out when its flow ends. Several cards may be up at once.
//
//   auto stack = std::make_shared<engine::Subject<int>>();   // one per strategy
//   ScreenShotResultView* card = co_await hv::ScreenShotResultView::ShowAsync(factory, stack, path, ct);
//   card->StartLoading(); ... card->StopLoading();
//   co_await card->ShowMessage(text, 2.f, ct);
//   co_await card->CloseAsync(ct);                      // destroyed at its end
//
// A card whose thumbnail cannot be read is destroyed before the error reaches the
// caller. Main thread only.

#include "Core/Services/Widgets/LoadingImage.h"
#include "Core/Services/Widgets/ThumbnailView.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Tween/Tween.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Label.h"

#include <functional>
#include <memory>
#include <string>

namespace hv {

class ScreenShotResultView : public engine::Behaviour {
 public:
  // Builds a new card, hidden off its place until it slides in.
  using Factory = std::function<ScreenShotResultView*()>;
  // The signal of the cards of one strategy: one per card about to be shown.
  using Stack = std::shared_ptr<engine::Subject<int>>;
  static constexpr float SlideSeconds = 0.3f;
  static constexpr float StackSeconds = 0.2f;
  static constexpr float FadeSeconds = 0.3f;
  static constexpr float StackStep = 25.f;

  struct Parts {
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* body = nullptr;
    ThumbnailView* thumbnailView = nullptr;
    LoadingImage* loadingImage = nullptr;
    engine::Button* button = nullptr;
    engine::CanvasGroup* messageCanvasGroup = nullptr;
    engine::Label* messageText = nullptr;
  };
  void SetParts(const Parts& parts);

  static engine::Task<ScreenShotResultView*> ShowAsync(Factory factory, Stack stack, std::string thumbnailPath,
                                                       engine::CancellationToken ct);
  static engine::Task<ScreenShotResultView*> ShowAsync(Factory factory, Stack stack,
                                                       std::shared_ptr<engine::Texture2D> thumbnail,
                                                       engine::CancellationToken ct);
  engine::Task<void> CloseAsync(engine::CancellationToken ct);
  void StartLoading();
  void StopLoading();
  engine::Task<void> ShowMessage(std::string message, float duration, engine::CancellationToken ct);

  ThumbnailView* Thumbnail() const { return thumbnailView_.Get(); }
  engine::Button* Button() const { return button_.Get(); }
  engine::RectTransform* Body() const { return body_.Get(); }
  engine::Canvas* Canvas() const { return canvas_.Get(); }
  engine::Label* MessageText() const { return messageText_.Get(); }
  float MessageAlpha() const;
  bool IsLoading() const;

 protected:
  void OnStart() override;

 private:
  static engine::Task<ScreenShotResultView*> SlideInAsync(ScreenShotResultView* card, engine::CancellationToken ct);
  engine::Task<void> DoShowAnimation(engine::CancellationToken ct);
  engine::Task<void> DoStackAnimation(engine::CancellationToken ct);
  void JoinStack(Stack stack);

  engine::Ref<engine::Canvas> canvas_;
  engine::Ref<engine::RectTransform> body_;
  engine::Ref<ThumbnailView> thumbnailView_;
  engine::Ref<LoadingImage> loadingImage_;
  engine::Ref<engine::Button> button_;
  engine::Ref<engine::CanvasGroup> messageCanvasGroup_;
  engine::Ref<engine::Label> messageText_;
  std::shared_ptr<engine::Tween> showTweener_;
  Stack stack_;
};

}  // namespace hv
