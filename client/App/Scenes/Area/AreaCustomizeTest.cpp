// Dressing and emotes in the real area scene against the in-process development
// server, driven as a user drives them: the HUD's customise button opens the window,
// a skin tapped there is worn, saved and told to a second player on a plain socket,
// and closing brings the HUD back; the room's operator hides and shows the button; the
// emote palette lists the skin's and the owned emotes and plays one at a tap; an
// item's gravity word changes the world's gravity; the chest anchor follows the skin; an
// emote bought in the shop plays from the palette.
#include "App/AppShellTestSupport.h"
#include "App/Scenes/Area/AreaCustomize.h"
#include "App/Scenes/Area/AreaRoomChannel.h"
#include "App/Scenes/Area/AreaScene.h"
#include "Core/Records/Extensions/TransformExtension.h"
#include "Core/World/Gimmick/Contracts/KitCharacterActor.h"
#include "Core/World/Gimmick/Shared/PhysicsService.h"
#include "Core/UI/Emote/EmoteCellController.h"
#include "Core/Shops/Shop/ShopModel.h"
#include "Core/UI/Hud/InGameUIController.h"
#include "Core/Shops/Shop/ShopPresenter.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Room/Online/WSClientService.h"
#include "Core/Players/Character/CharacterStateController.h"
#include "Core/Players/Local/LocalPlayer.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Room/Socket/WSClientData.h"
#include "Core/UI/Customize/CustomizeDialog.h"
#include "Core/UI/Customize/SkinCell.h"
#include "Core/Services/Widgets/CustomizableCommonDialog.h"
#include "Core/Services/Widgets/EasyFadeUIView.h"
#include "Core/UI/Emote/EmoteCell.h"
#include "Core/QuarryKnights/Widgets/ShopDialog.h"
#include "Core/Shops/Shop/ShopDialogs.h"
#include "Core/Shops/Shop/ShopView.h"
#include "View/UI/DefaultDialogHandler.h"
#include "View/UI/DefaultDialogLoader.h"
#include "View/UI/DialogService.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Storage/Preferences.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RecyclingListView.h"
#include "engine/UI/UIEvents.h"
#include "engine/UI/UiTestDriver.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace hv::testing {
namespace {

using Json = nlohmann::json;
const std::string kVrm1 = "common::skin::Skin::avatar-sample_vrm1";
const std::string kLite = "common::skin::Skin::avatar-sample_lite";
const std::string kHat = "common::item::Item::item-sample_hat";

class AreaCustomizeTest : public SignedInShellFixture {
 protected:
  AreaCustomizeTest() : SignedInShellFixture("area-customize-token", 7001, "Ari") {}

  void SetUp() override {
    SignedInShellFixture::SetUp();
    unobserved_ = engine::UnobservedExceptions::Subscribe(
        [this](const std::exception_ptr& e) { failures_.push_back(engine::ExceptionMessage(e)); });
    // The setup's catalog load makes them wearable; this fixture skips it.
    for (const std::string& skin : {kVrm1, kLite}) Avatars().SetUsableAvatar(AvatarType::Skin, skin, AvatarInfo{});
    Avatars().SetUsableAvatar(AvatarType::Item, kHat, AvatarInfo{});
    Avatars().SetSkin(kLite);
  }

  static AvatarRepository& Avatars() { return *ServiceLocator::Get<AvatarRepository>(); }
  static bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    return engine::testing::RunUntilReal(done, limit);
  }
  static void Pump(std::chrono::milliseconds duration) {
    engine::testing::RunUntilReal([] { return false; }, duration);
  }
  static int64_t NowMs() { return ServiceLocator::Get<IUnixtimeService>()->UnixtimeMsecOnServer(); }

  // The plaza built, this client in its room and the local avatar on its saved skin.
  std::string EnterPlaza() {
    const std::string room = EnterArea([] {
      auto* local = Find<LocalPlayerCustomize>();
      return Built() && InRoom() && ServiceLocator::Get<WSClientService>()->IsAlive() && local &&
             local->CurrentSkin().Address == kLite && !local->IsLoadingSkin();
    });
    room_ = room;
    return room;
  }

  // A master file of the sample content, changed by `edit` for the entry `id`.
  void EditMaster(const std::string& file, const std::string& id, const std::function<void(Json&)>& edit) {
    std::ifstream in(ContentDir() / "avatar/master" / file);
    auto master = Json::parse(std::string((std::istreambuf_iterator<char>(in)), {}));
    for (auto& entry : master["avatars"]) {
      if (entry["id"] == id) edit(entry);
    }
    WriteContent("avatar/master/" + file, master.dump());
  }

  // Rin on a socket of its own account, present in the room.
  void JoinAsRin() {
    rin_ = std::make_unique<devserver::testing::TestWebSocket>(
        Server().Port(), devserver::testing::TestWebSocketOptions{.token = SignUpTestUser("Rin")});
    ASSERT_TRUE(rin_->Connected());
    rin_->Send(Json{{"action", "status"}, {"env", "dev"}, {"uid", std::to_string(kRinUid)}, {"userId", 0},
                    {"userName", "Rin"}, {"profileImageUrl", ""}, {"worldId", room_}, {"worldName", "w"}}
                   .dump());
    ASSERT_NE(rin_->Read().value_or("").find(R"("success":true)"), std::string::npos);
  }
  // Lets the scene run for `seconds` (its sends go out meanwhile), then whether a record
  // of `kind` whose text holds `needle` reached Rin. A read that times out closes Rin's
  // socket, so this is the last thing Rin does.
  bool RunThenRinRead(double seconds, WSDataType kind, const std::string& needle) {
    Pump(std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
    bool found = false;
    while (auto text = rin_->Read(std::chrono::milliseconds(500))) {
      const Json frame = Json::parse(*text, nullptr, false);
      if (!frame.is_object() || !frame.contains("data")) continue;
      std::vector<std::string> records;
      if (frame["data"].is_array()) {
        for (const auto& one : frame["data"]) {
          if (one.is_string()) records.push_back(one.get<std::string>());
        }
      } else if (frame["data"].is_string()) {
        records.push_back(frame["data"].get<std::string>());
      }
      for (const auto& record : records) {
        const Json r = Json::parse(record, nullptr, false);
        if (r.is_object() && r.value("ua", -1) == static_cast<int>(kind) && record.find(needle) != std::string::npos) {
          found = true;
        }
      }
    }
    return found;
  }

  static bool HudShown() {
    auto* fader = Hud("BasePanel")->GetComponent<EasyFadeUIView>();
    return fader && fader->IsDisplay() && fader->canvasGroup()->blocksRaycasts();
  }
  // What a tap on `object` lands on, top first: for failure messages.
  std::string HitsOn(engine::SceneObject* object) {
    std::string hits;
    for (const auto& hit : engine::UIEvents::Current().RaycastAll(ui.ScreenCenter(object))) {
      std::string path;
      for (auto* t = &hit.object->transform(); t; t = t->parent()) path = "/" + t->object().name() + path;
      hits += "\n  " + path;
    }
    return hits;
  }
  static CustomizeDialog* Dialog() {
    auto* loader = ServiceLocator::Get<DialogService>()->DialogLoaderAsDefault();
    return loader ? loader->GetLoadedDialog<CustomizeDialog>() : nullptr;
  }
  static engine::SceneObject* DialogPart(const std::string& name) {
    auto* dialog = Dialog();
    auto* found = dialog ? TransformExtension::FindDeepChild(dialog->owner()->transform(), {name}) : nullptr;
    return found ? found->owner() : nullptr;
  }
  // The shown slot of the skin grid that puts on `address`.
  static engine::SceneObject* SkinSlot(const std::string& address) {
    auto* grid = DialogPart("SkinGrid");
    if (!grid) return nullptr;
    for (auto* model : grid->GetComponentsInChildren<SkinRowCellModel>()) {
      auto* container = model->owner()->transform().Find(SkinRowCellView::kContainer);
      if (model->Address() == address && container && container->owner()->IsActiveInHierarchy()) {
        return container->owner();
      }
    }
    return nullptr;
  }
  static std::string EnableRecord(uint32_t uid, bool enable) {
    return Json{{"ua", static_cast<int>(WSDataType::Enable_Avatar_Button)}, {"uid", uid}, {"time", NowMs()},
                {"data", {{"enable", enable}}}}
        .dump();
  }
  // An operator's Enable_Avatar_Button record to the room.
  void OperatorSendsEnable(bool enable) {
    const std::string record = EnableRecord(1, enable);
    const auto sent = Http("POST", "/operator/room", Json{{"room", room_}, {"action", "msg"}, {"uid", 1}, {"data", record}}.dump(),
                           {{"Authorization", "Bearer " + Server().OperatorToken()}, {"Content-Type", "application/json"}});
    ASSERT_EQ(sent.Status(), 200u) << sent.Body();
  }

  void TearDown() override {
    engine::UnobservedExceptions::Unsubscribe(unobserved_);
    SignedInShellFixture::TearDown();
  }
  std::string Failures() const {
    std::string all;
    for (const auto& f : failures_) all += f + "\n";
    return all;
  }

  std::unique_ptr<devserver::testing::TestWebSocket> rin_;
  std::string room_;
  int unobserved_ = 0;
  std::vector<std::string> failures_;
  engine::UiTestDriver ui;
};

// The HUD's parts come from several builders (the HUD, the customise button, the
// voice controls, the first-person buttons): none may sit over another's button.
TEST_F(AreaCustomizeTest, ATapAtTheCentreOfEveryHudButtonMeetsThatButtonFirst) {
  ASSERT_FALSE(EnterPlaza().empty());
  engine::testing::RunFrames(2);
  int checked = 0;
  for (auto* button : Hud("BasePanel")->GetComponentsInChildren<engine::Button>(false)) {
    engine::SceneObject* object = button->owner();
    const auto hits = engine::UIEvents::Current().RaycastAll(ui.ScreenCenter(object));
    const bool reachable = std::any_of(hits.begin(), hits.end(), [&](const engine::RaycastResult& hit) {
      return hit.object == object || hit.object->transform().IsChildOf(&object->transform());
    });
    if (!reachable) continue;  // hidden: its group takes no taps now
    ++checked;
    engine::SceneObject* top = hits.front().object;
    EXPECT_TRUE(top == object || top->transform().IsChildOf(&object->transform()))
        << object->name() << " is covered; a tap lands on:" << HitsOn(object);
  }
  EXPECT_GE(checked, 5) << "the chat, emote, customise, voice and first-person buttons at least";
}

TEST_F(AreaCustomizeTest, TheHudButtonOpensTheWindowATappedSkinIsWornSavedAndSentAndClosingBringsTheHudBack) {
  ASSERT_FALSE(EnterPlaza().empty());
  JoinAsRin();
  Pump(std::chrono::milliseconds(300));
  ASSERT_TRUE(HudShown());

  ui.Click(Hud(area_customize::kCustomizeButton));
  ASSERT_TRUE(RunUntil([] { return Dialog() != nullptr; })) << "the button opened no window";
  engine::testing::AdvanceSeconds(0.5);  // the show motion
  EXPECT_FALSE(HudShown()) << "the HUD stays over the window";
  // The preview stands in front of the avatar (its pivot now under the avatar) and
  // looks back at its face.
  auto* previewCamera = engine::SceneManager::Instance().FindObjectByName("PreviewCamera");
  ASSERT_NE(previewCamera, nullptr);
  ASSERT_NE(previewCamera->transform().parent(), nullptr);
  const engine::Transform* avatar = previewCamera->transform().parent()->parent();
  ASSERT_NE(avatar, nullptr) << "the preview's pivot was never put under the avatar";
  EXPECT_GT(engine::Vector3::Dot(previewCamera->transform().position() - avatar->position(), avatar->forward()), 0.f)
      << "the preview stands behind the avatar";
  EXPECT_LT(engine::Vector3::Dot(previewCamera->transform().forward(), avatar->forward()), -0.9f)
      << "the preview does not face the avatar";

  ui.Click(DialogPart("SkinTabButton"));
  ASSERT_TRUE(RunUntil([] {
    engine::testing::RunFrames(1);
    return SkinSlot(kVrm1) != nullptr;
  })) << "the skin grid shows no cell of the second skin";
  ui.Click(SkinSlot(kVrm1));
  auto* local = Find<LocalPlayerCustomize>();
  ASSERT_TRUE(RunUntil([&] { return local->CurrentSkin().Address == kVrm1 && !local->IsLoadingSkin(); }))
      << "wearing " << local->CurrentSkin().Address;
  EXPECT_EQ(engine::Preferences::Default().GetString("User-Skin", ""), kVrm1);
  EXPECT_TRUE(RunThenRinRead(2, WSDataType::Customize, "avatar-sample_vrm1")) << "Rin was not told of the new skin";

  ui.Click(DialogPart("CloseButton"));
  EXPECT_TRUE(RunUntil([] {
    engine::testing::RunFrames(1);
    return HudShown();
  })) << "closing did not bring the HUD back";
  EXPECT_TRUE(RunUntil([] {
    engine::testing::RunFrames(1);
    return Dialog() == nullptr;
  })) << "the window stayed";
  // And the button opens it again, once the dialogs' dimming background has faded out
  // (until then it takes the taps).
  EXPECT_TRUE(RunUntil([] {
    auto* handler = ServiceLocator::Get<DialogService>()->DialogLoaderAsDefault()->DialogHandler();
    return handler == nullptr || handler->Background() == nullptr;
  }));
  const std::string hits = HitsOn(Hud(area_customize::kCustomizeButton));
  ui.Click(Hud(area_customize::kCustomizeButton));
  EXPECT_TRUE(RunUntil([] { return Dialog() != nullptr; })) << "the tap landed on:" << hits << "\n" << Failures();
}

TEST_F(AreaCustomizeTest, TheOperatorHidesAndShowsTheButtonAndAPlayerCannot) {
  ASSERT_FALSE(EnterPlaza().empty());
  auto* button = Hud(area_customize::kCustomizeButton);
  ASSERT_TRUE(button->IsActiveInHierarchy());

  // A player's socket writes the same record: the button stays.
  JoinAsRin();
  const std::string forged = EnableRecord(kRinUid, false);
  ASSERT_TRUE(rin_->Send(Json{{"action", "msg"}, {"room", room_}, {"hn", std::to_string(kRinUid)}, {"data", forged}}.dump()));
  Pump(std::chrono::milliseconds(1000));
  EXPECT_TRUE(button->IsActiveInHierarchy()) << "a player hid the customise button";

  OperatorSendsEnable(false);
  ASSERT_TRUE(RunUntil([&] { return !button->IsActiveSelf(); })) << "the operator's record did not hide the button";
  OperatorSendsEnable(true);
  EXPECT_TRUE(RunUntil([&] { return button->IsActiveSelf(); })) << "the hidden button stopped listening";
}

// The development server's accounts own the free "wave" from the start (the area's load
// reads it from the server); the worn skin's emotes come before it.
TEST_F(AreaCustomizeTest, TheEmotePaletteListsTheWornSkinsEmotesAndATapPlaysOneToThePeer) {
  EditMaster("skin.json", "avatar-sample_vrm1", [](Json& e) { e["emote_ids"] = {"clap", "dance"}; });
  // The emotes' clips and thumbnails, as the start-up loads them.
  auto catalog =
      engine::AssetRegistry::Instance().LoadCatalogAsync(Server().BaseUrl() + "/content/animation/catalog.json");
  ASSERT_TRUE(RunUntil([&] { return catalog.IsCompleted(); }));
  ASSERT_FALSE(EnterPlaza().empty());
  auto* list = Hud(area_customize::kEmoteList)->GetComponent<EmoteCellController>();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(RunUntil([&] { return list->isInitialized(); }));
  auto rows = [&] {
    std::vector<std::string> ids;
    for (const auto& e : list->dataList()) ids.push_back(e.id);
    return ids;
  };
  const std::vector<std::string> owned = {"wave"};
  EXPECT_TRUE(RunUntil([&] { return rows() == owned; })) << "a new account's palette: " << rows().size() << " rows";

  // The skin's emotes come to the front with the skin, and go with it.
  auto* local = Find<LocalPlayerCustomize>();
  auto wearing = local->RequestUpdateSkin(kVrm1, nullptr);
  ASSERT_TRUE(RunUntil([&] {
    return wearing.IsCompleted() && rows() == std::vector<std::string>{"clap", "dance", "wave"};
  })) << rows().size() << " rows";

  // The palette opens and a tap on the first row plays it; Rin sees the emote.
  JoinAsRin();
  ASSERT_TRUE(RunUntil([] { return Find<KitCharacterActor>()->IsGrounded(); }));
  ui.Click(Hud("BasePanel/Emote/EmoteButton"));
  engine::testing::AdvanceSeconds(0.5);
  engine::SceneObject* first = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    engine::testing::RunFrames(1);
    auto cells = Hud(area_customize::kEmoteList)->GetComponent<engine::RecyclingListView>()->VisibleCells();
    first = cells.count(0) ? cells[0]->owner() : nullptr;
    return first && first->GetComponent<EmoteRowCellModel>()->EmoteId() == "clap";
  })) << "the palette shows no row of the skin's emote";
  // The palette grew to show every row, each with its emote's thumbnail.
  auto* rowsShown = Hud(area_customize::kEmoteList)->GetComponent<engine::RecyclingListView>();
  EXPECT_EQ(rowsShown->VisibleCells().size(), 3u);
  auto* firstView = first->GetComponent<EmoteRowCellView>();
  EXPECT_TRUE(RunUntil([&] {
    engine::Image* picture = firstView->thumbnail();
    return picture && picture->sprite() && picture->enabled();
  })) << "the row shows no thumbnail";
  engine::SceneObject* firstRow = first->transform().Find(EmoteRowCellView::kContainer)->owner();
  const std::string hits = HitsOn(firstRow);
  ui.Click(firstRow);
  EXPECT_TRUE(RunUntil([] { return UserRepository::GetInstance()->CurrentEmoteId() == "clap"; }))
      << "the tap played nothing; it landed on:" << hits;
  EXPECT_TRUE(RunThenRinRead(2, WSDataType::Animation, "clap")) << "Rin was not told of the emote";

  auto back = local->RequestUpdateSkin(kLite, nullptr);
  EXPECT_TRUE(RunUntil([&] { return back.IsCompleted() && rows() == owned; })) << rows().size() << " rows stayed";
}

TEST_F(AreaCustomizeTest, AWornItemsGravityWordSetsTheItemGravityAndTheChestAnchorFollowsTheSkin) {
  EditMaster("item.json", "item-sample_hat", [](Json& e) { e["gimmicks"] = {"sparkle", "gravity:3.5"}; });
  ASSERT_FALSE(EnterPlaza().empty());
  auto* physics = ServiceLocator::Get<PhysicsService>();
  EXPECT_FLOAT_EQ(physics->Gravity().Value(), PhysicsService::kDefaultGravity);

  auto* local = Find<LocalPlayerCustomize>();
  auto hat = std::make_shared<ItemEquipData>();
  hat->address = kHat;
  hat->equipSettings.push_back(ItemEquipData::EquipSetting{.bone = engine::HumanoidBone::Head});
  auto equipping = local->RequestEquipItem(hat, 0);
  ASSERT_TRUE(RunUntil([&] { return equipping.IsCompleted(); }));
  EXPECT_TRUE(RunUntil([&] { return std::abs(physics->Gravity().Value() - 3.5f) < 1e-4f; }))
      << "gravity " << physics->Gravity().Value();
  // An operator's gravity still wins over the item's.
  physics->SetGravity(5.f, PhysicsService::PriorityType::Admin);
  EXPECT_FLOAT_EQ(physics->Gravity().Value(), 5.f);
  physics->ResetGravity(PhysicsService::PriorityType::Admin);
  EXPECT_FLOAT_EQ(physics->Gravity().Value(), 3.5f);

  auto removing = local->RequestRemoveItem(kHat, false);
  ASSERT_TRUE(RunUntil([&] { return removing.IsCompleted(); }));
  EXPECT_TRUE(RunUntil([&] { return std::abs(physics->Gravity().Value() - PhysicsService::kDefaultGravity) < 1e-4f; }))
      << "the item's gravity stayed after it was taken off";

  // The anchor under the player sits at the worn skin's chest, at least 0.31 up.
  auto* player = &Find<LocalPlayer>()->object();
  auto* anchor = player->transform().Find(area_customize::kSkinHeightAnchor);
  ASSERT_NE(anchor, nullptr);
  auto chestHeight = [&] {
    auto* chest = local->Animator() ? local->Animator()->GetBoneTransform(engine::HumanoidBone::Chest) : nullptr;
    return chest ? chest->position().y - player->transform().position().y : -1.f;
  };
  auto wearing = local->RequestUpdateSkin(kVrm1, nullptr);
  ASSERT_TRUE(RunUntil([&] { return wearing.IsCompleted(); }));
  ASSERT_GT(chestHeight(), 0.f) << "the sample skin has no chest bone";
  EXPECT_TRUE(RunUntil([&] {
    const engine::Vector3 at = anchor->localPosition();
    return std::abs(at.y - std::max(chestHeight(), 0.31f)) < 1e-3f && std::abs(at.x) < 1e-4f && std::abs(at.z) < 1e-4f;
  })) << "anchor at " << anchor->localPosition().y << ", chest at " << chestHeight();
}

// The whole way of a bought emote: the HUD's shop button, the emote tab, the purchase
// against the server, and the palette's new row, whose tap plays the emote on the local
// character and tells the room.
TEST_F(AreaCustomizeTest, AnEmoteBoughtInTheShopFromTheHudPlaysFromThePaletteAndRinSeesIt) {
  ASSERT_FALSE(EnterPlaza().empty());
  auto* list = Hud(area_customize::kEmoteList)->GetComponent<EmoteCellController>();
  ASSERT_TRUE(RunUntil([&] { return list->isInitialized(); }));
  auto listed = [&] {
    const auto usable = list->GetUsableEmoteList();
    return std::find(usable.begin(), usable.end(), "bow") != usable.end();
  };
  ASSERT_FALSE(listed()) << "not bought yet";

  ui.Click(Hud("BasePanel/ShopMenu/ShopButton"));
  auto* shopDialog = OpenDialog<ShopDialog>();  // still: taps land where they aim
  ShopView* shop = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    shop = Find<ShopView>();
    return shop != nullptr && shop->object().IsActiveInHierarchy() && !shop->ShownStyle().empty();
  })) << "no shop";
  auto* scope = shop->object().GetComponent<ShopLifetimeScope>();
  auto* presenter = scope->Resolve<ShopPresenter>();
  auto* model = scope->Resolve<ShopModel>();
  auto idle = [&] {
    return RunUntil([&] {
      engine::testing::RunFrames(1);
      return presenter->IsTabSelectable() && presenter->IsCellSelectable();
    });
  };
  ASSERT_TRUE(idle());
  ui.Click(ui.FindByName("Tab_emote"));
  ASSERT_TRUE(RunUntil([&] { return model->SelectedItemData && model->SelectedItemData->id == "bow"; }))
      << "the tab's first emote is not tried on";
  ASSERT_TRUE(idle());
  ui.Click(&shop->GetParts().purchaseButton->object());
  OpenDialog<ShopConfirmDialog>();
  ui.Click(ui.FindByName("ConfirmPurchaseButton"));
  ASSERT_TRUE(RunUntil(listed)) << "the bought emote never reached the palette";
  auto* done = OpenDialog<CustomizableCommonDialog>();
  ui.Click(&done->object().transform().Find("Body/OkButton")->object());
  ASSERT_TRUE(DialogGone<CustomizableCommonDialog>());
  const Json detail = Json::parse(PostApi(Json{{"command", "WalletBalanceGetRequest"},
                                               {"data", {{"basic", {{"atoken", "area-customize-token"}}}}}}
                                              .dump())
                                      .Body());
  EXPECT_EQ(detail["wallet"]["gem"], 70) << "the server took the emote's 30 gems";

  // The shop closed, the palette opened: the new row's tap plays it.
  ASSERT_TRUE(idle());
  engine::SceneObject* close = &shopDialog->object().transform().Find("Body/CloseButton")->object();
  // The notice's touch guard goes with its closing motion.
  RunUntil([&] {
    engine::testing::RunFrames(1);
    const auto hits = engine::UIEvents::Current().RaycastAll(ui.ScreenCenter(close));
    return !hits.empty() && hits.front().object == close;
  }, std::chrono::seconds(10));
  const std::string closeHits = HitsOn(close);
  ui.Click(close);
  ASSERT_TRUE(DialogGone<ShopDialog>()) << "the shop stayed; the tap landed on:" << closeHits;
  ASSERT_TRUE(RunUntil([] {
    auto* handler = ServiceLocator::Get<DialogService>()->DialogLoaderAsDefault()->DialogHandler();
    return HudShown() && (handler == nullptr || handler->Background() == nullptr);
  })) << "the HUD never came back";
  JoinAsRin();
  ASSERT_TRUE(RunUntil([] { return Find<KitCharacterActor>()->IsGrounded(); }));
  ui.Click(Hud("BasePanel/Emote/EmoteButton"));
  engine::testing::AdvanceSeconds(0.5);
  engine::SceneObject* row = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    engine::testing::RunFrames(1);
    for (const auto& [index, cell] : Hud(area_customize::kEmoteList)->GetComponent<engine::RecyclingListView>()->VisibleCells()) {
      if (cell->owner()->GetComponent<EmoteRowCellModel>()->EmoteId() == "bow") row = cell->owner();
    }
    return row != nullptr;
  })) << "the palette shows no row of the bought emote";
  engine::SceneObject* container = row->transform().Find(EmoteRowCellView::kContainer)->owner();
  const std::string hits = HitsOn(container);
  ui.Click(container);
  auto* states = Find<LocalPlayer>()->object().GetComponentInChildren<CharacterStateController>();
  ASSERT_NE(states, nullptr);
  EXPECT_TRUE(RunUntil([&] {
    return UserRepository::GetInstance()->CurrentEmoteId() == "bow" && states->CurrentState() != nullptr &&
           states->CurrentState()->GetStateType() == StateType::Emote;
  })) << "the local character does not play the emote; the tap landed on:" << hits;
  EXPECT_TRUE(RunThenRinRead(2, WSDataType::Animation, "bow")) << "Rin was not told of the emote";
}

}  // namespace
}  // namespace hv::testing
