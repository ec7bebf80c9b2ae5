#pragma once
// A small area for the stage environment's tests: a main camera, the skybox component,
// the stage manager with its music player and groups, a fake master-data service
// that serves an environment text, and skybox materials registered as built-ins.

#include "Base/ServiceLocatorTestScope.h"
#include "Core/Records/Area/AreaMasterData.h"
#include "Core/World/Gimmick/Contracts/GimmickTestSupport.h"
#include "Core/World/Gimmick/Media/AudioPlayer.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaMasterDataService.h"
#include "Core/Room/Socket/RoomChannelTestSupport.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/World/Stage/SkyboxManager.h"
#include "Core/World/Stage/StageManager.h"
#include "Core/Room/Socket/RoomPartsTestSupport.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Testing.h"
#include "engine/Data/RecordJson.h"
#include "engine/Render/Camera.h"
#include "engine/Render/RenderSettings.h"
#include "engine/Scene/SceneObject.h"

#include <memory>
#include <string>
#include <vector>

namespace hv::testing {

class FakeAreaMasterDataService final : public IAreaMasterDataService {
 public:
  std::string environmentJson;
  // Loopback on a closed port: music downloads the tests start fail at once, off the network.
  std::string worldDir = "http://127.0.0.1:9/worlds/novim-skyland";
  std::vector<bool> useCacheSeen;

  engine::Task<std::shared_ptr<AreaMasterData>> GetAreaMasterData(std::string areaName, bool isUseCache,
                                                                  engine::CancellationToken) override {
    useCacheSeen.push_back(isUseCache);
    if (areaName.empty()) co_return nullptr;
    auto info = std::make_shared<proto::WorldInfo>();
    info->set_worlddir(worldDir);
    co_return AreaMasterData::Create("", "", environmentJson, "", "", info);
  }
};

// Every log line written while it lives.
class LogLines {
 public:
  LogLines() : sink_(engine::Debug::AddSink([this](engine::LogLevel, const std::string& l) { lines.push_back(l); })) {}
  ~LogLines() { engine::Debug::RemoveSink(sink_); }
  bool Has(std::string_view part) const {
    for (const auto& l : lines) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> lines;

 private:
  int sink_;
};

// One entry of an environment list, as the master file writes it.
inline std::string Entry(std::string_view type, std::string_view data, std::string_view name = "e") {
  return R"({"name":")" + std::string(name) + R"(","type":")" + std::string(type) + R"(","data":)" +
         std::string(data) + "}";
}
inline std::string List(const std::vector<std::string>& entries) {
  std::string out = R"({"environments":[)";
  for (size_t i = 0; i < entries.size(); ++i) out += (i ? "," : "") + entries[i];
  return out + "]}";
}
inline std::string Environment(const std::vector<std::string>& current, const std::vector<std::string>& origin = {}) {
  return R"({"current":)" + List(current) + R"(,"origin":)" + List(origin) + "}";
}

struct StageFixture {
  engine::testing::TestLoop loop;
  ServiceLocatorTestScope services;
  FakeRoomChannel* channel = new FakeRoomChannel();
  FakeAreaMasterDataService* master = new FakeAreaMasterDataService();
  engine::SceneObject* root = nullptr;
  engine::Camera* camera = nullptr;
  AudioPlayer* player = nullptr;
  StageManager* stage = nullptr;
  std::shared_ptr<WSClientReceiver> receiver;
  std::shared_ptr<StageEnvironmentLists> lists = std::make_shared<StageEnvironmentLists>();
  std::shared_ptr<PlanarMovementParameters> movement = std::make_shared<PlanarMovementParameters>();

  StageFixture() {
    ServiceLocator::Add<IRoomChannel>(channel);
    ServiceLocator::Add<IAreaMasterDataService>(master);
    UserRepository::Init();
    UserRepository::GetInstance()->SetCurrentAddress(std::make_shared<Address>("novim-skyland", ""));
    receiver = std::make_shared<WSClientReceiver>(engine::FrameLoop::Current().GetPostTarget(),
        hv::testing::ReceiverCollaborators());
    auto* cameraObject = engine::SceneObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    camera = cameraObject->AddComponent<engine::Camera>();
    root = engine::SceneObject::Create("Area");
  }

  // A skybox material under `address`, found without any catalog download.
  std::shared_ptr<engine::Material> AddSky(const std::string& address) {
    auto sky = std::make_shared<engine::Material>(nullptr);
    sky->SetName(address);
    sky->SetFloat(SkyboxManager::ShaderPropertyID_Exposure, 1.f);
    sky->SetColor(SkyboxManager::Tint, engine::Color(0.5f, 0.5f, 0.5f, 1.f));
    engine::AssetRegistry::Instance().RegisterAsset<engine::Material>(address, sky);
    return sky;
  }

  // Builds the manager (the skybox component first, as the area scene does) and runs Setup.
  engine::Task<void> Start() {
    root->AddComponent<SkyboxManager>();
    player = root->AddComponent<AudioPlayer>();
    // Injected as the area's StageManagerLifetimeScope does.
    stage = Injected(root->AddComponent<StageManager>());
    stage->Constructor(receiver, lists);
    stage->SetAudioPlayer(player);
    stage->SetLocalPlayerMovement(movement);
    return stage->Setup();
  }

  // Runs frames until the task ends; false when it did not.
  template <class T>
  static bool Finish(const engine::Task<T>& task) {
    return engine::testing::RunUntil([&] { return task.IsCompleted(); }, 300);
  }
};

}  // namespace hv::testing
