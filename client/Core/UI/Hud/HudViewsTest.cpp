/*
 * Builds the HUD's views and presenters on a bare canvas, drives them with simulated taps and
 * service changes, and checks labels, active flags, camera rectangles and settings. The fixture
 * registers fake sound and vibration services before a test creates its views, and shares one
 * canvas among the widgets. Most set-up is done before the first RunFrames call, because that is
 * when the components start and pick up their parts. Later changes to the user or the offered
 * action are often checked with no frame in between, so those updates have to arrive within the
 * call itself.
 */
#include "Core/UI/Hud/ActionButtonPresenter.h"
#include "Core/UI/Hud/AreaAddressPresenter.h"
#include "Core/UI/Hud/AreaInfoPresenter.h"
#include "Core/UI/Hud/ActionButtonView.h"
#include "Core/UI/Hud/AppVersionView.h"
#include "Core/UI/Hud/AreaInfoButton.h"
#include "Core/UI/Hud/HomeMenuButtons.h"
#include "Core/UI/Hud/InGameHomeUI.h"
#include "Core/UI/Hud/MenuView.h"

#include "AV/ISoundEffectService.h"
#include "AV/IVibrationService.h"
#include "AV/SoundEffectServiceFake.h"
#include "AV/VibrationServiceFake.h"
#include "Base/ServiceLocatorTestScope.h"
#include "Base/TemplateLifetimeScope.h"
#include "Base/Settings/SettingsService.h"
#include "Core/World/Gimmick/Shared/ActionGimmickManager.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Localize/StandInLocalizationService.h"

#include "engine/Core/Testing.h"
#include "engine/Reactive/Broker.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Screen.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace hv {
namespace {

class HudViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServiceLocator::Add<ISoundEffectService>(sounds);
    ServiceLocator::Add<IVibrationService>(new VibrationServiceFake());
    canvas = engine::SceneObject::Create<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasRaycaster>();
  }

  // A tappable button at `at` on the canvas.
  engine::Button* MakeButton(const char* name, engine::Vector2 at, engine::SceneObject* parent = nullptr) {
    // Without a parent the button goes directly under the canvas, which gives it the path
    // \"Canvas/<name>\" that the taps use.
    auto* o = engine::SceneObject::Create<engine::RectTransform>(name, parent ? parent : canvas);
    engine::RectTransform::Of(o)->SetSizeDelta({120, 80});
    engine::RectTransform::Of(o)->SetAnchoredPosition(at);
    auto* image = o->AddComponent<engine::Image>();
    auto* button = o->AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    return button;
  }
  EasyFadeUIView* MakeFade(const char* name) {
    auto* o = engine::SceneObject::Create<engine::RectTransform>(name, canvas);
    o->AddComponent<engine::CanvasGroup>();
    return o->AddComponent<EasyFadeUIView>();
  }
  // Enters a world as the server's answer would: the world information is applied first, then the
  // user's address is changed, so whatever reacts to the address finds the new world's name in
  // place. UserRepository::Init has to run earlier, as the slot's current user is used unchecked.
  // The name is a localization key, not the text shown.
  static void EnterWorld(const std::string& worldId, const std::string& nameKey) {
    proto::WorldInfoResponse world;
    // Asking for the mutable field creates it, so the response carries system information even
    // though it is empty.
    world.mutable_systeminfo();
    world.mutable_info()->set_worldid(worldId);
    world.mutable_info()->set_worldname(nameKey);
    AreaInformationService::ApplyWorldInfoResponse(std::make_shared<const proto::WorldInfoResponse>(world));
    ServiceLocator::Get<UserRepositorySlot>()->current->SetCurrentAddress(std::make_shared<const Address>(worldId, ""));
  }

  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  SoundEffectServiceFake* sounds = new SoundEffectServiceFake();
  engine::UiTestDriver ui;
  engine::SceneObject* canvas = nullptr;
};

TEST_F(HudViewsTest, TheHomePanelOpensAndClosesFromItsTabsAndStepsAsideForDialogs) {
  engine::Screen::SetSize(2000, 1000);
  auto* panel = engine::SceneObject::Create<engine::RectTransform>("HomePanel", canvas);
  // The expected split follows from these sizes: the panel takes 400 of the screen's 2000 units,
  // or 0.2, which leaves 1 - 0.2 = 0.8 for the world.
  engine::RectTransform::Of(panel)->SetSizeDelta({400, 1000});
  auto* buttons = panel->AddComponent<HomeMenuButtons>();
  std::vector<engine::Image*> lights;
  const HomeMenuButtons::TabType types[] = {HomeMenuButtons::TabType::Home, HomeMenuButtons::TabType::AI,
                                            HomeMenuButtons::TabType::Craft};
  const char* names[] = {"HomeTab", "AITab", "CraftTab"};
  for (int i = 0; i < 3; ++i) {
    // The tabs stand at x = -700, -400 and -100. At 120 wide they do not overlap, so a tap reaches
    // exactly one of them.
    auto* tab = MakeButton(names[i], {-700.f + 300.f * static_cast<float>(i), 400}, panel);
    auto* light = engine::SceneObject::Create<engine::RectTransform>("Light", &tab->object())->AddComponent<engine::Image>();
    // The highlight lies over its tab, so it is taken out of hit testing and cannot catch the tap
    // meant for the button.
    light->SetRaycastTarget(false);
    lights.push_back(light);
    // Tabs have to be added before the first frame, because HomeMenuButtons attaches its listeners
    // once, in OnStart, to the tabs it holds then.
    buttons->AddTab(types[i], tab, lights.back());
  }
  auto* cameras = engine::SceneObject::Create("Cameras");
  auto* homeCamera = engine::SceneObject::Create("HomeCamera", cameras)->AddComponent<engine::Camera>();
  auto* mainCamera = engine::SceneObject::Create("MainCamera", cameras)->AddComponent<engine::Camera>();
  auto* hudCamera = engine::SceneObject::Create("HudCamera", cameras)->AddComponent<engine::Camera>();
  auto* dialogs = canvas->AddComponent<CountableDialogHandler>();
  auto* home = panel->AddComponent<InGameHomeUI>();
  home->SetCameras(homeCamera, mainCamera, hudCamera);
  home->SetPanel(engine::RectTransform::Of(panel), dialogs, buttons);
  std::vector<HomeMenuButtons::TabType> toldContent;
  engine::Broker::Receive<ChangeTabMessage>()
      .Subscribe([&](const ChangeTabMessage& m) { toldContent.push_back(m.tabType); })
      .AddTo(home);
  // Starting at x = 1 places the home camera just past the right edge, the closed position.
  homeCamera->SetRect({1.f, 0.f, 1.f, 1.f});
  engine::testing::RunFrames(1);
  EXPECT_FLOAT_EQ(home->GetRatio(), 0.8f);

  ui.Click("Canvas/HomePanel/CraftTab");
  EXPECT_TRUE(home->IsVisible()) << "visible from the tap on, while it slides";
  EXPECT_EQ(toldContent, (std::vector<HomeMenuButtons::TabType>{HomeMenuButtons::TabType::Craft}));
  EXPECT_TRUE(lights[2]->enabled());
  EXPECT_FALSE(lights[0]->enabled());
  // Long enough for the slide to end; the next test shows that it is still under way after 0.25 s.
  engine::testing::AdvanceSeconds(0.6);
  EXPECT_FLOAT_EQ(mainCamera->rect().width, 0.8f) << "the world draws the left 80 %";
  EXPECT_FLOAT_EQ(hudCamera->rect().width, 0.8f);
  // The home camera begins exactly where the world's picture ends, so the two neither overlap nor
  // leave a gap.
  EXPECT_FLOAT_EQ(homeCamera->rect().x, 0.8f);

  // No time is advanced between the dialog calls and the checks, so a split that slid instead of
  // jumping would fail here.
  dialogs->SetupDialog(nullptr);  // a dialog opens: the split goes at once
  EXPECT_FLOAT_EQ(mainCamera->rect().width, 1.f);
  EXPECT_FALSE(home->IsVisible());
  dialogs->DestroyDialog(nullptr);  // and comes back at once when it closes
  EXPECT_FLOAT_EQ(mainCamera->rect().width, 0.8f);

  // The dialog hid the panel but left Craft selected, so Select sees the same tab again and turns
  // it into None. Had the dialog cleared the selection, this tap would choose Craft anew.
  ui.Click("Canvas/HomePanel/CraftTab");  // the same tab again closes the panel
  EXPECT_FALSE(home->IsVisible());
  EXPECT_EQ(buttons->CurrentTabType(), HomeMenuButtons::TabType::None);
  EXPECT_FALSE(lights[2]->enabled());
  engine::testing::AdvanceSeconds(0.6);
  EXPECT_FLOAT_EQ(mainCamera->rect().width, 1.f);
  // The single entry is still the Craft message from the first tap, so hiding and restoring the
  // panel around the dialog sent none either.
  EXPECT_EQ(toldContent.size(), 1u) << "closing tells the content nothing";

  dialogs->SetupDialog(nullptr);  // hidden: a dialog changes nothing
  dialogs->DestroyDialog(nullptr);
  EXPECT_FALSE(home->IsVisible());
  EXPECT_FLOAT_EQ(mainCamera->rect().width, 1.f);
}

TEST_F(HudViewsTest, AHideDuringAShowSlidesBackFromWhereTheSplitStands) {
  engine::Screen::SetSize(2000, 1000);
  auto* panel = engine::SceneObject::Create<engine::RectTransform>("HomePanel", canvas);
  engine::RectTransform::Of(panel)->SetSizeDelta({400, 1000});
  auto* mainCamera = engine::SceneObject::Create("MainCamera")->AddComponent<engine::Camera>();
  auto* homeCamera = engine::SceneObject::Create("HomeCamera")->AddComponent<engine::Camera>();
  auto* home = panel->AddComponent<InGameHomeUI>();
  // There is no HUD camera here, and no dialog handler or tab buttons below: the slide is driven
  // by Show and Hide alone.
  home->SetCameras(homeCamera, mainCamera, nullptr);
  home->SetPanel(engine::RectTransform::Of(panel), nullptr, nullptr);
  engine::testing::RunFrames(1);
  home->Show();
  // Stops partway through the slide, so the width lies strictly between the closed 1.0 and the
  // open 0.8; the two assertions confirm that before the hide is tried.
  engine::testing::AdvanceSeconds(0.25);
  const float halfway = mainCamera->rect().width;
  ASSERT_LT(halfway, 1.f);
  ASSERT_GT(halfway, 0.8f);
  home->Hide();
  engine::testing::RunFrames(1);
  // Hiding widens the world's picture from where it stands. A hide that began from the fully open
  // split would drop to about 0.8 first, below the width noted halfway.
  EXPECT_GE(mainCamera->rect().width, halfway) << "no jump to the open end first";
  engine::testing::AdvanceSeconds(0.6);
  EXPECT_FLOAT_EQ(mainCamera->rect().width, 1.f);
  EXPECT_FLOAT_EQ(homeCamera->rect().x, 1.f);
}

TEST_F(HudViewsTest, TheMenuAndTheEmotePaletteToggleFromTheirButtons) {
  auto* menuFade = MakeFade("MenuPanel");
  auto* menu = canvas->AddComponent<MenuView>();
  menu->SetMenuFadeUIView(menuFade);
  menu->SetButtons(MakeButton("MenuButton", {-300, 0}), MakeButton("CloseButton", {0, 0}));
  auto* emoteFade = MakeFade("EmotePalette");
  auto* emote = TemplateLifetimeScope::Inject(canvas->AddComponent<EmoteView>());
  emote->SetEmoteFadeUIView(emoteFade);
  emote->SetEmoteButton(MakeButton("EmoteButton", {300, 0}));
  engine::testing::RunFrames(1);

  ui.Click("Canvas/MenuButton");
  EXPECT_TRUE(menu->IsActive());
  EXPECT_TRUE(menuFade->IsDisplay());
  ui.Click("Canvas/MenuButton");
  EXPECT_FALSE(menu->IsActive());
  EXPECT_FALSE(menuFade->IsDisplay()) << "two quick taps leave the menu closed";
  ui.Click("Canvas/MenuButton");
  ui.Click("Canvas/CloseButton");
  // The second press is the real check: a close button that merely toggled would open the menu
  // again here.
  ui.Click("Canvas/CloseButton");
  EXPECT_FALSE(menuFade->IsDisplay()) << "close always closes";

  EXPECT_FALSE(emote->IsDisplay());
  ui.Click("Canvas/EmoteButton");
  EXPECT_TRUE(emote->IsDisplay());
  EXPECT_TRUE(emoteFade->IsDisplay());
  // The list covers the whole test, so the five taps on the menu's buttons before this one have
  // made no sound; the one call is the palette's.
  EXPECT_EQ(sounds->Calls().size(), 1u) << "the palette's button gives the tap feedback";
  ui.Click("Canvas/EmoteButton");
  EXPECT_FALSE(emoteFade->IsDisplay());
}

TEST_F(HudViewsTest, TheAddressShowsTheWorldNameAndItsRoomAndTheWorldsIcon) {
  // The world names travel as keys, so the table must be installed before a label is filled for
  // \"Skyland\" or \"Garden\" to appear.
  StandInLocalizationService::Install().SetTable({{"WORLD_SKYLAND", "Skyland"}, {"WORLD_GARDEN", "Garden"}});
  UserRepository::Init();
  EnterWorld("novim-skyland", "WORLD_SKYLAND");
  auto* labelObject = engine::SceneObject::Create<engine::RectTransform>("Address", canvas);
  auto* label = labelObject->AddComponent<engine::Label>();
  auto* addressView = labelObject->AddComponent<AreaAddressView>();
  addressView->SetAddressText(label);
  auto* iconObject = engine::SceneObject::Create<engine::RectTransform>("Icon", canvas);
  auto* icon = iconObject->AddComponent<engine::Image>();
  auto* iconView = iconObject->AddComponent<AreaIconView>();
  iconView->SetIcon(icon);
  auto skyland = std::make_shared<engine::Sprite>("skyland", engine::Rect{0, 0, 8, 8});
  // Only this world gets an icon, which is what makes the fallback visible once the user is in the
  // garden world.
  iconView->SetAreaIcon("novim-skyland", skyland);
  auto* addressPresenter = canvas->AddComponent<AreaAddressPresenter>();
  addressPresenter->Construct(ServiceLocator::Get<UserRepositorySlot>());
  addressPresenter->SetViews(addressView, iconView);
  // The room number is set before the presenter's first frame, and the label still leaves the 3
  // out.
  ServiceLocator::Get<UserRepositorySlot>()->current->SetWSRoomNumber(3);
  engine::testing::RunFrames(1);
  EXPECT_EQ(label->text(), "Skyland") << "a fresh address shows the name alone";

  // A change after the start does show: the number is put straight after the name, with no space,
  // and 0 stands for no room and removes it again. No frame is run, so the label has to change
  // within the call.
  ServiceLocator::Get<UserRepositorySlot>()->current->SetWSRoomNumber(4);
  EXPECT_EQ(label->text(), "Skyland4");
  ServiceLocator::Get<UserRepositorySlot>()->current->SetWSRoomNumber(0);
  EXPECT_EQ(label->text(), "Skyland");

  EnterWorld("garden", "WORLD_GARDEN");
  EXPECT_EQ(label->text(), "Garden");
  EXPECT_EQ(icon->sprite(), skyland) << "a world without an icon shows the home world's";
}

TEST_F(HudViewsTest, HidingTheAreaInformationHidesEveryPanelAndIsRemembered) {
  auto* show = MakeButton("ShowInfo", {-200, -300});
  auto* hide = MakeButton("HideInfo", {200, -300});
  auto* buttons = canvas->AddComponent<AreaInfoButton>();
  buttons->SetButtons(show, hide);
  auto* first = engine::SceneObject::Create<engine::RectTransform>("InfoA", canvas);
  auto* settings = ServiceLocator::Get<SettingsService>();
  auto* firstPresenter = canvas->AddComponent<AreaInfoPresenter>();
  firstPresenter->Construct(settings);
  firstPresenter->SetParts(first, buttons);
  auto* second = engine::SceneObject::Create<engine::RectTransform>("InfoB", canvas);
  auto* secondPresenter = canvas->AddComponent<AreaInfoPresenter>();
  secondPresenter->Construct(settings);
  // The second presenter gets the settings but no buttons, so its panel shows that hiding reaches
  // presenters which have no link to the button pressed.
  secondPresenter->SetParts(second, nullptr);
  engine::testing::RunFrames(1);
  EXPECT_TRUE(first->IsActiveSelf());
  // Just one of the two buttons is active at a time: while the information is visible only the
  // hide button is offered, and a tap swaps them.
  EXPECT_FALSE(show->object().IsActiveSelf());

  ui.Click("Canvas/HideInfo");
  EXPECT_FALSE(first->IsActiveSelf());
  EXPECT_FALSE(second->IsActiveSelf());
  EXPECT_TRUE(show->object().IsActiveSelf());
  EXPECT_FALSE(hide->object().IsActiveSelf());
  // The fallback passed is true, so a result of false can only come from a stored value.
  EXPECT_FALSE(ServiceLocator::Get<SettingsService>()->GetBool(SettingsKey::AreaInformationVisible, true));
  ui.Click("Canvas/ShowInfo");
  EXPECT_TRUE(second->IsActiveSelf());
}

TEST_F(HudViewsTest, TheActionButtonFollowsOnlyOffersMadeAfterItsFirstFrame) {
  auto* actions = ServiceLocator::Get<ActionGimmickManager>();
  int sat = 0;
  // The early action would add 100, so if it ever ran, the later check for exactly 1 would fail.
  actions->SetActionButtonData(std::make_shared<const ActionButtonData>("Early", [&] { sat += 100; }));
  actions->SetActionButtonEnabled(true);
  auto* button = MakeButton("Action", {0, 0});
  auto* text = engine::SceneObject::Create<engine::RectTransform>("Text", &button->object())->AddComponent<engine::Label>();
  auto* view = button->object().AddComponent<ActionButtonView>();
  view->SetWidgets(button, text);
  // The presenter is created after the early offer, with the enabled flag already on, so the first
  // frame tests whether it ignores that older state.
  button->object().AddComponent<ActionButtonPresenter>()->Construct(actions, view);
  engine::testing::RunFrames(1);
  EXPECT_FALSE(button->object().IsActiveSelf()) << "an offer made before the HUD stood is not shown";

  actions->SetActionButtonData(std::make_shared<const ActionButtonData>("Sit", [&] { ++sat; }));
  // The flag is still on from the early offer. Turning it off and on again gives a change that
  // happens after the presenter has started.
  actions->SetActionButtonEnabled(false);
  actions->SetActionButtonEnabled(true);
  EXPECT_TRUE(button->object().IsActiveSelf());
  EXPECT_EQ(text->text(), "Sit");
  ui.Click("Canvas/Action");
  EXPECT_EQ(sat, 1);
  // The data goes while the flag stays on, so the tap below tests a button that is left without an
  // action; the label is emptied as well.
  actions->SetActionButtonData(nullptr);
  ui.Click("Canvas/Action");
  EXPECT_EQ(sat, 1) << "no action, nothing runs";
  EXPECT_EQ(text->text(), "");
}

TEST_F(HudViewsTest, TheUsersNumberIsShownOnce) {
  UserRepository::Init();
  ServiceLocator::Get<UserRepositorySlot>()->current->SetUserID(123);
  auto* label = engine::SceneObject::Create<engine::RectTransform>("Id", canvas)->AddComponent<engine::Label>();
  auto* view = canvas->AddComponent<OvraIDView>();
  view->SetOvraIdText(label);
  view->Construct(ServiceLocator::Get<UserRepositorySlot>());
  engine::testing::RunFrames(1);
  // The number changes after the view has filled its label, and the label has to keep 123: the
  // view does not follow later changes.
  ServiceLocator::Get<UserRepositorySlot>()->current->SetUserID(124);
  EXPECT_EQ(label->text(), "OvraID: 123");
}

}  // namespace
}  // namespace hv
