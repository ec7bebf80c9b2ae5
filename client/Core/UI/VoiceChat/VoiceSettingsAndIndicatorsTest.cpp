// The mic and sound settings through their dialogs, and the voice state displays.
#include "Core/UI/VoiceChat/VoiceChatTestSupport.h"
#include "Core/UI/VoiceChat/VoiceStatePresenters.h"
#include "Core/UI/VoiceChat/VoiceChatService.h"
#include "Core/UI/VoiceChat/PlayerVCStateView.h"
#include "Core/UI/VoiceChat/SoundSettingViews.h"
#include "Core/UI/VoiceChat/VoiceIndicator.h"

#include "AV/AudioSettingsService.h"
#include "Base/Settings/SettingsService.h"

#include <gtest/gtest.h>

#include <string>

namespace hv {
namespace {

using namespace hv::dialog_templates;

// Parts are looked up by scene path under the dialog's body, so renaming an object there breaks
// these tests. Label and Slider use the result of Part without a null check: a wrong path crashes
// the test instead of failing an expectation.
class SoundSettingsTest : public testing::VoiceChatFixture {
 protected:
  // Runs two frames before handing the dialog over, so the checks see it after its first updates
  // rather than straight after creation.
  SoundSettingsDialog* OpenDialog() {
    auto* dialog = Open<SoundSettingsDialog>();
    engine::testing::RunFrames(2);
    return dialog;
  }
  engine::SceneObject* Part(const std::string& path) { return ui.Find("UI/Canvas/SoundSettingsDialog/Body/" + path); }
  engine::Label* Label(const std::string& path) { return Part(path)->GetComponent<engine::Label>(); }
  engine::Slider* Slider() { return Part("MicSettings/MicVolumeSetting/Slider")->GetComponent<engine::Slider>(); }
  SettingsService& settings() { return *ServiceLocator::Get<SettingsService>(); }
  void Tab(const char* name) {
    ui.Click(Part(std::string("Tabs/") + name));
    engine::testing::RunFrames(1);
  }
};

TEST_F(SoundSettingsTest, OpensOnTheSpeakerSideAndTheTabsSwitchSides) {
  ASSERT_NE(OpenDialog(), nullptr);
  EXPECT_FALSE(Part("MicSettings")->IsActiveSelf());
  EXPECT_TRUE(Part("SpeakerSettings")->IsActiveSelf());
  // The count is taken after the dialog is open, so sounds played while opening it don't disturb
  // the comparison below.
  const std::size_t before = sounds->Calls().size();
  // The second tap lands on the tab that is already selected. It must leave the mic side showing
  // and still play its sound, which is why two more calls are expected.
  Tab("MicTab");
  Tab("MicTab");
  EXPECT_TRUE(Part("MicSettings")->IsActiveSelf());
  EXPECT_TRUE(Part("MicActiveTab")->IsActiveSelf());
  EXPECT_FALSE(Part("SpeakerSettings")->IsActiveSelf());
  EXPECT_FALSE(Part("SpeakerActiveTab")->IsActiveSelf());
  EXPECT_EQ(sounds->Calls().size(), before + 2);  // the tap sound on each tap
  Tab("SpeakerTab");
  EXPECT_FALSE(Part("MicSettings")->IsActiveSelf());
  EXPECT_TRUE(Part("SpeakerSettings")->IsActiveSelf());
}

TEST_F(SoundSettingsTest, TheMicVolumeSliderStoresTheFloatAndShowsItTimes400) {
  ASSERT_NE(OpenDialog(), nullptr);
  Tab("MicTab");
  // Nothing stored: 0.25, shown as 100.
  EXPECT_FLOAT_EQ(Slider()->value(), 0.25f);
  // The label is the stored value times 400: 0.25 gives 100 here, and the 0.5 set next gives 200.
  EXPECT_EQ(Label("MicSettings/MicVolumeSetting/Value")->text(), "100");

  Slider()->SetValue(0.5f);  // as a drag ends
  EXPECT_EQ(Label("MicSettings/MicVolumeSetting/Value")->text(), "200");
  // The fallback of 0 differs from the expected 0.5, so the check passes only if the slider really
  // wrote to the store.
  EXPECT_FLOAT_EQ(settings().GetFloat(SettingsKey::MicVolume, 0.f), 0.5f);

  // A Change_MicVolume of 40 stores 40 / 400: the slider follows the store.
  settings().SetFloat(SettingsKey::MicVolume, static_cast<float>(40 / 400.0));
  // Nobody touched the slider here: it moved because the setting changed. 40 / 400 is 0.1, and the
  // label turns that back into 40.
  EXPECT_FLOAT_EQ(Slider()->value(), 0.1f);
  EXPECT_EQ(Label("MicSettings/MicVolumeSetting/Value")->text(), "40");

  struct Case {
    float volume;
    int32_t shown;
  };
  // 0.1 has no exact binary form, so that row also checks that the conversion to a whole number
  // doesn't end up at 39.
  for (const Case& c : {Case{0.f, 0}, Case{0.25f, 100}, Case{0.5f, 200}, Case{0.1f, 40}, Case{1.f, 400}}) {
    EXPECT_EQ(MicVolumeSetting::DisplayValue(c.volume), c.shown) << c.volume;
  }
}

TEST_F(SoundSettingsTest, PickingAMicModeStoresItHighlightsItAndRelabelsTheCell) {
  ASSERT_NE(OpenDialog(), nullptr);
  Tab("MicTab");
  EXPECT_EQ(Label("MicSettings/MicModeSetting/CurrentMode")->text(), "Default");
  ui.Click(Part("MicSettings/MicModeSetting/MicModeButton"));
  // The click only starts the opening of the mode dialog, so the test lets it settle before asking
  // the loader for it.
  Settle();
  auto* modes = loader().GetLoadedDialog<MicModeSettingDialog>();
  ASSERT_NE(modes, nullptr);
  auto cells = ui.Find("UI/Canvas/MicModeSettingDialog/Body/List")->GetComponent<TableView>()->GetCells();
  ASSERT_EQ(cells.size(), 4u);
  MicModeSettingCell* music2 = nullptr;
  // The cell is found by its mode, not by its position, so the order of the list can change
  // without breaking the test.
  for (auto* cell : cells) {
    auto* modeCell = cell->object().GetComponent<MicModeSettingCell>();
    if (modeCell->GetMode() == MicMode::Type::Music2) music2 = modeCell;
  }
  ASSERT_NE(music2, nullptr);
  ui.Click(music2->owner());
  EXPECT_EQ(settings().GetString(SettingsKey::MicMode, ""), "Music2");
  // Comparing the colour test with the selected flag checks both directions: the Music2 cell must
  // have the highlight colour and the other three must not.
  for (auto* cell : cells) {
    auto* modeCell = cell->object().GetComponent<MicModeSettingCell>();
    const bool selected = modeCell->GetMode() == MicMode::Type::Music2;
    EXPECT_EQ(modeCell->ModeName()->color() == engine::Color8(255, 115, 51, 255).ToColor(), selected)
        << static_cast<int>(modeCell->GetMode());
  }
  // The change event relabels the cell at once.
  EXPECT_EQ(Label("MicSettings/MicModeSetting/CurrentMode")->text(), "Music2");

  // A text no mode has shows as the default.
  settings().SetString(SettingsKey::MicMode, "Karaoke");
  EXPECT_EQ(Label("MicSettings/MicModeSetting/CurrentMode")->text(), "Default");
}

TEST_F(SoundSettingsTest, TheAllSoundToggleMutesMusicEffectsVoicesAndScreens) {
  ASSERT_NE(OpenDialog(), nullptr);
  auto* fill = Part("SpeakerSettings/AudioMute/OnButton")->GetComponent<engine::Image>();
  EXPECT_EQ(fill->color(), AudioMuteView::FillImagesColor.ToColor());
  // With true as the fallback, a false answer has to come from a stored value. The loops below use
  // the same trick, passing the opposite of what they expect.
  EXPECT_FALSE(settings().GetBool(SettingsKey::AllSoundMute, true));

  auto* toggle = Part("SpeakerSettings/AudioMute")->GetComponent<ToggleButton>();
  toggle->SetIsOn(true);
  auto* audio = ServiceLocator::Get<AudioSettingsService>();
  EXPECT_TRUE(audio->GetBGMMute());
  EXPECT_TRUE(audio->GetSEMute());
  for (SettingsKey key : {SettingsKey::VoiceMute, SettingsKey::ScreenMute, SettingsKey::AllSoundMute}) {
    // The key's name is added to the message because a failure inside the loop would not otherwise
    // tell which setting was wrong.
    EXPECT_TRUE(settings().GetBool(key, false)) << MemberName(key);
  }
  EXPECT_EQ(fill->color(), AudioMuteView::MuteColor.ToColor());
  EXPECT_TRUE(Part("SpeakerSettings/AudioMute/MuteImage")->IsActiveSelf());

  toggle->SetIsOn(false);
  EXPECT_FALSE(audio->GetBGMMute());
  for (SettingsKey key : {SettingsKey::VoiceMute, SettingsKey::ScreenMute, SettingsKey::AllSoundMute}) {
    EXPECT_FALSE(settings().GetBool(key, true)) << MemberName(key);
  }
  EXPECT_EQ(fill->color(), AudioMuteView::FillImagesColor.ToColor());
}

/* VOICE STATE DISPLAYS */

class VoiceIndicatorsTest : public testing::VoiceChatFixture {
 protected:
  // Raw pointers into the scene built by MakeBadge; the struct owns nothing and is only good while
  // those objects exist.
  struct Badge {
    engine::CanvasGroup* group;
    engine::Image* mute;
    engine::Image* open;
    engine::Image* talking;
    engine::Image* singing;
    PlayerVCStatePresenter* presenter;
  };
  // Builds the badge by hand. The view, its parts and the player source are all set before the
  // frames run, because the presenter asks for the player once, when it starts, and gives up if it
  // gets none. The lambda's copy of the shared pointer keeps the player's data alive for the
  // source.
  Badge MakeBadge(std::shared_ptr<UserData> player) {
    auto* o = MakeRect("Badge", ui.Find("UI/Canvas"));
    Badge b{o->AddComponent<engine::CanvasGroup>(),
            MakeRect("Mute", o)->AddComponent<engine::Image>(),
            MakeRect("Open", o)->AddComponent<engine::Image>(),
            MakeRect("Talking", o)->AddComponent<engine::Image>(),
            MakeRect("Singing", o)->AddComponent<engine::Image>(),
            nullptr};
    auto* view = o->AddComponent<PlayerVCStateView>();
    view->SetParts(b.group, b.mute, b.open, b.talking, b.singing);
    b.presenter = o->AddComponent<PlayerVCStatePresenter>();
    b.presenter->SetView(view);
    b.presenter->SetPlayer([player] { return player; });
    engine::testing::RunFrames(2);
    return b;
  }
  // Names every enabled image, each followed by a space. Two images lit together would read "mute
  // open " and fail a comparison with a single name; an empty text means that none is lit.
  static std::string Shown(const Badge& b) {
    std::string out;
    if (b.mute->enabled()) out += "mute ";
    if (b.open->enabled()) out += "open ";
    if (b.talking->enabled()) out += "talking ";
    if (b.singing->enabled()) out += "singing ";
    return out;
  }
};

TEST_F(VoiceIndicatorsTest, TheBadgeShowsOnlyForSpeakersAndFollowsTheVoiceState) {
  auto player = std::make_shared<UserData>();
  auto badge = MakeBadge(player);
  EXPECT_EQ(badge.group->alpha(), 0.f);  // role not known yet
  player->SetVoiceRole(VoiceRoleType::Audience);
  // The presenter is still waiting for a role other than None, so frames are needed for that wait
  // to end. The later change to Host is checked without a frame, since the role subscription
  // redraws during the set call.
  engine::testing::RunFrames(2);
  EXPECT_EQ(badge.group->alpha(), 0.f);
  player->SetVoiceRole(VoiceRoleType::Host);
  EXPECT_EQ(badge.group->alpha(), 1.f);

  struct Case {
    int32_t micMode;
    int32_t voiceState;
    const char* shown;
  };
  // Each row is mic mode, voice state and the expected image. State 2 depends on the mode: talking
  // for 0, singing for 1 and nothing for 5. The voice state differs from one row to the next, so
  // every row brings a real change.
  const Case cases[] = {
      {0, 1, "open "}, {0, 2, "talking "}, {0, 0, "mute "}, {1, 2, "singing "}, {5, 0, "mute "}, {5, 2, ""},
  };
  for (const Case& c : cases) {
    // The mode has to be set first: the presenter reads it at the moment the voice state arrives,
    // so the reverse order would draw with the previous row's mode.
    player->SetMicMode(c.micMode);
    player->SetVoiceState(c.voiceState);
    EXPECT_EQ(Shown(badge), c.shown) << c.micMode << "/" << c.voiceState;
  }
  // A mic-mode change alone does not redraw the badge.
  player->SetMicMode(1);
  // The last row left mode 5 with state 2. A redraw with mode 1 would give "singing ", so the
  // empty text proves that none took place.
  EXPECT_EQ(Shown(badge), "");
  player->SetVoiceRole(VoiceRoleType::Audience);
  EXPECT_EQ(badge.group->alpha(), 0.f);
}

TEST_F(VoiceIndicatorsTest, TheMetersFollowTheTalkingVolumeScaledByTheStoredVolumeAndMode) {
  auto* o = MakeRect("Meters", ui.Find("UI/Canvas"));
  auto* left = MakeRect("Left", o)->AddComponent<engine::Image>();
  auto* right = MakeRect("Right", o)->AddComponent<engine::Image>();
  auto* view = o->AddComponent<VoiceIndicator>();
  view->SetMeters(left, right);
  auto* meter = o->AddComponent<VoiceLevelPresenter>();
  // Stands in for injection and must come before the frame below, because OnStart uses both
  // services without a null check.
  meter->Construct(ServiceLocator::Get<VoiceChatService>(), ServiceLocator::Get<SettingsService>());
  meter->SetView(view);
  engine::testing::RunFrames(1);
  auto* settings = ServiceLocator::Get<SettingsService>();
  // No volume is stored, so the gain is the default 0.25 times 4.
  EXPECT_FLOAT_EQ(meter->InputMult(), 1.f);
  meter->OnMicrophoneData(127.5f);
  // 127.5 / 255 is 0.5, and a gain of 1 leaves it there. In the music mode below the same reading
  // is halved to 0.25.
  EXPECT_FLOAT_EQ(left->fillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(right->fillAmount(), 0.5f);
  settings->SetString(SettingsKey::MicMode, "Music");
  meter->OnMicrophoneData(127.5f);
  EXPECT_FLOAT_EQ(left->fillAmount(), 0.25f);
  settings->SetString(SettingsKey::MicMode, "Default");
  settings->SetFloat(SettingsKey::MicVolume, 0.5f);
  meter->OnMicrophoneData(255.f);
  // A stored volume of 0.5 makes the gain 2, so a full reading gives a level of 2, while the
  // meter's fill ends at 1.
  EXPECT_FLOAT_EQ(left->fillAmount(), 1.f);
  meter->OnMicrophoneData(-1.f);  // no reading: the meters keep their fill
  EXPECT_FLOAT_EQ(left->fillAmount(), 1.f);

  ServiceLocator::Get<VoiceChatService>()->InitAgora();  // muted
  meter->OnMicrophoneData(255.f);
  // Muting sends a level of 0 to the view and so empties the meters, unlike the negative reading
  // above, which never reaches the view.
  EXPECT_FLOAT_EQ(left->fillAmount(), 0.f);
  EXPECT_FLOAT_EQ(right->fillAmount(), 0.f);
}

TEST_F(VoiceIndicatorsTest, TheMemberCounterShowsTheChannelsCount) {
  auto* o = MakeRect("Counter", ui.Find("UI/Canvas"));
  auto* text = MakeRect("Text", o)->AddComponent<engine::Label>();
  auto* view = o->AddComponent<VCRoomView>();
  view->SetUserCounterText(text);
  auto* counter = o->AddComponent<VCRoomPresenter>();
  counter->Construct(ServiceLocator::Get<VoiceChatService>());
  counter->SetView(view);
  engine::testing::RunFrames(1);
  EXPECT_EQ(text->text(), "0");
  EnterVoiceWorld("vivox");
  voice().Init();
  auto join = voice().JoinChannel({});
  // Joining takes several frames, so the test pumps them until the task ends. The assertion stops
  // the test before Result is read from an unfinished task.
  ASSERT_TRUE(engine::testing::RunUntil([&] { return join.IsCompleted(); }, 600));
  join.Result();
  // The one member is the local player, whom the fake SDK puts first in the channel on every
  // successful join.
  EXPECT_EQ(text->text(), "1");
  // The name must match the joined channel. For another name the fake would only note the member
  // for a later join, and the count would stay at 1.
  sdk->AddRemote("room1", "player-b");
  engine::testing::AdvanceSeconds(3.5);
  EXPECT_EQ(text->text(), "2");
  auto leave = voice().LeaveChannel(false);
  ASSERT_TRUE(engine::testing::RunUntil([&] { return leave.IsCompleted(); }, 600));
  EXPECT_EQ(text->text(), "0");
}

}  // namespace
}  // namespace hv
