#pragma once
// Test support for the voice interface: a dialog stack with the app's voice dialog
// templates, a fake room channel with the scene's record sender and receiver, the
// signed-in local user, and the feedback fakes.
//
//   class MyTest : public hv::testing::VoiceChatFixture {};
//   Deliver(WSDataType::Change_MicVolume, R"({"micVolume":40})", /*uid=*/7, /*operator=*/true);
//   EXPECT_EQ(SentVoiceStates(), (std::vector<std::string>{"0"}));

#include "Core/UI/CoreServiceBindings.h"
#include "GameFramework/GameFrameworkServiceBindings.h"
#include "Core/Records/Socket/RecordText.h"
#include "Core/UI/VoiceChat/VoiceChatDialogTemplates.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/UI/VoiceChat/IVoicePermissions.h"
#include "Core/UI/VoiceChat/OvraVivoxService.h"
#include "Core/UI/VoiceChat/VanduSettingsSetupService.h"
#include "Core/UI/VoiceChat/VoiceChatService.h"
#include "Core/UI/VoiceChat/VoiceSdkFake.h"
#include "Core/Room/Socket/RoomChannelTestSupport.h"
#include "Core/Room/Socket/WSClientData.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/WSClientSender.h"
#include "Core/Room/Socket/RoomPartsTestSupport.h"

#include "AV/ISoundEffectService.h"
#include "AV/IVibrationService.h"
#include "AV/SoundEffectServiceFake.h"
#include "AV/VibrationServiceFake.h"
#include "Localize/StandInLocalizationService.h"
#include "View/UI/DialogTestSupport.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Storage/Preferences.h"

#include <memory>
#include <string>
#include <vector>

namespace hv::testing {

// The platform's answer to every permission request, at once.
class VoicePermissionsFake : public IVoicePermissions {
 public:
  bool HasPermission(const std::string&) const override { return granted; }
  void RequestPermission(std::string, std::function<void(PermissionAnswer)> answered) override {
    ++requests;
    answered(grantOnRequest ? PermissionAnswer::Granted : PermissionAnswer::Denied);
    if (grantOnRequest) granted = true;
  }
  bool granted = true;
  bool grantOnRequest = false;
  int requests = 0;
};

class VoiceChatFixture : public DialogFixture {
 protected:
  static constexpr uint32_t kOwnUid = 42;

  void RegisterMoreTemplates() override {
    for (const auto& t : voice_chat_dialogs::Templates()) {
      const std::string address = "Dialogs/" + t.name;
      engine::AssetRegistry::Instance().RegisterTemplate(address, t.build);
      masterEntries_.push_back({{"dialogName", t.name}, {"Asset", address}});
    }
    RegisterTemplate<MessageDialog>("MessageDialog", WireMessage<MessageDialog>);
  }
  void SetUp() override {
    DialogFixture::SetUp();
    // The process shares one data root: every test starts with nothing stored.
    engine::Preferences::Default().DeleteAll();
    BindCoreServices();
    BindGameFrameworkServices();  // the framework's dialogs that tell the user
    ServiceLocator::Add<IRoomChannel>(channel);
    ServiceLocator::Add<IVoiceSdk>(sdk);
    ServiceLocator::Add<IVoicePermissions>(permissions);
    ServiceLocator::Add<IVibrationService>(vibration);
    ServiceLocator::Add<ISoundEffectService>(sounds);
    localization = &StandInLocalizationService::Install();
    UserRepository::Init();
    user()->SetUID(kOwnUid);
    user()->SetUsername("Mika");
    data = std::make_shared<WSClientData>();
    sender = std::make_unique<WSClientSender>(data, hv::testing::SenderCollaborators());
    receiver = std::make_unique<WSClientReceiver>(engine::FrameLoop::Current().GetPostTarget(),
        hv::testing::ReceiverCollaborators());
  }
  void TearDown() override {
    DialogFixture::TearDown();
    receiver.reset();
    sender.reset();
  }

  static std::shared_ptr<UserRepository> user() { return ServiceLocator::Get<UserRepositorySlot>()->current; }
  static VoiceChatService& voice() { return *ServiceLocator::Get<VoiceChatService>(); }

  // Start-up's part of voice (the online sign-in, the facade muted), then a world whose
  // voice record names `sdkName`.
  void EnterVoiceWorld(const std::string& sdkName, const std::string& role = "audience") {
    auto setup = ServiceLocator::Get<VanduSettingsSetupService>()->Setup();
    ASSERT_TRUE(engine::testing::RunUntil([&] { return setup.IsCompleted(); }, 300));
    setup.Result();
    auto world = std::make_shared<proto::WorldInfoResponse>();
    world->mutable_systeminfo();
    auto* record = world->mutable_voice();
    record->set_channelname("room_1");
    record->set_userid("42");
    record->set_role(role);
    record->set_sdk(sdkName);
    AreaInformationService::ApplyWorldInfoResponse(world);
    voice().InitAgora();
  }

  // A record of `kind` from `uid`, as the server relays it; runs a frame so that it is
  // dispatched.
  void Deliver(WSDataType kind, const std::string& payload, uint32_t uid, bool fromOperator = false) {
    channel->Deliver(R"({"ua":)" + std::to_string(static_cast<int32_t>(kind)) + R"(,"uid":)" +
                         std::to_string(uid) + R"(,"time":5,"data":)" + payload + "}",
                     uid, uid * 10, fromOperator);
    engine::testing::RunFrames(1);
  }

  // The texts of the VoiceState records sent in batches or still queued, oldest first.
  std::vector<std::string> SentVoiceStates() const {
    std::vector<std::string> records;
    for (const auto& frame : channel->FramesOf("bmsg")) {
      std::vector<std::string> batch;
      if (SplitRecordText(frame.data, batch) == RecordTextKind::Batch) {
        records.insert(records.end(), batch.begin(), batch.end());
      } else {
        records.push_back(frame.data);
      }
    }
    const auto& queued = data->SyncDataList().data;
    records.insert(records.end(), queued.begin(), queued.end());
    std::vector<std::string> out;
    for (const std::string& text : records) {
      auto header = ReadRecordHeader(text);
      if (header && header->ua == static_cast<int32_t>(WSDataType::VoiceState)) {
        out.push_back(WSSyncData<std::string>::ConvertTo(text));
      }
    }
    return out;
  }

  void Settle() { engine::testing::AdvanceSeconds(0.5); }

  FakeRoomChannel* channel = new FakeRoomChannel();
  VoiceSdkFake* sdk = new VoiceSdkFake();
  VoicePermissionsFake* permissions = new VoicePermissionsFake();
  VibrationServiceFake* vibration = new VibrationServiceFake();
  SoundEffectServiceFake* sounds = new SoundEffectServiceFake();
  StandInLocalizationService* localization = nullptr;
  std::shared_ptr<WSClientData> data;
  std::unique_ptr<WSClientSender> sender;
  std::unique_ptr<WSClientReceiver> receiver;
};

}  // namespace hv::testing
