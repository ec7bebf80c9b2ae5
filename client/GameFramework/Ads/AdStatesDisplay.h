#pragma once
// AdStatesDisplay: the development overlay of the advertisement layer. Three cells in
// the top-left corner of the safe area — B(anner), I(nterstitial), R(ewarded video) —
// coloured by each unit's state (red: not set up, yellow: loading, green: ready) and
// recoloured whenever a state changes; a tap on the overlay raises its click stream.
//
//   auto* overlay = engine::SceneObject::Create<engine::RectTransform>("AdStatesDisplay", canvas);
//   overlay->AddComponent<hv::AdStatesDisplay>()->OnAdStatesClickedAsObservable().Subscribe(...);
//
// The states are read from the AdsService registered in the locator. Main thread only.

#include "GameFramework/Ads/AdsService.h"

#include "engine/Math/Color.h"
#include "engine/Math/Vector2.h"
#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

#include <array>
#include <optional>

namespace hv {

class AdStatesDisplay : public engine::Behaviour {
 public:
  static constexpr std::array<const char*, 3> AdStateTexts = {"B", "I", "R"};
  static constexpr engine::Vector2 RootSizeDelta{100, 32};
  static constexpr int RectSpasing = 2;
  static constexpr float BackgroundAlpha = 0.5f;
  static constexpr float StateTextFontSize = 18;
  static constexpr engine::Color StateTextColor{1, 1, 1, 1};
  static engine::Color StateColor(AdState state);

  AdStatesDisplay() = default;
  AdStatesDisplay(const AdStatesDisplay& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(AdStatesDisplay)

  engine::Observable<engine::Unit> OnAdStatesClickedAsObservable() const { return clicked_.AsObservable(); }
  // The cells' backgrounds and labels, banner first.
  engine::Image* Background(int index) const { return backgrounds_[index].Get(); }
  engine::Label* Text(int index) const { return texts_[index].Get(); }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  using States = std::array<AdState, 3>;
  static std::optional<States> ReadStates();
  void Paint(const States& states);

  std::array<engine::Ref<engine::Image>, 3> backgrounds_;
  std::array<engine::Ref<engine::Label>, 3> texts_;
  std::optional<States> shown_;
  engine::Subject<engine::Unit> clicked_;
};

}  // namespace hv
