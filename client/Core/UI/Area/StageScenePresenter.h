#pragma once
// StageScenePresenter: the root presenter of every area scene. It owns the scene's
// StageModel (registered in the model registry while it lives), runs the stage states
// None → Initialized → Ready → Playing once both its start step and the scene's entry
// transition have happened, and carries out the scene's area changes: area-icon
// requests, "area" deep links and the operators' ForceSceneChange records.
//
//   root->AddComponent<hv::StageScenePresenter>();   // HV_INJECT: loading screen, area icons, receiver
//
// A ForceSceneChange is taken only from a frame the server marked as an operator's,
// and only for an area the server lists. Main thread only.

#include "Core/Records/Socket/ForceSceneChangeData.h"
#include "Base/AppService.h"
#include "Core/UI/Area/ScenePresenterBase.h"
#include "Core/UI/Area/StageModel.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/Widgets/LoadingScreen.h"

#include "engine/DI/LifetimeScope.h"

#include <memory>
#include <string>

namespace hv {

class StageScenePresenter : public ScenePresenterBase, public engine::Injectable {
 public:
  StageScenePresenter() = default;
  StageScenePresenter(const StageScenePresenter& other) : ScenePresenterBase(other) {}
  HV_CLONEABLE(StageScenePresenter)

  HV_INJECT(AppService<DeepLinkService>, AppService<IAreaSceneLoader>, LoadingScreen, AreaIconButtonGroup,
            WSClientReceiver, AppService<UserRepositorySlot>)
  void Construct(DeepLinkService* deepLinks, IAreaSceneLoader* areaLoader, LoadingScreen* loadingScreen,
                 AreaIconButtonGroup* areaIconButtonGroup, WSClientReceiver* wsClientReceiver,
                 UserRepositorySlot* users);

  void OnEnterTransitionFinished() override;
  engine::Task<void> LoadArea(Address address) override;

  const std::shared_ptr<StageModel>& stageModel() const { return stageModel_; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  UserRepositorySlot* users_ = nullptr;
  void OnForceSceneChange(const WSSyncDataWithRawData& record);
  void EnterPlaying();

  engine::Ref<LoadingScreen> loadingScreen_;
  std::shared_ptr<StageModel> stageModel_;
};

}  // namespace hv
