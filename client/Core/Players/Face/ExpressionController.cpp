/*
 * Maps an expression name to a model preset and keeps at most one preset at weight 1, remembered
 * by its key. A timed call suspends in a delay whose cancellation source is also stored in the
 * controller, so a later call can cancel it. On waking, a hold compares its own source with the
 * stored one to learn whether it may still reset the face.
 */
#include "Core/Players/Face/ExpressionController.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"
#include "engine/Scene/SceneObject.h"

#include <array>
#include <cmath>
#include <utility>

namespace hv {

namespace {

// Matching is exact and case-sensitive: "blink_left" gives "blinkLeft", while "Joy" gives nothing.
constexpr std::array<std::pair<std::string_view, std::string_view>, 18> kExpressionKeyDict{{
    {"happy", "happy"},
    {"angry", "angry"},
    {"sad", "sad"},
    {"relaxed", "relaxed"},
    {"surprised", "surprised"},
    {"aa", "aa"},
    {"ih", "ih"},
    {"ou", "ou"},
    {"ee", "ee"},
    {"oh", "oh"},
    {"blink", "blink"},
    {"blink_left", "blinkLeft"},
    {"blink_right", "blinkRight"},
    {"look_up", "lookUp"},
    {"look_down", "lookDown"},
    {"look_left", "lookLeft"},
    {"look_right", "lookRight"},
    {"neutral", "neutral"},
}};

}  // namespace

std::optional<std::string_view> ExpressionController::PresetOf(std::string_view id) {
  for (const auto& [name, preset] : kExpressionKeyDict) {
    if (name == id) return preset;
  }
  return std::nullopt;
}

engine::VrmInstance* ExpressionController::GetVrmInstance() {
  if (auto* kept = vrm_.Get()) return kept;
  engine::Transform* root = pivot.Get();
  if (!root) return nullptr;
  vrm_ = engine::Ref<engine::VrmInstance>(root->object().GetComponentInChildren<engine::VrmInstance>(true));
  return vrm_.Get();
}

engine::Task<void> ExpressionController::SetExpressionAsync(std::string id, float duration,
                                                            engine::CancellationToken ct) {
  engine::VrmInstance* vrm = GetVrmInstance();
  const auto preset = PresetOf(id);
  // This check precedes the cancel, so a rejected call leaves the current expression and its hold
  // running.
  if (!vrm || !preset) co_return;
  if (cts_) {
    cts_->Cancel();
    cts_.reset();
  }
  ResetExpression();
  const std::string key(*preset);
  vrm->SetExpressionWeight(key, 1.f);
  prevExpressionKey_ = key;
  // Written as a negation so that NaN, like zero and the -1 from SetExpression, means no timed
  // hold.
  if (!(duration > 0)) co_return;

  // Either the caller's token or this component's destruction ends the wait early.
  auto hold = std::make_shared<engine::CancellationTokenSource>(
      engine::CancellationTokenSource::CreateLinkedTokenSource(ct, DestroyToken()));
  cts_ = hold;
  // Only the hold still in force resets: a replaced one's expression is gone already.
  auto release = [this, &hold, &key] {
    if (cts_ != hold) return;
    cts_.reset();
    // A manual reset during the hold has emptied the key, and then nothing is left to undo.
    if (prevExpressionKey_ == key) ResetExpression();
  };
  try {
    auto wait = engine::Delay(static_cast<int>(std::lround(duration * 1000.f)), hold->Token());
    co_await wait;
  } catch (const engine::OperationCanceledException&) {
    release();
    throw;
  }
  release();
}

void ExpressionController::SetExpression(const std::string& id) {
  auto set = SetExpressionAsync(id, -1.f, {});
  set.Forget();
}

void ExpressionController::ResetExpression() {
  if (prevExpressionKey_.empty()) return;
  if (engine::VrmInstance* vrm = GetVrmInstance()) vrm->SetExpressionWeight(prevExpressionKey_, 0.f);
  // The key is cleared even when no model is found.
  prevExpressionKey_.clear();
}

}  // namespace hv
