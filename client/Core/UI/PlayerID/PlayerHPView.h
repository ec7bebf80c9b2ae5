#pragma once
// PlayerHPView: the HP bar of a player's label: the current value, and a trailing bar
// that waits a moment after a hit and then slides to it, so the loss stays readable.
// Hidden and shown at once through its fader; a game AI's bars take the enemy colours.
//
//   view->SetParts(fader, hpBar, hpBarDiff, nameGroup);   // template set-up
//   view->SetHP(30, 100);   // bar 0.3 now; the trailing bar follows after 1.5 s, in 1 s
//
// Parts left unset are skipped. Main thread only.

#include "engine/Math/Color.h"
#include "engine/Math/Vector2.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <memory>
#include <optional>

namespace engine {
class CanvasGroup;
class Image;
class Tween;
}  // namespace engine

namespace hv {

class EasyFadeUIView;

class PlayerHPView : public engine::Behaviour {
 public:
  static constexpr float DiffDelaySeconds = 1.5f;
  static constexpr float DiffDurationSeconds = 1.f;
  static constexpr engine::Color EnemyBarColor{1.f, 0.2f, 0.2f, 1.f};
  static constexpr engine::Color EnemyDiffBarColor{1.f, 0.6f, 0.6f, 1.f};

  PlayerHPView() = default;
  // A copy is given its own parts.
  PlayerHPView(const PlayerHPView& other) : engine::Behaviour(other), positionWithoutName_(other.positionWithoutName_) {}
  HV_CLONEABLE(PlayerHPView)

  /* TEMPLATE SET-UP */
  void SetParts(EasyFadeUIView* uiView, engine::Image* hpBar, engine::Image* hpBarDiff,
                engine::CanvasGroup* nameCanvasGroup);
  // Where the bar stands while the name is hidden (an enemy's): in the name's place, so
  // that it does not float over an empty gap above the head. None: it stays put.
  void SetPositionWithoutName(engine::Vector2 anchoredPosition) { positionWithoutName_ = anchoredPosition; }

  void SetVisible(bool visible);
  // The fill is hp / maxHP; a maximum of 0 or less shows an empty bar.
  void SetHP(int hp, int maxHP);
  void SetScale(float scale);
  void SetNameVisible(bool visible);
  void SetHpColorForEnemy();

  static float FillOf(int hp, int maxHP);

 protected:
  void OnDestroy() override;

 private:
  engine::Ref<EasyFadeUIView> uiView_;
  engine::Ref<engine::Image> hpBar_;
  engine::Ref<engine::Image> hpBarDiff_;
  engine::Ref<engine::CanvasGroup> nameCanvasGroup_;
  std::shared_ptr<engine::Tween> diffTween_;
  std::optional<engine::Vector2> positionWithoutName_;
  std::optional<engine::Vector2> positionWithName_;
};

}  // namespace hv
