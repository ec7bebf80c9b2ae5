#pragma once
// SceneBase: the base of the app's scene scripts. On creation it takes the data the
// scene service stashed for its scene and starts hearing the back key at priority 0,
// below every dialog.
//
//   class TitleScene : public hv::SceneBase {
//     void OnEnterTransitionFinished() override { auto data = std::dynamic_pointer_cast<TitleData>(SceneData()); }
//     void OnAndroidBackKeyDown(engine::Unit) override { AskToQuit(); }
//   };
//
// A subclass that overrides OnCreate calls SceneBase::OnCreate first.

#include "View/Scenes/IScene.h"

#include "engine/Reactive/Unit.h"
#include "engine/Scene/Component.h"

#include <memory>

namespace hv {

class SceneBase : public engine::Behaviour, public IScene {
 public:
  engine::Scene* Scene() const final;
  std::shared_ptr<ISceneData> SceneData() const final { return sceneData_; }
  void OnEnterTransitionFinished() override {}
  void OnExitTransitionStarted() override {}
  void OnUnload() override {}
  virtual void OnAndroidBackKeyDown(engine::Unit) {}

 protected:
  void OnCreate() override;
  virtual void SetupSceneData();
  virtual void ObserveAndroidBackKey();

 private:
  std::shared_ptr<ISceneData> sceneData_;
};

}  // namespace hv
