#include "RemoteConfig/RemoteConfigDebugMenu.h"

#include "Base/ServiceLocatorTestScope.h"

#include "Base/DebugMenu/DebugMenuService.h"
#include "Base/DebugMenu/UIDebugInputFieldBox.h"
#include "Base/DebugMenu/UIDebugMessageBox.h"
#include "RemoteConfig/AnalyticsRemoteConfigService.h"
#include "RemoteConfig/PrimaryRemoteConfigService.h"
#include "RemoteConfig/RemoteConfigService.h"
#include "RemoteConfig/RemoteConfigTestSupport.h"

#include "engine/Reactive/Broker.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Screen.h"
#include "engine/UI/UiTestDriver.h"

namespace hv::testing {
namespace {

class RemoteConfigDebugMenuTest : public RemoteConfigFixture {
 protected:
  void SetUp() override {
    RemoteConfigFixture::SetUp();
    engine::Screen::SetSize(1080, 1920);
  }
  void TearDown() override {
    RemoteConfigFixture::TearDown();
  }
  DebugMenuService& Menu() { return *ServiceLocator::Get<DebugMenuService>(); }
  RemoteConfigService& Config() { return *ServiceLocator::Get<RemoteConfigService>(); }
  std::vector<std::string> PageNames() {
    std::vector<std::string> ours;
    for (const auto& name : Menu().GetDebugMenuNames()) {
      if (name.rfind("[Package]", 0) == 0) ours.push_back(name);
    }
    return ours;
  }
  // Runs the entry of that label on that page.
  void Tap(const std::string& page, const std::string& label) {
    const auto names = Menu().GetDebugMenuNames();
    const auto at = std::find(names.begin(), names.end(), page);
    ASSERT_NE(at, names.end()) << page;
    for (const auto& item : Menu().GetDebugMenuItems(static_cast<int>(at - names.begin()))) {
      auto* entry = dynamic_cast<DebugMenu::Item*>(item.get());
      if (entry && entry->Name == label) {
        EXPECT_FALSE(entry->isAutoClosedOnCompleted);
        entry->Action(*entry);
        engine::testing::RunFrames(8);
        return;
      }
    }
    FAIL() << label << " is not on " << page;
  }
  static engine::SceneObject* FindIn(engine::SceneObject* o, std::string_view name) {
    if (!o->IsActiveInHierarchy() || o->IsDestroying()) return nullptr;
    if (o->name() == name) return o;
    for (auto& c : o->children()) {
      if (auto* hit = FindIn(c.get(), name)) return hit;
    }
    return nullptr;
  }
  // The text of the message box on screen, closing it.
  std::string ShownMessage() {
    auto* box = FindIn(&Menu().object(), "MessageBox");
    if (!box) return "<no message>";
    std::string text = box->GetComponent<UIDebugMessageBox>()->MessageText->Text->text();
    engine::Broker::Publish(PopupCloseMessage{});
    engine::testing::RunFrames(10);
    return text;
  }

  engine::UiTestDriver ui;
  hv::testing::ServiceLocatorTestScope services_;
};

TEST_F(RemoteConfigDebugMenuTest, ADevelopmentBuildAddsThreePagesWithEveryKey) {
  Config();
  EXPECT_EQ(PageNames(), (std::vector<std::string>{"[Package] Analytics RemoteConfig", "[Package] Local Config",
                                                   "[Package] Remote Config"}));
  const auto names = Menu().GetDebugMenuNames();
  const auto remoteIndex = std::find(names.begin(), names.end(), "[Package] Remote Config") - names.begin();
  const auto items = Menu().GetDebugMenuItems(static_cast<int>(remoteIndex));
  ASSERT_EQ(items.size(), 25u);
  EXPECT_EQ(dynamic_cast<DebugMenu::Item*>(items[0].get())->Name, "Show Configs");
  EXPECT_EQ(dynamic_cast<DebugMenu::Item*>(items[1].get())->Name, "Show MinVersionIOS");
  Config().Initialize();
  ServiceLocator::Get<RemoteConfigService>()->Repository().Initialize();
  EXPECT_EQ(PageNames().size(), 3u) << "initialising again adds nothing";
}

TEST_F(RemoteConfigDebugMenuTest, AReleaseBuildAddsNoPages) {
  engine::Debug::SetDebugBuild(false);
  Config();
  EXPECT_TRUE(PageNames().empty());
}

TEST_F(RemoteConfigDebugMenuTest, LocalPagesShowWriteAndClearOverrides) {
  Config();
  Tap("[Package] Local Config", "Show Local Configs");
  EXPECT_EQ(ShownMessage(), "<b>Local Entries (Preferences)</b>\n\nNo Local Entries");

  Tap("[Package] Local Config", "Write AdInterval");
  auto* field = FindIn(&Menu().object(), "InputField")->GetComponent<UIDebugInputField>();
  field->InputField->SetText("45");
  ui.Click(&FindIn(&Menu().object(), "InputFieldBox")->GetComponent<UIDebugInputFieldBox>()->SubmitButton->object());
  engine::testing::RunFrames(10);
  EXPECT_EQ(Config().GetInt("AdInterval"), 45);

  Tap("[Package] Local Config", "Show Local Configs");
  EXPECT_EQ(ShownMessage(), "<b>Local Entries (Preferences)</b>\n\nkey: AdInterval value: 45");
  EXPECT_NE(RemoteConfigDebugMenu::CreateConfigs(Config().Repository())
                .find("<b>AdInterval</b>\n<color=gray>(Analytics, useRemote)</color>\n30 -> <color=green>45</color>\n\n\n"),
            std::string::npos);

  Tap("[Package] Local Config", "Clear Local Configs");
  EXPECT_TRUE(Config().Repository().LocalEntryKeys().empty());
  EXPECT_EQ(RemoteConfigDebugMenu::CreateConfigs(Config().Repository()).find("green"), std::string::npos);
}

TEST_F(RemoteConfigDebugMenuTest, ShowConfigsMarksRemoteChangesRedAndLeavesDefaultsPlain) {
  primary->SetServerValue("MinVersionAnd", "120");
  Config();
  ASSERT_TRUE(ServiceLocator::Get<PrimaryRemoteConfigService>()->FetchAsync().Result());
  Tap("[Package] Remote Config", "Show Configs");
  const std::string text = ShownMessage();
  EXPECT_EQ(text.rfind("<b>MinVersionIOS</b>\n<color=gray>(Primary, useRemote)</color>\n0 -> 0\n\n\n", 0), 0u);
  EXPECT_NE(text.find("<b>MinVersionAnd</b>\n<color=gray>(Primary, useRemote)</color>\n0 -> <color=red>120</color>"),
            std::string::npos);
  EXPECT_NE(text.find("<b>TestString</b>\n<color=gray>(Local, useLocal)</color>\nLocal Value -> Local Value"),
            std::string::npos);

  Tap("[Package] Remote Config", "Show MinVersionAnd");
  EXPECT_EQ(ShownMessage(), "120");
}

TEST_F(RemoteConfigDebugMenuTest, TheABTestPageShowsTheAnalyticsTestId) {
  analytics->abTestId = "exp";
  analytics->variantId = "B";
  ServiceLocator::Get<AnalyticsRemoteConfigService>();
  Tap("[Package] Analytics RemoteConfig", "Show GA ABTestID");
  EXPECT_EQ(ShownMessage(), "exp_B");
}

}  // namespace
}  // namespace hv::testing
