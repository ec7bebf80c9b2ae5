// The creative world's presenter against a room channel that delivers what peers sent:
// where creations stand, whose records build a creation, how a creation settles and
// how placed cubes are deleted once.
#include "Core/Games/Craft/NovimCraftPresenter.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Core/Records/AI/AIResponseMessage.h"
#include "Core/Records/AI/AIChatMessage.h"
#include "Core/Room/RoomChannelBindings.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Records/Socket/RecordText.h"
#include "Core/UI/Camera/FirstPersonCameraModel.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Voxel/VoxelCreator.h"
#include "Core/Players/Voxel/VoxelGeometry.h"
#include "Core/Room/Socket/RoomChannelTestSupport.h"
#include "Core/Room/Socket/RoomPartsTestSupport.h"
#include "Core/Services/Widgets/DragDetector.h"
#include "Localize/StandInLocalizationService.h"

#include "engine/Async/Waits.h"
#include "engine/Reactive/Broker.h"
#include "engine/Core/Testing.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace hv {
namespace {

using hv::testing::FakeRoomChannel;

constexpr const char* kStream = "0f8fad5b-d9cb-469f-a165-70867728950e";

// Peers' records name their sender as the room stamps it; FromPeer fills the uid in.
std::string Record(WSDataType kind, const std::string& data) {
  return R"({"ua":)" + std::to_string(static_cast<int32_t>(kind)) + R"(,"uid":UID,"time":5,"data":)" + data + "}";
}
std::string Announce(float x, const std::string& stream = kStream) {
  return Record(WSDataType::NC_Setup, std::string(R"({"StreamId":")") + stream + R"(","Position":{"x":)" +
                                          std::to_string(x) + R"(,"y":0,"z":0},"Rotation":{"x":0,"y":0,"z":0,"w":1}})");
}
std::string Create(int index, float y, const std::string& stream = kStream) {
  return Record(WSDataType::NC_Create, R"({"Data":{"type":"cube","index":)" + std::to_string(index) +
                                           R"(,"data":[0,)" + std::to_string(y) +
                                           R"(,0,1,1,1,0.8,0.1,0.1,1],"url":"","novimRequestId":0},"StreamId":")" +
                                           stream + R"("})");
}
std::string Complete(int placeId, const std::string& stream = kStream) {
  return Record(WSDataType::NC_Complete,
                std::string(R"({"streamId":")") + stream + R"(","placeId":)" + std::to_string(placeId) + "}");
}
// `voxels` in a row along x, touching, or `spacing` apart.
std::string Place(int placeId, float x, int voxels, float spacing = 1) {
  WSPlaceCubeData place;
  place.position = {x, 0, 0};
  place.placeId = placeId;
  for (int i = 0; i < voxels; ++i) {
    VoxelData v;
    v.position = {static_cast<float>(i) * spacing, 0, 0};
    v.size = {1, 1, 1};
    v.color = {0.5f, 0.5f, 0.5f, 1};
    place.voxels.push_back(v);
  }
  return Record(WSDataType::NC_Place, engine::RecordJson::ToJson(place));
}
std::string Delete(int placeId) {
  return Record(WSDataType::NC_Delete, R"({"placeId":)" + std::to_string(placeId) + "}");
}

class NovimCraftPresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServiceLocator::Add<IRoomChannel>(channel);
    ServiceLocator::Get<DomainService>()->Initialize(AppEnvironment::Develop);
    StandInLocalizationService::Install();
    UserRepository::Init();
    ServiceLocator::Get<UserRepositorySlot>()->current->SetUID(42);
    data = std::make_shared<WSClientData>();
    sender = std::make_unique<WSClientSender>(data, hv::testing::SenderCollaborators());
    receiver = std::make_unique<WSClientReceiver>(engine::FrameLoop::Current().GetPostTarget(),
        hv::testing::ReceiverCollaborators());
    // The area's camera touch area, there before the game is set up.
    touchArea = engine::SceneObject::Create("CameraArea")->AddComponent<DragDetector>();
    auto* root = engine::SceneObject::Create("novim-craft");
    pool = root->AddComponent<MeshCreatePresenter>();
    creator = root->AddComponent<VoxelCreator>();
    creator->SetParts({VoxelGeometry::UnitCube(), VoxelGeometry::VertexColorMaterial(), nullptr, nullptr});
    presenter = root->AddComponent<NovimCraftPresenter>();
    presenter->SetParts({nullptr, nullptr, nullptr, pool, engine::SceneObject::Create("Cubes", root), creator});
    presenter->Construct(sender.get(), receiver.get(), nullptr, ServiceLocator::Get<NetworkService>(),
                         ServiceLocator::Get<ProtoAPIService>(), ServiceLocator::Get<UserRepositorySlot>(),
                         ServiceLocator::Get<DomainService>(), nullptr, nullptr,
                         ServiceLocator::Get<ILocalizationService>());
    presenter->Setup();
  }
  // As the room relays it: stamped with the sender's uid.
  void Deliver(std::string record, uint32_t uid) {
    record.replace(record.find("UID"), 3, std::to_string(uid));
    channel->Deliver(record, uid, uid * 10);
  }
  // Delivered and taken in, placements read on workers and built.
  void FromPeer(std::string record, uint32_t uid) {
    Deliver(std::move(record), uid);
    engine::testing::RunFrames(2);
    EXPECT_TRUE(engine::testing::RunUntilReal([&] { return presenter->PendingPlacements() == 0; }));
  }
  std::vector<int32_t> PlacedIds() {
    std::vector<int32_t> ids;
    for (const auto& cube : presenter->NovimCraftCubes()) {
      if (cube.Get()) ids.push_back(cube->PlaceId());
    }
    return ids;
  }
  NovimCraftCube* Cube() {
    auto it = presenter->VoxelRootInfos().find(kStream);
    return it == presenter->VoxelRootInfos().end() ? nullptr : it->second->cube.Get();
  }

  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services{BindRoomChannelServices};
  FakeRoomChannel* channel = new FakeRoomChannel();
  std::shared_ptr<WSClientData> data;
  std::unique_ptr<WSClientSender> sender;
  std::unique_ptr<WSClientReceiver> receiver;
  MeshCreatePresenter* pool = nullptr;
  VoxelCreator* creator = nullptr;
  NovimCraftPresenter* presenter = nullptr;
  DragDetector* touchArea = nullptr;
};

// A cell's material keeps the dithering the voxel material had when the cell was made,
// so each cell shows what the camera mode was at that moment.
TEST_F(NovimCraftPresenterTest, TheVoxelRendererDithersOnlyWhileTheFirstPersonCameraIsOff) {
  auto firstPerson = FirstPersonCameraModel::GetOrRegister();
  auto addVoxelAt = [&](float x) {
    VoxelChunkData chunk;
    chunk.type = "cube";
    chunk.data = {x, 0, 0, 1, 1, 1, 0.5f, 0.5f, 0.5f, 1};
    creator->CreateVoxelMesh(chunk, {0, 0, 0}, engine::Quaternion::Identity(), 1);
  };
  addVoxelAt(5);
  firstPerson->IsEnabled().SetValue(true);
  addVoxelAt(15);
  firstPerson->IsEnabled().SetValue(false);
  addVoxelAt(25);
  EXPECT_TRUE(creator->MaterialOf({0, 0, 0})->IsKeywordEnabled("_DITHER")) << "off at the start";
  EXPECT_FALSE(creator->MaterialOf({1, 0, 0})->IsKeywordEnabled("_DITHER"));
  EXPECT_TRUE(creator->MaterialOf({2, 0, 0})->IsKeywordEnabled("_DITHER"));
  ModelLocator::Remove<FirstPersonCameraModel>(firstPerson, true);
}

TEST_F(NovimCraftPresenterTest, CreationsFaceTheNearestQuarterTurnTiesKeepingTheEarlier) {
  const std::pair<float, float> cases[] = {{30, 0}, {60, 90}, {45, 0}, {100, 90}, {135, 90}, {200, 180}, {300, 270},
                                           {-30, 0}, {350, 0}};
  for (auto [yaw, expected] : cases) {
    const engine::Quaternion turn = NovimCraftPresenter::NearestQuarterTurn(engine::Quaternion::Euler(0, yaw, 0));
    EXPECT_LT(engine::Quaternion::Angle(turn, engine::Quaternion::Euler(0, expected, 0)), 0.01f) << yaw;
  }
}

TEST_F(NovimCraftPresenterTest, APeersCreationGrowsRisesAndSettlesOnlyFromItsAnnouncer) {
  FromPeer(Announce(3), 7);
  ASSERT_NE(Cube(), nullptr);
  FromPeer(Announce(-50), 8);  // another member cannot take the stream over
  EXPECT_EQ(Cube()->transform().position().x, 3.f);
  FromPeer(Create(0, 0), 7);
  FromPeer(Create(1, -2), 7);
  FromPeer(Create(2, 4), 8);  // not the announcer's
  FromPeer(Complete(11), 8);  // nor this
  EXPECT_EQ(presenter->VoxelRootInfos().at(kStream)->voxelDataList.size(), 2u);
  // The lowest voxel reaches 2.5 below the base: the cube rose by 2.5.
  EXPECT_FLOAT_EQ(Cube()->transform().position().y, 2.5f);
  EXPECT_TRUE(presenter->CompleteFlags().empty());
  EXPECT_TRUE(Cube()->Voxels().empty()) << "nothing merges before the creation is complete";

  FromPeer(Complete(11), 7);
  EXPECT_EQ(Cube()->PlaceId(), 11);
  engine::testing::AdvanceSeconds(1.6);  // the settle delay (≤ 0.5 s here) and the 0.5 s flash
  EXPECT_EQ(Cube()->Voxels().size(), 2u);
  EXPECT_GT(Cube()->Mesh()->vertexCount(), 0);
  EXPECT_EQ(pool->PoolSize(), 2u) << "the dropped voxels went back to the pool";
}

TEST_F(NovimCraftPresenterTest, APlacedCubeIsDeletedOnceForEveryoneAndAnExplodedOneStaysInTheList) {
  FromPeer(Announce(0), 7);
  FromPeer(Create(0, 0.5f), 7);
  FromPeer(Complete(21), 7);
  engine::testing::AdvanceSeconds(1.6);
  ASSERT_EQ(presenter->NovimCraftCubes().size(), 1u);
  FromPeer(Delete(99), 7);
  EXPECT_EQ(presenter->NovimCraftCubes().size(), 1u) << "no cube carries that place";
  FromPeer(Delete(21), 8);
  EXPECT_TRUE(presenter->NovimCraftCubes().empty());
  FromPeer(Delete(21), 8);  // a second deletion finds nothing and changes nothing
  EXPECT_TRUE(presenter->NovimCraftCubes().empty());

  // A cube blown up here tells the room once and stays in the list.
  FromPeer(Record(WSDataType::NC_Setup, R"({"StreamId":"b2","Position":{"x":0,"y":0,"z":0},)"
                                        R"("Rotation":{"x":0,"y":0,"z":0,"w":1}})"),
           7);
  NovimCraftCube* local = presenter->VoxelRootInfos().at("b2")->cube.Get();
  ASSERT_NE(local, nullptr);
  local->Explode();
  EXPECT_EQ(presenter->NovimCraftCubes().size(), 1u) << "an unplaced cube does not explode";
  local->SetPlaceId(31);
  local->Explode();
  local->Explode();  // a second bomb
  EXPECT_EQ(presenter->NovimCraftCubes().size(), 1u);
  engine::testing::RunFrames(2);
  int deletes = 0;
  for (const auto& frame : channel->FramesOf("msg")) deletes += frame.data.find("\"placeId\":31") != std::string::npos;
  EXPECT_EQ(deletes, 1);
}

// A click of the camera touch area selects the creation under it and outlines it; a
// click on nothing clears the selection, and the end of a drag is no click.
TEST_F(NovimCraftPresenterTest, AClickOfTheTouchAreaSelectsAndOutlinesTheCreationUnderIt) {
  auto* cameraObject = engine::SceneObject::Create("MainCamera");
  cameraObject->SetTag("MainCamera");
  cameraObject->AddComponent<engine::Camera>();
  cameraObject->transform().SetPosition({0, 0.5f, -10});
  FromPeer(Announce(0), 7);
  FromPeer(Create(0, 0.5f), 7);
  FromPeer(Complete(21), 7);
  engine::testing::AdvanceSeconds(1.6);
  ASSERT_EQ(presenter->NovimCraftCubes().size(), 1u);
  engine::SceneObject* cube = &presenter->NovimCraftCubes()[0]->object();
  const int novim = cube->layer();

  auto click = [&](engine::Vector2 at) {
    engine::PointerEventData e;
    e.position = at;
    touchArea->OnClickEventTrigger(e);
  };
  const engine::Vector3 onScreen = engine::Camera::main()->WorldToScreenPoint({0, 0.5f, 0});
  const engine::Vector2 centre{onScreen.x, onScreen.y};
  click(centre);
  EXPECT_EQ(presenter->SelectingObject(), cube);
  EXPECT_EQ(cube->layer(), VoxelGeometry::Layer(VoxelGeometry::kOutline));
  click(centre);
  EXPECT_EQ(presenter->SelectingObject(), cube) << "a second tap keeps it selected";
  EXPECT_EQ(cube->layer(), VoxelGeometry::Layer(VoxelGeometry::kOutline));

  click({2, 2});
  EXPECT_EQ(presenter->SelectingObject(), nullptr) << "nothing there";
  EXPECT_EQ(cube->layer(), novim) << "its own layer back";

  touchArea->OnBeginDragEventTrigger();
  click(centre);
  EXPECT_EQ(presenter->SelectingObject(), nullptr) << "a drag's release selects nothing";
  touchArea->OnEndDragEventTrigger();
}

// Every recognised command is answered 2 s later; a character's answer (and its
// request) waits for the voxel base skin; a "/world" cut short is no command at all.
TEST_F(NovimCraftPresenterTest, CommandsAreAnsweredTwoSecondsOnACharactersAfterItsSkin) {
  std::vector<std::string> replies;
  engine::Broker::Receive<AIResponseMessage>()
      .Subscribe([&](const AIResponseMessage& m) {
        // The stream's own failure (nothing serves it here) answers apart from the reply.
        if (m.Message == "K-BPBY") replies.push_back(m.Message);
      })
      .AddTo(presenter);
  bool skinOn = false;
  presenter->SetSkinRefresh([&skinOn]() -> engine::Task<void> {
    auto on = engine::WaitUntil([&skinOn] { return skinOn; });
    co_await on;
  });
  auto say = [](const char* text) { engine::Broker::Publish(AIChatMessage(text)); };

  say("/cube red house");
  engine::testing::AdvanceSeconds(1.9);
  EXPECT_TRUE(replies.empty());
  engine::testing::AdvanceSeconds(0.2);
  EXPECT_EQ(replies.size(), 1u);

  for (const char* cut : {"/world", "/world1", "/world12"}) say(cut);
  engine::testing::AdvanceSeconds(3);
  EXPECT_EQ(replies.size(), 1u) << "a /world without its three characters is refused";

  say("/chara blue robot");
  engine::testing::AdvanceSeconds(3);
  EXPECT_EQ(replies.size(), 1u) << "not before the skin is on";
  skinOn = true;
  engine::testing::AdvanceSeconds(1.5);
  EXPECT_EQ(replies.size(), 1u) << "2 s from the skin, not from the message";
  engine::testing::AdvanceSeconds(0.7);
  EXPECT_EQ(replies.size(), 2u);
}

TEST_F(NovimCraftPresenterTest, PeersPlacementsStayWithinTheBudgetKeepingTheNearestAndNewest) {
  presenter->SetPlacementLimits({.perSender = 4, .total = 6});
  const auto placed = [&] { return PlacedIds(); };
  FromPeer(Place(1, 1, 3), 7);
  FromPeer(Place(2, 2, 3), 7);  // over its sender's share: its older placement goes
  EXPECT_EQ(placed(), (std::vector<int32_t>{2}));
  FromPeer(Place(3, 50, 3), 8);
  FromPeer(Place(4, 100, 3), 9);  // the budget is full and it is the farthest: left out
  EXPECT_EQ(placed(), (std::vector<int32_t>{2, 3}));
  FromPeer(Place(5, 3, 3), 9);  // nearer: the farthest gives way
  EXPECT_EQ(placed(), (std::vector<int32_t>{2, 5}));
  FromPeer(Place(6, 0, 7), 9);  // larger than a share on its own
  EXPECT_EQ(placed(), (std::vector<int32_t>{2, 5}));
  EXPECT_EQ(presenter->PlacedVoxelBudget().Total(), 6u);

  // A cube that explodes gives its room back.
  FromPeer(Delete(5), 9);
  FromPeer(Place(7, 60, 3), 8);
  EXPECT_EQ(placed(), (std::vector<int32_t>{2, 7}));
  engine::testing::AdvanceSeconds(1.6);
  EXPECT_EQ(presenter->NovimCraftCubes().back()->Voxels().size(), 3u);
}

TEST_F(NovimCraftPresenterTest, PlacementsArrivingTogetherAreBuiltOneAFrameAndAMembersOldestWaitingGo) {
  // All in one frame: the first two of the member are being read when newer ones push
  // them out.
  for (int id = 1; id <= 6; ++id) Deliver(Place(id, static_cast<float>(id), 2), 7);
  Deliver(Place(7, 7, 2), 8);
  Deliver(Place(3, 3, 2), 9);  // another member's with the id of one waiting
  Deliver(Delete(3), 9);       // its deletion reaches what is still waiting
  std::size_t mostInAFrame = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  do {  // the first frame takes the records in
    const std::size_t before = presenter->NovimCraftCubes().size();
    engine::testing::RunFrames(1);
    mostInAFrame = std::max(mostInAFrame, presenter->NovimCraftCubes().size() - before);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  } while (presenter->PendingPlacements() > 0 && std::chrono::steady_clock::now() < deadline);
  EXPECT_EQ(presenter->PendingPlacements(), 0u);
  EXPECT_EQ(mostInAFrame, 1u) << "one a frame";
  EXPECT_EQ(PlacedIds(), (std::vector<int32_t>{4, 5, 6, 7}))
      << "a member's four newest wait; the deleted one never comes";
}

// Reads of placements that end when the test lets each go (by place id), in any order.
class HeldReads {
 public:
  NovimCraftPresenter::PlaceReader Reader() {
    return [state = state_](const std::string& record) {
      auto prepared = NovimCraftPresenter::PreparePlace(record);
      std::unique_lock lock(state->mutex);
      state->letGo.wait(lock, [&] { return state->all || !prepared || state->ids.contains(prepared->place.placeId); });
      return prepared;
    };
  }
  void LetGo(int32_t placeId) { Change([&](State& s) { s.ids.insert(placeId); }); }
  void LetAllGo() { Change([](State& s) { s.all = true; }); }
  ~HeldReads() { LetAllGo(); }  // no worker is left waiting

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable letGo;
    std::set<int32_t> ids;
    bool all = false;
  };
  template <class F>
  void Change(F change) {
    {
      std::lock_guard lock(state_->mutex);
      change(*state_);
    }
    state_->letGo.notify_all();
  }
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

TEST_F(NovimCraftPresenterTest, PlacementsAreBuiltInTheOrderTheyCameHoweverTheirReadsEndAndADeletedOneNever) {
  HeldReads reads;
  presenter->SetPlaceReader(reads.Reader());
  const auto readAndWaiting = [&](std::size_t n) {
    EXPECT_TRUE(engine::testing::RunUntilReal([&] { return presenter->ReadPlacements() == n; }));
    engine::testing::RunFrames(3);
  };
  Deliver(Place(1, 1, 2), 7);
  Deliver(Place(2, 2, 2), 8);
  Deliver(Place(3, 3, 2), 9);
  engine::testing::RunFrames(2);
  reads.LetGo(2);
  readAndWaiting(1);
  EXPECT_TRUE(presenter->NovimCraftCubes().empty()) << "the first, still being read, holds the second back";
  Deliver(Delete(3), 9);  // its read not ended yet
  engine::testing::RunFrames(2);
  reads.LetGo(3);
  readAndWaiting(2);
  EXPECT_TRUE(presenter->NovimCraftCubes().empty());
  reads.LetGo(1);
  EXPECT_TRUE(engine::testing::RunUntilReal([&] { return presenter->PendingPlacements() == 0; }));
  engine::testing::RunFrames(2);
  EXPECT_EQ(PlacedIds(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(presenter->PlacedVoxelBudget().Total(), 4u);
}

TEST_F(NovimCraftPresenterTest, APresenterGoneWhilePlacementsAreReadTakesNothingOfTheirs) {
  HeldReads reads;
  presenter->SetPlaceReader(reads.Reader());
  Deliver(Place(1, 1, 2), 7);
  Deliver(Place(2, 2, 2), 7);
  engine::testing::RunFrames(2);
  reads.LetGo(1);  // its result may reach the loop before or after the presenter goes
  engine::Destroy(&presenter->object());
  engine::testing::RunFrames(2);
  reads.LetAllGo();
  EXPECT_TRUE(engine::testing::RunUntilReal([] { return engine::detail::ThreadPoolJobsInFlight() == 0; }));
  engine::testing::RunFrames(3);  // the late results resume nothing
}

TEST_F(NovimCraftPresenterTest, ThePlacementBudgetCountsTheFacesTheVoxelsDraw) {
  presenter->SetPlacementLimits({.perSender = 100, .total = 100, .perSenderFaces = 16, .totalFaces = 100});
  FromPeer(Place(1, 1, 3, 2), 7);  // three apart draw 18 faces: over the share
  EXPECT_TRUE(presenter->NovimCraftCubes().empty());
  FromPeer(Place(2, 1, 3), 7);  // three in a row hide the four faces between them
  EXPECT_EQ(presenter->NovimCraftCubes().size(), 1u);
  EXPECT_EQ(presenter->PlacedVoxelBudget().TotalFaces(), 14u);

  // A streamed creation counts its faces once it is whole.
  FromPeer(Announce(1), 8);
  FromPeer(Create(0, 0), 8);
  FromPeer(Create(1, 3), 8);  // apart: twelve faces
  EXPECT_EQ(presenter->PlacedVoxelBudget().TotalFaces(), 14u);
  FromPeer(Complete(11), 8);
  EXPECT_EQ(presenter->PlacedVoxelBudget().TotalFaces(), 26u);
}

TEST_F(NovimCraftPresenterTest, PeersCreationsGrowWithinTheBudgetOneAtATimeAndGiveWayOnceComplete) {
  presenter->SetPlacementLimits({.perSender = 4, .total = 6});
  FromPeer(Announce(1), 7);
  for (int i = 0; i < 6; ++i) FromPeer(Create(i, 0), 7);
  EXPECT_EQ(presenter->VoxelRootInfos().at(kStream)->voxelDataList.size(), 4u) << "cut at its sender's share";
  FromPeer(Announce(2, "second"), 7);
  EXPECT_FALSE(presenter->VoxelRootInfos().contains("second")) << "one creation streams at a time per member";

  // Still streaming, it is not evicted, even for a nearer placement.
  FromPeer(Place(1, 0.5f, 3), 8);
  EXPECT_EQ(presenter->NovimCraftCubes().size(), 1u);
  EXPECT_EQ(presenter->PlacedVoxelBudget().Total(), 4u);

  FromPeer(Complete(11), 7);
  FromPeer(Place(2, 0.5f, 3), 8);  // complete, the farther creation gives way
  ASSERT_EQ(presenter->NovimCraftCubes().size(), 1u);
  EXPECT_EQ(presenter->NovimCraftCubes()[0]->PlaceId(), 2);
  EXPECT_FALSE(presenter->VoxelRootInfos().contains(kStream));
  FromPeer(Announce(2, "second"), 7);
  EXPECT_TRUE(presenter->VoxelRootInfos().contains("second"));
  engine::testing::AdvanceSeconds(1.6);  // the dropped creation's voxels settle into nothing
  EXPECT_EQ(presenter->PlacedVoxelBudget().Total(), 3u);
}

TEST(PlacementBudgetTest, ARefusalLeavesEveryPlacementAndEqualDistancesLetTheOlderGo) {
  PlacementBudget budget({.perSender = 10, .total = 10});
  const engine::Vector3 viewer{0, 0, 0};
  const auto a = budget.Admit(1, {5}, {10, 0, 0}, viewer);
  const auto b = budget.Admit(2, {5}, {0, 10, 0}, viewer);
  ASSERT_TRUE(a.admitted && b.admitted);
  // Farther than both: nothing is evicted for it.
  const auto far = budget.Admit(3, {5}, {0, 0, 20}, viewer);
  EXPECT_FALSE(far.admitted);
  EXPECT_TRUE(far.evicted.empty());
  EXPECT_EQ(budget.Total(), 10u);
  // As far as both: the older one gives way to the newest.
  const auto same = budget.Admit(3, {5}, {-10, 0, 0}, viewer);
  EXPECT_TRUE(same.admitted);
  EXPECT_EQ(same.evicted, (std::vector<uint64_t>{a.ticket}));
  EXPECT_EQ(budget.OfSender(1), 0u);
  EXPECT_FALSE(budget.Admit(4, {11}, viewer, viewer).admitted);

  // An open placement grows by the same rules but is never the one that goes.
  PlacementBudget growing({.perSender = 10, .total = 10});
  const auto open = growing.Open(1, {20, 0, 0}, viewer);
  EXPECT_TRUE(growing.Grow(open.ticket, 6, viewer).admitted);
  EXPECT_FALSE(growing.Admit(2, {5}, viewer, viewer).admitted);
  const auto older = growing.Admit(2, {4}, {5, 0, 0}, viewer);
  const auto more = growing.Grow(open.ticket, 2, viewer);  // farther than the placement it would displace
  EXPECT_FALSE(more.admitted);
  EXPECT_EQ(growing.Total(), 10u);
  growing.Close(open.ticket, 0);
  const auto nearer = growing.Admit(3, {6}, viewer, viewer);
  EXPECT_TRUE(nearer.admitted);
  EXPECT_EQ(nearer.evicted, (std::vector<uint64_t>{open.ticket}));
  EXPECT_FALSE(growing.Grow(older.ticket, 1, viewer).admitted) << "a closed placement does not grow";
}

}  // namespace
}  // namespace hv
