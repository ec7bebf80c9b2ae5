#pragma once
// QKPrizeDisplayView: the full-screen prize display over the area: the chest of a prize
// box on the box's colours, then one prize after the other, and a tap area over all of
// it. It shows what its presenter tells it and reports taps; it decides nothing.
//
//   auto* view = hv::QKPrizeDisplayView::Build(sceneRoot);   // hidden until faded in
//   auto fading = view->FadeInAsync();
//   co_await fading;
//   view->ShowChest(box.prizeboxtype(), start, end);
//
// The chest and the prize icons are named in the "QKCommon" atlas; a prize's own image
// is downloaded by LoadPrizesAsync. Main thread only.

#include "Core/Services/Widgets/EasyFadeUIView.h"

#include "engine/Async/Task.h"
#include "engine/Math/Color.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

#include "qk-common.pb.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
}  // namespace engine

namespace hv {

class QKPrizeDisplayView : public engine::Behaviour {
 public:
  static constexpr float FadeDuration = 0.3f;
  // Over the normal dialogs that hand it their prizes (the present box, the gacha: the
  // dialog stack's orders start at 10000 with a band of 100 per level) and under the
  // warning dialogs above them.
  static constexpr int SortingOrder = 10099;

  // The chest's sprite for a box type ("chest_wood", …).
  static std::string ChestSpriteName(proto::PrizeBoxType type);

  engine::Observable<engine::Unit> OnTappedAsObservable() const { return tapped_.AsObservable(); }

  // Shows the display and fades it in; the chest and prize are hidden until shown.
  engine::Task<void> FadeInAsync();
  // Fades it out and hides it.
  engine::Task<void> FadeOutAsync();
  // Downloads the prizes' images (one per address, empty for none); one that cannot be
  // had leaves that prize with its sprite.
  engine::Task<void> LoadPrizesAsync(std::vector<std::string> imageUrls);
  void ShowChest(proto::PrizeBoxType type, engine::Color startColor, engine::Color endColor);
  // index: the prize's place in the box, for its downloaded image.
  void ShowPrize(const proto::PrizeItem& prize, int index, const std::string& name);

  bool IsShown() const;
  const std::string& ChestShown() const { return chestShown_; }
  // The opened prize's text ("gold x500"), empty while the chest shows.
  std::string PrizeText() const;
  engine::Color BackgroundColor() const;

  /* TEMPLATE PARTS */
  struct Parts {
    engine::SceneObject* panel = nullptr;
    EasyFadeUIView* fader = nullptr;
    engine::Image* background = nullptr;
    engine::Image* glow = nullptr;
    engine::Image* chest = nullptr;
    engine::SceneObject* prize = nullptr;
    engine::RawImage* prizeImage = nullptr;
    engine::Image* prizeIcon = nullptr;
    engine::Label* prizeLabel = nullptr;
    engine::Button* tapArea = nullptr;
  };
  void SetParts(const Parts& parts);

  // The display's objects under `parent` (its own canvas over the HUD and the dialogs),
  // returning the view on the root; the presenter goes on the same root.
  static QKPrizeDisplayView* Build(engine::SceneObject* parent);

 private:
  engine::Ref<engine::SceneObject> panel_;
  engine::Ref<EasyFadeUIView> fader_;
  engine::Ref<engine::Image> background_;
  engine::Ref<engine::Image> glow_;
  engine::Ref<engine::Image> chest_;
  engine::Ref<engine::SceneObject> prize_;
  engine::Ref<engine::RawImage> prizeImage_;
  engine::Ref<engine::Image> prizeIcon_;
  engine::Ref<engine::Label> prizeLabel_;
  engine::Ref<engine::Button> tapArea_;
  engine::SerialDisposable tapWatch_;
  engine::Subject<engine::Unit> tapped_;
  std::string chestShown_;
  std::vector<std::shared_ptr<engine::Texture2D>> images_;
};

}  // namespace hv
