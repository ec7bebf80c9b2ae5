#pragma once
// ExpressionController: the facial expressions of one avatar by name ("happy", "aa",
// "blink_left", ...), on the VRM instance under the player's pivot. One expression is
// set at a time (weight 1); it is held until the next reset, or for a given time.
//
//   expressions->SetExpression("aa");                          // until ResetExpression
//   auto hold = expressions->SetExpressionAsync("happy", 3.f, ct);
//   hold.Forget();                                             // back to neutral after 3 s
//
// A new expression cancels the pending hold first. An unknown name, or an avatar
// without a VRM instance, changes nothing. The instance is looked up again once the
// skin it belonged to is gone. Main thread only.

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Model/VrmAvatar.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

class ExpressionController : public engine::Behaviour {
 public:
  ExpressionController() = default;
  // A copy keeps the pivot setting, not the instance or a hold.
  ExpressionController(const ExpressionController& other) : engine::Behaviour(other), pivot(other.pivot) {}
  HV_CLONEABLE(ExpressionController)

  // The VRM preset of an expression name; none for a name outside the table.
  static std::optional<std::string_view> PresetOf(std::string_view id);

  /* SETTINGS (per template) */
  engine::Ref<engine::Transform> pivot;

  engine::Task<void> SetExpressionAsync(std::string id, float duration, engine::CancellationToken ct);
  // Held until reset; started without waiting.
  void SetExpression(const std::string& id);
  void ResetExpression();
  engine::VrmInstance* GetVrmInstance();
  // The preset this controller holds at weight 1; empty when none.
  const std::string& CurrentPreset() const { return prevExpressionKey_; }

 private:
  std::string prevExpressionKey_;
  std::shared_ptr<engine::CancellationTokenSource> cts_;
  engine::Ref<engine::VrmInstance> vrm_;
};

}  // namespace hv
