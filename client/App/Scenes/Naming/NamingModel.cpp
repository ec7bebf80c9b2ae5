/*
 * Moves the naming scene through its steps and ends it with the sign-up. The current step is kept
 * in one field and published to observers on each move, while the sign-up runs behind a shared
 * state that lets it succeed only once.
 */
#include "App/Scenes/Naming/NamingModel.h"

#include "App/Models/LoginModel.h"
#include "Base/ServiceLocator.h"
#include "Core/Records/Scenes/SignUpSceneData.h"
#include "Core/Records/Scenes/TitleSceneData.h"
#include "Core/Records/User/UserName.h"
#include "Core/Services/User/UserRepository.h"
#include "View/Scenes/SceneService.h"

#include "engine/Core/Debug.h"

namespace hv {

bool NamingModel::IsAcceptableName(const std::string& name) {
  return UserName::IsAcceptable(name);
}

void NamingModel::ChangeStep(NamingStep step) {
  // Stored before it is published, so an observer that asks for the current step gets the new one.
  currentStep_ = step;
  onStepChanged_.OnNext(step);
}

void NamingModel::SetName(std::string userName) {
  // The name must be in place before Completed goes out, as observers may act on that step at
  // once.
  services_.user->current->SetUsername(std::move(userName));
  ChangeStep(NamingStep::Completed);
}

void NamingModel::BackToPreviousStep() {
  switch (currentStep_) {
    case NamingStep::Month:
      currentStep_ = NamingStep::Year;
      break;
    case NamingStep::Year:
      currentStep_ = NamingStep::Naming;
      break;
    case NamingStep::Naming:
      services_.scenes->ReplaceSceneAsync(std::make_shared<SignUpSceneData>()).Forget();
      break;
    case NamingStep::Completed:
      break;
  }
  // Published even when the step stayed the same, as for Naming and Completed, so observers must
  // accept a repeated value.
  onStepChanged_.OnNext(currentStep_);
}

engine::Task<void> NamingModel::GoToTitleScene(Services services, int birthYear, int birthMonth) {
  auto signingUp = services.login->SignUp(birthYear, birthMonth);
  co_await signingUp;
  auto replacing = services.scenes->ReplaceSceneAsync(std::make_shared<TitleSceneData>());
  co_await replacing;
}

engine::Task<void> NamingModel::GoToTitleSceneOnce(int birthYear, int birthMonth) {
  // The local shared pointer keeps the state alive if the model goes during the wait; the writes
  // after it touch only this state.
  std::shared_ptr<SignUpState> state = signUp_;
  if (state->running || state->done) {
    engine::Debug::Log("the sign-up already runs: the repeated completion is ignored");
    co_return;
  }
  state->running = true;
  try {
    auto going = GoToTitleScene(services_, birthYear, birthMonth);
    co_await going;
  } catch (...) {
    // After a failure done is still false, so a later completion may try again; after a success
    // done blocks any further run.
    state->running = false;
    throw;
  }
  state->running = false;
  state->done = true;
}

}  // namespace hv
