#pragma once
// The parts of the screenshot mode's overlay: the option list with its toggles, the
// focus marker, the 16:9 frame, the hider of the overlay's own interface and the zoom
// ratio label. Each follows the screenshot options by itself; the presenter reads the
// list's stream and feeds the marker and the label. Main thread only.

#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"
#include "engine/UI/Toggle.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace hv {

class OptionListView : public engine::Behaviour {
 public:
  // Numbered as the screenshot options.
  enum class Option : std::int32_t {
    NameTagEnabled = 0,
    LookAtTheCameraEnabled = 1,
    CameraFocus = 2,
    Grid = 3,
    UIInvisible = 4,
  };
  struct OptionView {
    Option option = Option::NameTagEnabled;
    engine::Ref<engine::Toggle> toggleButton;
  };

  void AddOption(Option option, engine::Toggle* toggle) { optionViewArray_.push_back({option, toggle}); }
  void SetTouchProof(engine::Button* touchProof) { touchProof_ = touchProof; }

  // Each toggle reports its state once when the list starts, then every change.
  engine::Observable<std::pair<Option, bool>> OnValueChangedAsObservable() const {
    return onValueChangedSubject_.AsObservable();
  }
  void SetIsOnWithoutNotify(Option option, bool on);
  void Show();
  void Close();
  bool IsShowing() const { return object().IsActiveSelf(); }

 protected:
  void OnStart() override;

 private:
  std::vector<OptionView> optionViewArray_;
  engine::Ref<engine::Button> touchProof_;
  engine::Subject<std::pair<Option, bool>> onValueChangedSubject_;
};

class FocusPoint : public engine::Behaviour {
 public:
  void SetParts(engine::Canvas* canvas, engine::Image* image) {
    canvas_ = canvas;
    image_ = image;
  }
  // Shows the marker at a screen position in pixels.
  void Focus(engine::Vector2 screenPosition);
  void Hide();
  bool IsShown() const { return image_ && image_->object().IsActiveSelf(); }

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Canvas> canvas_;
  engine::Ref<engine::Image> image_;
};

// The frame of the capture area: on a portrait canvas, a 16:9 band as wide as the
// canvas between bars; a landscape canvas keeps the authored layout.
class Pillarbox : public engine::Behaviour {
 public:
  void SetParts(engine::Canvas* canvas, std::vector<engine::Image*> strips, std::vector<engine::Image*> bars);

 protected:
  void OnEnable() override;

 private:
  engine::Ref<engine::Canvas> canvas_;
  std::vector<engine::Ref<engine::Image>> strips_;  // left, centre, right
  std::vector<engine::Ref<engine::Image>> bars_;    // top, bottom
};

// Hides the overlay's own interface: images fade to nothing (their opacity kept for
// the way back) and the listed objects go inactive.
class UIVisibleController : public engine::Behaviour {
 public:
  void SetParts(std::vector<engine::Image*> images, std::vector<engine::SceneObject*> objects);
  void SetVisible(bool visible);

 private:
  std::vector<engine::Ref<engine::Image>> imageArray_;
  std::vector<engine::Ref<engine::SceneObject>> invisibleUIArray_;
  std::map<engine::Image*, float> prevOpacityDic_;
};

class ZoomRatioView : public engine::Behaviour {
 public:
  void SetText(engine::Label* text) { text_ = text; }
  // "x1.5"; hidden while the interface is hidden and at every ratio that reads 1.0.
  void SetZoomRatio(float ratio, bool interfaceHidden);
  static bool ShowsRatio(float ratio);

 private:
  engine::Ref<engine::Label> text_;
};

}  // namespace hv
