// The sample world's gimmicks shared through the room channel: a second player's
// switch record, relayed by the development server, opens the gate door here.
#include "Core/Players/Local/GimmickWorldTestSupport.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Room/Online/RoomChannelTestSupport.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Room/Socket/WSClient.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/WSClientSender.h"

#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace hv {
namespace {

using Json = nlohmann::json;
using testing::Area;

class GimmickRoomTest : public testing::RoomChannelPartsFixture {
 protected:
  // Both are disposed before the base fixture is torn down. The null checks cover a test that
  // stopped before they were made.
  void TearDown() override {
    if (receiver) receiver->Dispose();
    if (sender) sender->Dispose();
    testing::RoomChannelPartsFixture::TearDown();
  }
};

TEST_F(GimmickRoomTest, ASecondPlayersSwitchRecordOpensTheSameDoorHere) {
  const std::string room = EnterAsFirstPlayer();
  ASSERT_FALSE(room.empty());
  // The area's gimmicks use the same sender and receiver as the room channel, so a record arriving
  // from the server reaches the switch manager.
  Area area(sender, receiver);
  area.world->AddComponent<WSClient>()->Construct(data, *hv::ServiceLocator::Get<hv::IRoomChannel>());
  Advance(5.1);
  ASSERT_EQ(data->RoomID(), room);
  auto* door = area.Node("Door_Gate");
  ASSERT_NE(door, nullptr);
  // Taken before the second player acts, as the base for the rise checked at the end.
  const float doorY = door->transform().position().y;

  // The second player is a bare socket with its own token, not another scene, so the door can only
  // move through what the server relays.
  devserver::testing::TestWebSocket b(Server().Port(), devserver::testing::TestWebSocketOptions{.token = SignUpTestUser("Rin")});
  ASSERT_TRUE(b.Connected());
  b.Send(Json{{"action", "status"}, {"env", "dev"}, {"uid", "2002"}, {"userId", 0}, {"userName", "Rin"},
              {"profileImageUrl", ""}, {"worldId", room}, {"worldName", "w"}}
             .dump());
  // The status reply must report success before the record goes out, so that the second player is
  // in the room by then.
  ASSERT_NE(b.Read().value_or("").find(R"("success":true)"), std::string::npos);
  WSSyncDataList batch;
  // JSON is nested here: each entry of the batch is itself a string holding one record, and the
  // whole batch is turned into a string again for the message's data field.
  batch.data = {R"({"ua":82,"uid":2002,"time":1,"data":{"tag":"gate","isSwitchOn":true}})"};
  ASSERT_TRUE(b.Send(Json{{"action", "bmsg"}, {"room", room}, {"hn", "2002"}, {"data", engine::RecordJson::ToJson(batch)}}.dump()));
  // Arrival over a real socket takes no fixed number of frames, so wait for the switch state
  // first, then give the door time to finish its 3 unit rise.
  ASSERT_TRUE(PumpUntil([] { return ServiceLocator::Get<SwitchGimmickManager>()->GetSwitchState("gate"); }));
  Advance(2.2);
  EXPECT_NEAR(door->transform().position().y, doorY + 3.f, 0.05f);
  // The world goes while sender and receiver still exist; TearDown disposes them afterwards.
  engine::DestroyNow(area.world);
}

}  // namespace
}  // namespace hv
