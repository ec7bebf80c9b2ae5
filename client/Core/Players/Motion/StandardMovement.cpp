/*
 * Builds the two-state movement machine and later fills it with real clips. AddStates puts in
 * placeholder clips whose names are the keys for everything after: LoadClipsAsync appends the same
 * name to the address prefix and overrides the placeholder of that name in the controller Wrap
 * made. The machine itself is not changed by loading. Standing runs the same steps on parameters
 * of its own.
 */
#include "Core/Players/Motion/StandardMovement.h"

#include "engine/Animation/AnimationAssets.h"
#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Assets/UnlistedAssets.h"

#include <exception>
#include <string>
#include <utility>

namespace hv {

namespace {

// Each name serves as placeholder name, override key and end of the address: "Walk" is loaded from
// "Motion/Standard/Walk".
constexpr const char* kIdleClip = "Idle";
constexpr const char* kWalkClip = "Walk";
constexpr const char* kRunClip = "Run";
constexpr const char* kJumpClip = "Jump";
constexpr const char* kStandingSpeed = "PlanarSpeed";
constexpr const char* kStandingGrounded = "Grounded";

}  // namespace

// Only names the two parameters, it does not add them; the caller does that, as Standing shows.
// The idle state is added first because the first state is the default.
void StandardMovement::AddStates(engine::AnimatorController& machine, const std::string& planarSpeed,
                                 const std::string& grounded) {
  engine::BlendTree tree;
  tree.type = engine::BlendTreeType::Simple1D;
  tree.parameter = planarSpeed;
  // Thresholds rise from 0 over 2.5 to 6 m/s. At 2.5 the walk has the whole weight, and at 8,
  // beyond the last threshold, the run keeps it.
  tree.children = {{std::make_shared<engine::AnimationClip>(kIdleClip, 2.f, true), 0.f},
                   {std::make_shared<engine::AnimationClip>(kWalkClip, 1.f, true), kWalkSpeed},
                   {std::make_shared<engine::AnimationClip>(kRunClip, 0.7f, true), kRunSpeed}};
  machine.AddBlendTreeState(kIdleState, std::move(tree));
  machine.AddState(kJumpState, std::make_shared<engine::AnimationClip>(kJumpClip, 0.6f, false));
  // A short step off a ledge or a stair is no jump: the blend waits a moment.
  engine::AnimatorTransition off{kIdleState, kJumpState, {{engine::AnimatorConditionMode::IfNot, grounded}}};
  off.duration = 0.15f;
  machine.AddTransition(off);
  engine::AnimatorTransition land{kJumpState, kIdleState, {{engine::AnimatorConditionMode::If, grounded}}};
  land.duration = 0.12f;
  machine.AddTransition(land);
}

std::shared_ptr<engine::AnimatorOverrideController> StandardMovement::Wrap(
    std::shared_ptr<engine::AnimatorController> machine) {
  return std::make_shared<engine::AnimatorOverrideController>(machine);
}

std::shared_ptr<engine::AnimatorOverrideController> StandardMovement::Standing(const std::string& name) {
  auto machine = std::make_shared<engine::AnimatorController>(name);
  machine->AddParameter(kStandingSpeed, engine::AnimatorParameterType::Float);
  // Starts as grounded; otherwise the transition to the jump would fire at once, with nobody there
  // to set the parameter.
  machine->AddParameter(kStandingGrounded, engine::AnimatorParameterType::Bool, 1.f);
  AddStates(*machine, kStandingSpeed, kStandingGrounded);
  return Wrap(std::move(machine));
}

engine::Task<void> StandardMovement::LoadClipsAsync(std::shared_ptr<engine::AnimatorOverrideController> controller,
                                                    engine::Ref<engine::Animator> animator,
                                                    engine::CancellationToken ct) {
  auto& assets = engine::AssetRegistry::Instance();
  engine::AnimationAssets::RegisterLoaders(assets);
  bool loadedAny = false;
  for (const char* clip : {kIdleClip, kWalkClip, kRunClip, kJumpClip}) {
    std::shared_ptr<engine::AnimationClip> loaded;
    const std::string address = std::string(kClipAddressPrefix) + clip;
    // A clip that is not listed is skipped on its own; the remaining ones are still tried.
    if (!assets.HasKey(address)) {
      // No catalog has the motions (a build without them): told once, not at every
      // character, and without the load's exception.
      if (engine::UnlistedAssets::Current().FirstTime(address)) {
        engine::Debug::LogWarning("standard movement: no clip '{}' (no catalog lists it), the avatar stands still there", clip);
      }
      continue;
    }
    try {
      auto loading = assets.LoadAsync<engine::AnimationClip>(address, ct);
      // Cancellation is passed on and ends the whole load, while any other error costs only this
      // clip. Overrides already set by then remain.
      loaded = co_await loading;
    } catch (const engine::OperationCanceledException&) {
      throw;
    } catch (const std::exception& e) {
      engine::Debug::LogWarning("standard movement: no clip '{}' ({}), the avatar stands still there", clip, e.what());
    }
    if (!loaded) continue;
    controller->SetOverride(clip, std::move(loaded));
    loadedAny = true;
  }
  engine::Animator* playing = animator.Get();
  // During the loads the animator may have gone or been given another controller, such as a motion
  // set; restarting a state there would disturb what it plays.
  if (!loadedAny || !playing || playing->controller().get() != controller.get()) co_return;
  playing->Play(playing->GetCurrentStateInfo().name);
}

}  // namespace hv
