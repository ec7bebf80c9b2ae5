/*
 * Drives an area scene from creation to its replacement. OnCreate registers the stage model,
 * Construct hooks up the sources of area changes, and OnStart moves the stage on to Playing. Icon
 * taps, deep links and operator records all end in LoadArea, which starts emptying the access
 * route and shows the loading screen before the base class makes the switch.
 */
#include "Core/UI/Area/StageScenePresenter.h"

#include "Core/Services/ModelLocator/ModelLocator.h"

#include "engine/Core/Debug.h"

#include <exception>

namespace hv {

void StageScenePresenter::OnCreate() {
  ScenePresenterBase::OnCreate();
  stageModel_ = std::make_shared<StageModel>();
  // Registered this early so the model can be found, with state None, before the start step runs.
  ModelLocator::Set(stageModel_, true);
}

void StageScenePresenter::Construct(DeepLinkService* deepLinks, IAreaSceneLoader* areaLoader, LoadingScreen* loadingScreen,
                                    AreaIconButtonGroup* areaIconButtonGroup, WSClientReceiver* wsClientReceiver,
                                    UserRepositorySlot* users) {
  // Has to happen before OnStart, whose base step subscribes through these deep links.
  SetSceneServices(deepLinks, areaLoader);
  users_ = users;
  loadingScreen_ = loadingScreen;
  areaIconButtonGroup_ = areaIconButtonGroup;
  wsClientReceiver->Subscribe(WSDataType::ForceSceneChange, [this](const WSSyncDataWithRawData& record) {
    OnForceSceneChange(record);
  }).AddTo(this);
  areaIconButtonGroup->OnClickLoadAreaButtonObservable()
      .Subscribe([this](const Address& address) { StartLoadArea(address); })
      .AddTo(this);
}

void StageScenePresenter::OnForceSceneChange(const WSSyncDataWithRawData& record) {
  // The receiver drops operator kinds of players' frames already; this presenter
  // moves the whole room, so it does not rely on that alone.
  if (!record.fromOperator) {
    engine::Debug::LogWarning("area change: a scene change of uid {} without the operator mark; ignored", record.uid);
    return;
  }
  ForceSceneChangeData data;
  try {
    data = WSSyncData<ForceSceneChangeData>::ConvertTo(record.GetRawData());
  } catch (const std::exception&) {
    engine::Debug::LogWarning("area change: a scene change record that does not read ({} bytes); ignored",
                              record.GetRawData().size());
    return;
  }
  RequestOutsideAreaChange(Address(std::move(data.areaName), std::move(data.spawnPointAddress)));
}

void StageScenePresenter::OnStart() {
  ScenePresenterBase::OnStart();
  // If the transition was reported earlier, its waiting subscription runs EnterPlaying inside this
  // call and the state is Playing when the next line looks at it. Otherwise the next line finds
  // Initialized and enters itself.
  stageModel_->SetStageState(StageState::Initialized);
  OnEnterTransitionFinished();
}

void StageScenePresenter::OnEnterTransitionFinished() {
  if (stageModel_->GetStageState().Value() == StageState::Initialized) {
    EnterPlaying();
    return;
  }
  // Before the start step: play once it has run. After it: the state is past
  // Initialized already and this wait never fires.
  stageModel_->GetStageState()
      .First([](StageState state) { return state == StageState::Initialized; })
      .Subscribe([this](StageState) { EnterPlaying(); })
      .AddTo(this);
}

void StageScenePresenter::EnterPlaying() {
  stageModel_->SetStageState(StageState::Ready);
  stageModel_->SetStageState(StageState::Playing);
  engine::Debug::Log("scene {} entered", Scene() ? Scene()->name() : std::string("?"));
}

engine::Task<void> StageScenePresenter::LoadArea(Address address) {
  // Tied to the presenter's life: if this scene goes while no repository has come, the wait ends
  // with it.
  StageModel::ResetUserAccessRoute(users_, DestroyToken());
  if (loadingScreen_) loadingScreen_->SetLoadingScreen(true, 0.f);
  auto loading = ScenePresenterBase::LoadArea(std::move(address));
  co_await loading;
}

void StageScenePresenter::OnDestroy() {
  ModelLocator::Remove(stageModel_, true);
  ScenePresenterBase::OnDestroy();
}

}  // namespace hv
