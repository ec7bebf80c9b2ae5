/*
 * Walks colliders into warp gates and checks where each gate leads and which way back it leaves on
 * the access route. The gate and the user repository are real, while the loader behind them only
 * records the destination, so a changed current address comes from the gate's own call to
 * SceneLoader::SetCurrentAddress.
 */
#include "Core/World/Area/SceneWarpGate.h"

#include "Core/World/Area/PlayerSpawner.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaSceneLoader.h"

#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/Physics/Collider.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

namespace {

using hv::Address;

struct RecordingLoader final : hv::IAreaSceneLoader {
  std::vector<Address> changes;
  engine::Task<void> ReplaceAreaAsync(std::shared_ptr<const Address> address, std::optional<std::string>) override {
    changes.push_back(*address);
    return engine::CompletedTask();
  }
};

// Members are initialised in declaration order before the constructor body runs, so the loop, the
// service scope and the loader all exist when the body registers services.
struct GateFixture {
  GateFixture() {
    hv::UserRepository::Init();
    hv::ServiceLocator::Add<hv::IAreaSceneLoader>(loader);
    User().SetCurrentAddress(std::make_shared<const Address>("home", "start"));
  }
  static hv::UserRepository& User() { return *hv::UserRepository::GetInstance(); }

  hv::SceneWarpGate* Gate(engine::Vector3 at, Address destination) {
    auto* node = engine::SceneObject::Create("Gate");
    node->transform().SetPosition(at);
    auto* gate = node->AddComponent<hv::SceneWarpGate>();
    // Null stands for a scene without a loading screen, which LoadArea then skips.
    gate->Construct(nullptr, hv::ServiceLocator::Get<hv::UserRepositorySlot>(), loader);
    gate->SetLoadAddress(std::move(destination));
    return gate;
  }
  void SpawnPoint(const char* address, engine::Vector3 at) {
    auto* node = engine::SceneObject::Create(address);
    // SaveRoute finds candidates by this tag, then reads the address from the component added
    // below; a point needs both.
    node->SetTag("PlayerSpawnPoint");
    node->transform().SetPosition(at);
    node->AddComponent<hv::PlayerSpawnPoint>()->SetSpawnPoint(address, node->transform());
  }
  // The player's (or another) collider walks into the gate.
  void Enter(hv::SceneWarpGate* gate, const char* tag) {
    auto* walker = engine::SceneObject::Create("Walker");
    walker->SetTag(tag);
    auto* collider = walker->AddComponent<engine::SphereCollider>();
    // OnTriggerBegin is protected in SceneWarpGate, so the call goes through the base class.
    static_cast<engine::TriggerReceiver*>(gate)->OnTriggerBegin(*collider);
    // The gate forgets its task, leaving nothing to wait on; the frames let the change run.
    engine::testing::RunFrames(2);
  }

  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  RecordingLoader* loader = new RecordingLoader();
};

// Squared distances are 400, 9 and 9. The comparison is strict, so "tie" does not displace "near".
// The route keeps the area "home" but swaps "start" for the nearest point.
TEST(SceneWarpGateTest, APlayerLeavesOnceAndTheWayBackIsTheNearestSpawnPoint) {
  GateFixture f;
  f.SpawnPoint("far", {20, 0, 0});
  f.SpawnPoint("near", {3, 0, 0});
  f.SpawnPoint("tie", {-3, 0, 0});  // as near, found later
  auto* gate = f.Gate({0, 0, 0}, Address("east", "pier"));

  f.Enter(gate, "Untagged");
  EXPECT_FALSE(gate->IsLoading()) << "only the player's collider opens the gate";
  f.Enter(gate, "Player");
  f.Enter(gate, "Player");
  ASSERT_EQ(f.loader->changes.size(), 1u) << "a gate starts one change only";
  EXPECT_EQ(f.loader->changes[0], Address("east", "pier"));
  EXPECT_EQ(f.User().CurrentAddress(), Address("east", "pier"));
  EXPECT_EQ(f.User().PopAccessRoute(), Address("home", "near"));
}

// Going back pops the route and pushes nothing, so the first gate empties it and the second falls
// to the default address. Two gates are needed because each starts a single change.
TEST(SceneWarpGateTest, AGateWithoutDestinationLeadsBackOrHomeWhenThereIsNoRoute) {
  GateFixture f;
  f.User().PushAccessRoute(Address("west", "dock"));
  f.Enter(f.Gate({}, Address("", "")), "Player");
  f.Enter(f.Gate({}, Address()), "Player");
  ASSERT_EQ(f.loader->changes.size(), 2u);
  EXPECT_EQ(f.loader->changes[0], Address("west", "dock"));
  EXPECT_EQ(f.loader->changes[1], Address("novim-skyland", "")) << "an empty route leads home";
  EXPECT_EQ(f.User().CurrentAddress(), Address("novim-skyland", ""));
}

TEST(SceneWarpGateTest, WithoutASpawnPointTheWayBackIsTheAreaItself) {
  GateFixture f;
  f.Enter(f.Gate({}, Address("east", "")), "Player");
  // The spawn point "start" of the current address is cleared, not carried over.
  EXPECT_EQ(f.User().PopAccessRoute(), Address("home", ""));
}

}  // namespace
