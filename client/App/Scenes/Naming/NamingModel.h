#pragma once
// NamingModel: the step machine of the naming scene and its final sign-up. A confirmed
// name completes the naming at once; the Year and Month steps are reachable only from
// each other. Completed starts the sign-up, once: a repeat while one runs, or after
// it succeeded, is ignored; after a failure the next confirmation tries again.
//
//   model.OnStepChanged().Subscribe([](hv::NamingStep step) { ... });
//   model.SetName("Mika");                // saved, then Completed is published
//
// Main thread only.

#include "Core/Records/Scenes/NamingStep.h"

#include "engine/Async/Task.h"
#include "engine/Reactive/Subject.h"

#include <memory>
#include <string>

namespace hv {

class LoginModel;
class SceneService;
class UserRepositorySlot;

class NamingModel {
 public:
  // App services, handed in by the scene's presenter; they outlive the sign-up.
  struct Services {
    LoginModel* login = nullptr;
    SceneService* scenes = nullptr;
    UserRepositorySlot* user = nullptr;
  };
  void SetServices(Services services) { services_ = services; }

  NamingStep CurrentStep() const { return currentStep_; }
  engine::Observable<NamingStep> OnStepChanged() const { return onStepChanged_.AsObservable(); }

  void SetName(std::string userName);
  void SetBirthYear() { ChangeStep(NamingStep::Month); }
  void SetBirthMonth() { ChangeStep(NamingStep::Completed); }
  void BackToPreviousStep();

  // The sign-up and the way to "Title"; a call while one runs or after one succeeded
  // does nothing.
  engine::Task<void> GoToTitleSceneOnce(int birthYear, int birthMonth);
  static engine::Task<void> GoToTitleScene(Services services, int birthYear, int birthMonth);

  // Names of 1 to 16 UTF-16 code units are accepted, untrimmed.
  static bool IsAcceptableName(const std::string& name);

 private:
  void ChangeStep(NamingStep step);

  Services services_;
  NamingStep currentStep_ = NamingStep::Naming;
  engine::Subject<NamingStep> onStepChanged_;
  // Shared with the running sign-up, which may outlive the model.
  struct SignUpState {
    bool running = false;
    bool done = false;
  };
  std::shared_ptr<SignUpState> signUp_ = std::make_shared<SignUpState>();
};

}  // namespace hv
