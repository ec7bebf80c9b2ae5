// The emote list of the in-world interface: the owned emotes, the worn skin's emotes
// at the front after each skin change, a tap plays the row's emote, and hovering the
// list blocks camera zoom.
#include "Core/Records/Server/DomainService.h"
#include "Core/UI/Emote/EmoteCellController.h"
#include "Core/UI/Emote/EmoteRowCellPresenter.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Avatar/AvatarTestSupport.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/UI/Emote/EmoteCell.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/ListTemplates.h"

#include "engine/Input/Input.h"
#include "engine/UI/ScrollView.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace hv::testing {
namespace {

using namespace dialog_templates;

// In these tests kVrm0 brings no emotes of its own, while SetUp gives kVrm1 two, so wearing them
// in turn adds and removes rows.
const std::string kVrm0 = "common::skin::Skin::avatar-sample_vrm0";
const std::string kVrm1 = "common::skin::Skin::avatar-sample_vrm1";

// Builds a real emote list over test content: one row template, a local player's EmoteController
// that records what it plays, and a user who owns "wave" and "bow". SetUp returns only once the
// list has initialised, so each test starts from those two rows.
class EmoteListTest : public AvatarContentFixture {
 protected:
  void SetUp() override {
    AvatarContentFixture::SetUp();
    // Domain() gives read access only, so the cast reaches the editable side. The storage has to
    // point at the test server before the list downloads anything, and a domain that is not an
    // IEditorDomain throws std::bad_cast here.
    auto& domain = const_cast<IReaderDomain&>(ServiceLocator::Get<DomainService>()->Domain());
    dynamic_cast<IEditorDomain&>(domain).SetResourceStorage(Server().BaseUrl() + "/content");
    std::filesystem::copy(generated_->path() / "animation", ContentDir() / "animation",
                          std::filesystem::copy_options::recursive);
    // The second sample skin comes with two emotes, one of them owned.
    std::ifstream in(ContentDir() / "avatar/master/skin.json");
    auto skins = nlohmann::json::parse(std::string((std::istreambuf_iterator<char>(in)), {}));
    for (auto& entry : skins["avatars"]) {
      // A braced list of plain strings becomes a JSON array; a list of string pairs would become
      // an object instead.
      if (entry["id"] == "avatar-sample_vrm1") entry["emote_ids"] = {"wave", "clap"};
    }
    WriteContent("avatar/master/skin.json", skins.dump());
    UserRepository::Init();
    Repo().Init();
    for (const std::string& skin : {kVrm0, kVrm1}) Repo().SetUsableAvatar(AvatarType::Skin, skin, {});
    // Has to come before the list starts, because the owned emotes are read once then. Their order
    // here is the order of the rows.
    OwnEmotes({{"wave", "Wave"}, {"bow", "Bow"}});

    ui_ = BuildUIRoot();
    auto* canvas = ui_->transform().Find("Canvas")->owner();
    auto* list = MakeRect("EmoteList", canvas);
    Rect(list).SetSizeDelta({600, 800});
    list->AddComponent<engine::Image>();
    list_ = MakeVerticalList(list);

    // The template matches the controller: 60 high like its GetCellViewSize. The child names come
    // from EmoteRowCellView's constants, and the tap test finds the button by the same name.
    auto* row = MakeRect("EmoteRow", canvas);
    Rect(row).SetSizeDelta({600, 60});
    auto* container = MakeRect(EmoteRowCellView::kContainer, row);
    Stretch(container);
    container->AddComponent<engine::Image>();
    container->AddComponent<engine::Button>();
    auto* label = MakeRect(EmoteRowCellView::kDescription, container)->AddComponent<engine::Label>();
    // Keeps the text from taking the pointer in place of the button's container beneath it.
    label->SetRaycastTarget(false);
    label->SetText("-");
    row->AddComponent<EmoteCell>();
    row->AddComponent<EmoteRowCellModel>();
    row->AddComponent<EmoteRowCellView>();
    row->AddComponent<EmoteRowCellPresenter>();

    // Stands outside ui_, as the player is no part of the interface, so TearDown has to destroy it
    // separately.
    emotes_ = engine::SceneObject::Create("LocalPlayer")->AddComponent<EmoteController>();
    emotes_->Construct(ServiceLocator::Get<UserRepositorySlot>(), DeferredAppService<EmoteResourceService>{});
    emotes_->OnEmoteAsObservable()
        .Subscribe([this](const EmoteEvent& e) { played_.push_back(e.EmoteId); })
        .AddTo(emotes_);
    controller_ = list->AddComponent<EmoteCellController>();
    controller_->SetScroller(list_, row);
    controller_->Construct(ServiceLocator::Get<AvatarRepository>(), ServiceLocator::Get<LocalizationService>(),
                           ServiceLocator::Get<AvatarMasterDataService>(), ServiceLocator::Get<EmoteResourceService>(),
                           ServiceLocator::Get<LanguageService>(), emotes_,
                           ServiceLocator::Get<ILocalizationService>(), ServiceLocator::Get<InputSettingsRepository>());
    // Initialisation spans several frames and real downloads, so frames are pumped until the
    // controller reports it is done.
    EXPECT_TRUE(engine::testing::RunUntilReal([&] {
      engine::testing::RunFrames(1);
      return controller_->isInitialized();
    }));
  }
  void TearDown() override {
    // The interface goes first, while the emote controller its rows refer to still exists; the
    // base fixture goes last.
    engine::DestroyNow(ui_);
    engine::DestroyNow(&emotes_->object());
    engine::testing::RunFrames(2);
    AvatarContentFixture::TearDown();
  }
  AvatarRepository& Repo() { return *ServiceLocator::Get<AvatarRepository>(); }
  // Feeds the owned emotes in as a successful user response, so they take the path of a server
  // answer rather than being set on the list.
  void OwnEmotes(const std::vector<std::pair<std::string, std::string>>& owned) {
    auto response = std::make_shared<proto::UserGetResponse>();
    response->set_success(true);
    // Called for its side effect: it marks the empty sub-message as present in the response.
    response->mutable_systeminfo();
    for (const auto& [id, name] : owned) {
      auto* item = response->mutable_userdetail()->mutable_emotes()->add_items();
      item->set_emoteid(id);
      item->set_emotename(name);
    }
    AreaInformationService::ApplyUserGetResponse(response);
  }
  // Gives each row as "id:name", so a row without a name reads "wave:".
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (const auto& e : controller_->dataList()) rows.push_back(e.id + ":" + e.name);
    return rows;
  }
  // Waits for the rows to differ from those read after the call, so it suits only a skin that
  // changes the list; with equal rows the wait would fail.
  void WearAndSettle(const std::string& skin) {
    Repo().SetSkin(skin);
    const auto before = Rows();
    EXPECT_TRUE(engine::testing::RunUntilReal([&] {
      engine::testing::RunFrames(1);
      return Rows() != before;
    }));
    // Gives the list's views time to follow the new data.
    engine::testing::RunFrames(2);
  }
  // Only rows on screen have a view; any other index gives null. The count check also keeps
  // operator[] from inserting an empty cell.
  engine::SceneObject* RowView(int index) {
    auto cells = list_->VisibleCells();
    return cells.count(index) ? cells[index]->owner() : nullptr;
  }

  engine::SceneObject* ui_ = nullptr;
  engine::RecyclingListView* list_ = nullptr;
  // The zoom test destroys this one itself, so TearDown does not touch it.
  EmoteCellController* controller_ = nullptr;
  EmoteController* emotes_ = nullptr;
  std::vector<std::string> played_;
  engine::UiTestDriver driver_;
};

TEST_F(EmoteListTest, TheWornSkinsEmotesComeFirstAndGoWithTheSkin) {
  EXPECT_EQ(Rows(), (std::vector<std::string>{"wave:Wave", "bow:Bow"}));

  WearAndSettle(kVrm1);
  // Owned and with the skin: shown twice; the skin's rows have no name.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"wave:", "clap:", "wave:Wave", "bow:Bow"}));
  // A recycled row of the skin's does not keep another emote's name: it shows the
  // emote's own display name.
  ASSERT_NE(RowView(1), nullptr);
  auto label = [&](int row) { return RowView(row)->GetComponent<EmoteRowCellView>()->description()->text(); };
  // Row 1 showed "bow" before the skin change and "clap" has no name in the list, so "Clap" can
  // only arrive once the row has asked the resources.
  EXPECT_TRUE(engine::testing::RunUntilReal([&] {
    engine::testing::RunFrames(1);
    return label(1) == "Clap";
  }));
  EXPECT_EQ(label(2), "Wave");

  WearAndSettle(kVrm0);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"wave:Wave", "bow:Bow"}));

  // Shops add bought emotes at the end.
  controller_->AddEmoteData("clap", std::nullopt);
  controller_->ForceReload();
  EXPECT_EQ(controller_->GetUsableEmoteList(), (std::vector<std::string>{"wave", "bow", "clap"}));
}

TEST_F(EmoteListTest, ATapPlaysTheRowsEmote) {
  engine::testing::RunFrames(2);
  ASSERT_NE(RowView(1), nullptr);
  // The rows are wave (0) and bow (1), so one click on row 1 must record exactly one "bow".
  driver_.Click(RowView(1)->transform().Find(EmoteRowCellView::kContainer)->owner());
  EXPECT_EQ(played_, std::vector<std::string>{"bow"});
}

TEST_F(EmoteListTest, HoveringTheListBlocksCameraZoomUntilThePointerLeaves) {
  auto* input = ServiceLocator::Get<InputSettingsRepository>();
  auto& state = engine::Input::State();
  state.SetMousePosition(driver_.ScreenCenter(&list_->object()));
  engine::testing::RunFrames(2);
  EXPECT_FALSE(input->IsCameraZoomable());
  EXPECT_TRUE(controller_->HoldsCameraZoomBlock());
  state.SetMousePosition({2, 2});
  engine::testing::RunFrames(2);
  EXPECT_TRUE(input->IsCameraZoomable());

  // Another block outlives this list: its end releases only its own.
  state.SetMousePosition(driver_.ScreenCenter(&list_->object()));
  engine::testing::RunFrames(2);
  // Blocks add up: the hovering list holds one and this makes two. Leaving the list drops its own,
  // and the one left still stops the zoom.
  input->AddCameraZoomableFilterCount();
  state.SetMousePosition({2, 2});
  engine::testing::RunFrames(2);
  EXPECT_FALSE(input->IsCameraZoomable());
  // The list no longer hovers, so its end has nothing to release. A second release would use up
  // the other block and let the camera zoom too early. Destroy takes effect in the frame that
  // follows.
  engine::Destroy(controller_);
  engine::testing::RunFrames(1);
  EXPECT_FALSE(input->IsCameraZoomable());
  input->SubCameraZoomableFilterCount();
  EXPECT_TRUE(input->IsCameraZoomable());
}

}  // namespace
}  // namespace hv::testing
