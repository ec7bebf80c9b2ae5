// The settings list, its rows and the fitter, through the dialog as the app builds it.
#include "GameFramework/GFSpriteAtlasService.h"
#include "GameFramework/Presets/Dialog/DisplaySettings.h"
#include "GameFramework/Presets/Dialog/FooterContent.h"
#include "GameFramework/Presets/Dialog/SettingsTestSupport.h"
#include "GameFramework/Presets/Dialog/SoundSettings.h"

#include "AV/AudioSettingsService.h"
#include "Base/ApplicationService.h"
#include "Base/ApplicationServiceImplFake.h"
#include "Localize/LocalizeSettings.h"
#include "Localize/View/RegionFlagAtlas.h"
#include "View/UI/SpriteAtlasService.h"

#include "engine/Reactive/Broker.h"
#include "engine/Render/Texture2D.h"
#include "engine/UI/Mask.h"
#include "engine/UI/Screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace hv::testing {
namespace {

// Opens the dialog through the shared fixture. Keys reads the hidden prototypes, so it names the
// rows far down the list as well, which the view may not have created yet.
class UserSettingsDialogTest : public SettingsFixture {
 protected:
  UserSettingsDialog* OpenSettings() {
    auto* dialog = Open<UserSettingsDialog>();
    // Gives the content its start, which builds the list, and the dialog the later frame in which
    // it fits its body.
    engine::testing::RunFrames(2);
    return dialog;
  }
  static std::vector<std::string> Keys(const UserSettingsContent& content) {
    std::vector<std::string> keys;
    for (auto* row : content.Prototypes()) keys.push_back(row->EntryKey());
    return keys;
  }
};

TEST_F(UserSettingsDialogTest, ListsTheAppsEnabledRowsInTemplateOrderAndExtraRowsAboveTheFooter) {
  // Loaded but not shown, because the content merges extra rows only once, when it starts.
  auto* dialog = Load<UserSettingsDialog>();
  ASSERT_NE(dialog, nullptr);
  // Before start: two extra rows, in the order added.
  dialog->AddSetting(preset_dialogs::ToggleRow<NamePlateSetting>("ExtraA", "SETTINGS_NAME_PLATE"));
  // The extra rows reuse existing row classes, so they report the keys NamePlate and
  // DebugInformation. Those keys therefore appear twice in the expected list: extra rows are not
  // checked for duplicates.
  dialog->AddSetting(preset_dialogs::ToggleRow<DebugInformationSetting>("ExtraB", "SETTINGS_DEBUG_INFORMATION"));
  dialog->Show();
  engine::testing::RunFrames(3);
  // BGM, SE, Voice and MicDevice are not enabled; Vsync reports itself disabled.
  EXPECT_EQ(Keys(*dialog->content()),
            (std::vector<std::string>{"BGMVolume", "SEVolume", "VoiceVolume", "ScreenVolume", "Vibrate",
                                      "PushNotifications", "Language", "PlayerVisibility", "Locale", "NamePlate",
                                      "PlayerIcon", "AreaInformation", "DebugInformation", "NamePlate",
                                      "DebugInformation", "Footer"}));
}

TEST_F(UserSettingsDialogTest, WithoutTheEnabledTableOrWithAnotherTypeInItTheListIsEmpty) {
  // Three ways to have no usable table: no entry, an entry that is not an array, and a proper
  // integer array that fails only when its numbers are looked up as row types. One bad number
  // drops the whole list, not just its own row.
  for (nlohmann::json entries : {nlohmann::json::object(), nlohmann::json{{"EnabledUserSettingsTypes", "BGM"}},
                                 nlohmann::json{{"EnabledUserSettingsTypes", {3, 20}}}}) {
    // Set before opening, since the list reads the table only at its start.
    ServiceLocator::Get<UserSettingsDialogSettings>()->SetEntries(entries);
    auto* dialog = OpenSettings();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->content()->Prototypes().empty()) << entries.dump();
    dialog->Close();
    // Lets the closed dialog finish before the next round opens its own.
    engine::testing::AdvanceSeconds(1.0);
  }
}

TEST_F(UserSettingsDialogTest, AToggleVibratesAndPublishesItsKeyBeforeStoringButShowingTheStoredStateDoesNeither) {
  // The toggle is on by default, so storing false proves that the row reads the store, and leaves
  // the later switch to on a real change.
  store().SetBool(SettingsKey::NamePlateVisible, false);
  auto* dialog = OpenSettings();
  ASSERT_NE(dialog, nullptr);
  std::vector<std::string> toggled;
  std::vector<bool> storedAtPublish;
  dialog->OnToggledAsObservable()
      .Subscribe([&](const std::string& key) {
        toggled.push_back(key);
        // Reads the store inside the handler, which is the only moment that shows whether the key
        // goes out before or after the write.
        storedAtPublish.push_back(store().GetBool(SettingsKey::NamePlateVisible, false));
      })
      .AddTo(dialog);
  // Rows live only while the table view has them, so the test scrolls to a row before touching it.
  auto* row = ScrollTo<NamePlateSetting>(*dialog->content(), "NamePlate");
  ASSERT_NE(row, nullptr);
  EXPECT_FALSE(row->button()->IsOn());
  // Showing the stored state must stay silent; a buzz or a key here would mean the row took its
  // own setup for a user's tap.
  EXPECT_TRUE(vibrations->Calls().empty());
  EXPECT_TRUE(toggled.empty());

  row->button()->SetIsOn(true);
  EXPECT_EQ(toggled, std::vector<std::string>{"NamePlate"});
  // Still false at that moment: a listener that wants the new state cannot read it from the store
  // within the handler.
  EXPECT_EQ(storedAtPublish, std::vector<bool>{false});
  EXPECT_TRUE(store().GetBool(SettingsKey::NamePlateVisible, false));
  EXPECT_EQ(vibrations->Calls(), std::vector<VibrationType>{VibrationType::Selection});
}

TEST_F(UserSettingsDialogTest, DisplayTogglesShowTheirDefaultsOnAFreshInstallation) {
  auto* dialog = OpenSettings();
  ASSERT_NE(dialog, nullptr);
  struct Case {
    const char* key;
    bool on;
  };
  // Nothing is stored for these keys, so each row shows its own default. DebugInformation is the
  // one that starts off.
  for (const Case& c : {Case{"NamePlate", true}, Case{"PlayerIcon", true}, Case{"AreaInformation", true},
                        Case{"DebugInformation", false}, Case{"PushNotifications", true}, Case{"Vibrate", true}}) {
    // Asked for by the common toggle class, so one loop can serve rows of different types; the key
    // picks the row.
    auto* row = ScrollTo<SettingsToggleContent>(*dialog->content(), c.key);
    ASSERT_NE(row, nullptr) << c.key;
    EXPECT_EQ(row->button()->IsOn(), c.on) << c.key;
  }
  // Checked after all six rows have been shown, so it covers each of them.
  EXPECT_TRUE(vibrations->Calls().empty());
}

TEST_F(UserSettingsDialogTest, VolumeSlidersStoreOncePerMoveAndFollowTheStoreWithoutStoringAgain) {
  auto* dialog = OpenSettings();
  ASSERT_NE(dialog, nullptr);
  // Nothing stored: the voice slider shows its default of 1.
  auto* voice = ScrollTo<VoiceVolumeSetting>(*dialog->content(), "VoiceVolume");
  ASSERT_NE(voice, nullptr);
  EXPECT_FLOAT_EQ(voice->slider()->value(), 1.f);

  int stores = 0;
  store().OnSettingsValueChangedAsObservable()
      .Subscribe([&](const SettingsService::SettingsValueChangedEvent& e) {
        // Counts events of this key alone, as the stream reports changes of other settings too.
        if (e.Key.Is(SettingsKey::BgmVolume)) ++stores;
      })
      .AddTo(dialog);
  std::vector<std::string> valueChanged;
  dialog->content()->OnValueChangedAsObservable().Subscribe([&](const std::string& k) { valueChanged.push_back(k); }).AddTo(dialog);
  auto* bgm = ScrollTo<BGMVolumeSetting>(*dialog->content(), "BGMVolume");
  ASSERT_NE(bgm, nullptr);
  // One move to 0.3 must give one store. A second would mean that the slider, following its own
  // write, had written again.
  bgm->slider()->SetValue(0.3f);
  EXPECT_EQ(stores, 1);
  EXPECT_FLOAT_EQ(ServiceLocator::Get<AudioSettingsService>()->GetBGMVolume(), 0.3f);
  EXPECT_TRUE(valueChanged.empty());  // volume rows publish nothing

  // Another part of the app changes the screen volume: the slider moves, nothing is stored again.
  auto* screen = ScrollTo<ScreenVolumeSetting>(*dialog->content(), "ScreenVolume");
  ASSERT_NE(screen, nullptr);
  // The counter is hooked up before the outside change below, so that change is counted as well.
  int screenStores = 0;
  store().OnSettingsValueChangedAsObservable()
      .Subscribe([&](const SettingsService::SettingsValueChangedEvent& e) {
        if (e.Key.Is(SettingsKey::ScreenVolume)) ++screenStores;
      })
      .AddTo(dialog);
  store().SetFloat(SettingsKey::ScreenVolume, 0.25f);
  EXPECT_FLOAT_EQ(screen->slider()->value(), 0.25f);
  // The one store is the test's own SetFloat; a slider that wrote back the value it was given
  // would make it two.
  EXPECT_EQ(screenStores, 1);
}

TEST_F(UserSettingsDialogTest, TheVoiceSliderFallsBackToTheStoredDefaultVoiceVolume) {
  // The fallback has steps: a stored voice volume, then this stored default, then 1. Only the
  // middle one is set here, and before opening, so the row finds it on its first read.
  store().SetFloat(SettingsKey::DefaultVoiceVolume, 0.5f);
  auto* dialog = OpenSettings();
  ASSERT_NE(dialog, nullptr);
  auto* voice = ScrollTo<VoiceVolumeSetting>(*dialog->content(), "VoiceVolume");
  ASSERT_NE(voice, nullptr);
  EXPECT_FLOAT_EQ(voice->slider()->value(), 0.5f);
}

TEST_F(UserSettingsDialogTest, VisibilityIsStoredAtOnceAndEveryCloseOfItsDialogPublishesTheChange) {
  // The limit that the recommended choice shows in brackets; with nothing chosen yet, the label
  // reads "Recommend (120)".
  store().SetInt(SettingsKey::RecommendedPlayerVisibilityLimit, 120);
  auto* dialog = OpenSettings();
  ASSERT_NE(dialog, nullptr);
  int changes = 0;
  engine::Broker::Receive<PlayerVisibilityChanged>().Subscribe([&](const PlayerVisibilityChanged&) { ++changes; }).AddTo(dialog);
  std::vector<std::string> clicked;
  // Starts as true, so the check for false below passes only if the handler really ran.
  bool dialogRequestedAtClick = true;
  dialog->OnClickedAsObservable()
      .Subscribe([&](const std::string& key) {
        clicked.push_back(key);
        // Asks the loader from inside the click handler, to show that the key is published before
        // the choice dialog is loaded.
        dialogRequestedAtClick = loader().GetLoadedDialog<PlayerVisibilityDialog>() != nullptr;
      })
      .AddTo(dialog);
  auto* row = ScrollTo<PlayerVisibilitySetting>(*dialog->content(), "PlayerVisibility");
  ASSERT_NE(row, nullptr);
  auto* label = row->object().transform().Find("Button/Value")->owner()->GetComponent<engine::Label>();
  EXPECT_EQ(label->text(), "Recommend (120)");

  row->OnClicked();
  EXPECT_EQ(clicked, std::vector<std::string>{"PlayerVisibility"});
  EXPECT_FALSE(dialogRequestedAtClick);
  // Time for the choice dialog to load and open; right after the click it is not there yet.
  engine::testing::AdvanceSeconds(1.0);
  auto* choice = loader().GetLoadedDialog<PlayerVisibilityDialog>();
  ASSERT_NE(choice, nullptr);
  choice->Select(999);
  EXPECT_EQ(store().GetInt(SettingsKey::PlayerVisibility, 0), 999);
  // The value is stored by now, but the broadcast waits for the close, so trying several choices
  // does not announce each one.
  EXPECT_EQ(changes, 0);
  choice->Close();
  engine::testing::AdvanceSeconds(1.0);
  EXPECT_EQ(changes, 1);
  // The open row's label has followed the choice, with 999 shown as a word and not as a number.
  EXPECT_EQ(label->text(), "All");
}

TEST_F(UserSettingsDialogTest, DisplayTextsFollowTheAppLanguage) {
  auto* languages = ServiceLocator::Get<LanguageService>();
  struct Case {
    LanguageType language;
    int value;
    std::string text;
  };
  // The value -1 means the recommended limit and 999 means all players; another number such as 75
  // is shown as it is. French gets the English word here.
  for (const Case& c : {Case{LanguageType::JAPANESE, -1, "推奨 (120)"}, Case{LanguageType::ENGLISH, -1, "Recommend (120)"},
                        Case{LanguageType::FRENCH, 999, "All"}, Case{LanguageType::JAPANESE, 999, "全員"},
                        Case{LanguageType::ENGLISH, 75, "75"}}) {
    store().SetInt(SettingsKey::RecommendedPlayerVisibilityLimit, 120);
    languages->SetLanguage(c.language);
    EXPECT_EQ(PlayerVisibilityTextConvertor::GetDisplayText(c.value, languages->GetLanguage(), store()), c.text);
  }
  languages->SetLanguage(LanguageType::ENGLISH);
  // A limit of 0 is still printed, not left out or replaced by a default.
  store().SetInt(SettingsKey::RecommendedPlayerVisibilityLimit, 0);
  EXPECT_EQ(PlayerVisibilityTextConvertor::GetDisplayText(-1, languages->GetLanguage(), store()), "Recommend (0)");
  EXPECT_EQ(VsyncTextConverter::GetDisplayText(1, languages->GetLanguage()), "ON (Recommended)");
  EXPECT_EQ(VsyncTextConverter::GetDisplayText(0, languages->GetLanguage()), "OFF");
  // Only 0 and 1 have a text; another value gives an empty one.
  EXPECT_EQ(VsyncTextConverter::GetDisplayText(2, languages->GetLanguage()), "");
  languages->SetLanguage(LanguageType::JAPANESE);
  EXPECT_EQ(VsyncTextConverter::GetDisplayText(1, languages->GetLanguage()), "オン (推奨)");
}

// Hands out the region atlas as the app's catalog would.
class RegionAtlasLoader final : public ISpriteAtlasLoader {
 public:
  explicit RegionAtlasLoader(std::shared_ptr<engine::SpriteAtlas> atlas) : atlas_(std::move(atlas)) {}
  const std::map<std::string, std::string>& OverridenAddresses() const override { return addresses_; }
  const std::map<std::string, AssetReferenceAtlas>& OverridenReferences() const override { return references_; }
  void OverrideWithAddress(const std::string&, const std::string&) override {}
  void OverrideWithReference(const std::string&, const AssetReferenceAtlas&) override {}
  // Returns the same atlas whatever key is asked for, without waiting on anything.
  engine::Task<std::shared_ptr<engine::SpriteAtlas>> CreateSpriteAtalasTask(std::string) override { co_return atlas_; }
  void ReleaseSpriteAtlas(const std::shared_ptr<engine::SpriteAtlas>&) override {}

 private:
  std::shared_ptr<engine::SpriteAtlas> atlas_;
  std::map<std::string, std::string> addresses_;
  std::map<std::string, AssetReferenceAtlas> references_;
};

TEST_F(UserSettingsDialogTest, TheRegionRowShowsTheFlagOfTheStoredRegionAndOnlyTheCodeWithoutOne) {
  // Flags as the system's picture folder holds them: lower-case codes.
  const auto flags = dir.path() / "flags";
  std::filesystem::create_directories(flags);
  // A real picture for JP, so its sprite has a size to check: 16 wide, as made here.
  auto picture = engine::Texture2D::Create(16, 11);
  const auto png = picture->EncodeToPNG();
  std::ofstream(flags / "jp.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                         static_cast<std::streamsize>(png.size()));
  // A file with the right name but no picture data, to show that a flag that cannot be read is
  // left out and does not stop the others.
  std::ofstream(flags / "kr.png") << "not a picture";
  // Of three codes only JP gets a sprite: US has no file and KR has an unreadable one. The sprite
  // is named after the code with "_m" added, although the file name is in lower case.
  auto atlas = RegionFlagAtlas::Build(GFSpriteAtlasService::LocaleAtlasKey, {"JP", "US", "KR"}, flags);
  EXPECT_EQ(atlas->spriteCount(), 1);
  ASSERT_NE(atlas->GetSprite("JP_m"), nullptr);
  EXPECT_EQ(atlas->GetSprite("JP_m")->rect().width, 16);
  // A folder that does not exist gives an empty atlas, not a missing one.
  EXPECT_EQ(RegionFlagAtlas::Build("Locale", {"JP"}, dir.path() / "none")->spriteCount(), 0);

  // Regions and atlas must be in place before the dialog opens, because the row looks up its flag
  // when it is shown.
  LocaleSettings::Supply(LocaleSettings{{"JP", "US"}});
  auto init = ServiceLocator::Get<SpriteAtlasService>()->InitializeAsync(std::make_shared<RegionAtlasLoader>(atlas));
  Await(init);
  auto* dialog = OpenSettings();
  ASSERT_NE(dialog, nullptr);
  auto* row = ScrollTo<LocaleSetting>(*dialog->content(), "Locale");
  ASSERT_NE(row, nullptr);
  // The row fetches its flag in a task, so the picture may come a frame after the row itself.
  engine::testing::RunFrames(2);
  auto* flag = row->object().transform().Find(LocaleSetting::FlagPath)->owner()->GetComponent<engine::Image>();
  auto* code = row->object().transform().Find("Button/Value")->owner()->GetComponent<engine::Label>();
  EXPECT_TRUE(flag->enabled());
  ASSERT_NE(flag->sprite(), nullptr);
  EXPECT_EQ(flag->sprite()->name(), "JP_m");
  EXPECT_EQ(code->text(), "JP");

  ServiceLocator::Get<LocaleService>()->SetLocale("US");
  // The region is changed behind the row's back, so the test asks the row to show it again; the
  // task runs during the frames that follow.
  row->ShowLocale().Forget();
  engine::testing::RunFrames(2);
  // The image is switched off, so the JP flag cannot stay beside the code US.
  EXPECT_FALSE(flag->enabled()) << "no flag for the region: its code alone";
  EXPECT_EQ(code->text(), "US");
  // The settings were supplied through a static call and are taken back for the tests that follow.
  LocaleSettings::Supply(std::nullopt);
}

TEST_F(UserSettingsDialogTest, TheFitterKeepsTheBodyWithinTheScreenByOrientation) {
  DialogBodyFitter fitter;
  using O = engine::ScreenOrientation;
  struct Case {
    int width, height;
    O orientation;
    engine::Vector2 fitted;
  };
  // The expected sizes match 80 percent of each screen side under a cap. Upright, 1080 gives 864,
  // and 1920 would give 1536 but stops at 1500. Across, the width stops at 1400. Upside down and
  // automatic rotation do not count as upright here, so their height stops at 900.
  for (const Case& c : {Case{1080, 1920, O::Portrait, {864, 1500}}, Case{1920, 1080, O::LandscapeLeft, {1400, 864}},
                        Case{1080, 1920, O::PortraitUpsideDown, {864, 900}}, Case{1080, 1920, O::AutoRotation, {864, 900}}}) {
    // The body asks for 2000 by 2000, more than any of the cases allow, so both sides are always
    // cut.
    const engine::Vector2 size = fitter.Fit({2000, 2000}, c.width, c.height, 1.f, c.orientation);
    EXPECT_FLOAT_EQ(size.x, c.fitted.x) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(size.y, c.fitted.y) << c.width << "x" << c.height;
  }
  // A small body stays as it is; the canvas scale enlarges what fits.
  EXPECT_FLOAT_EQ(fitter.Fit({300, 200}, 1080, 1920, 1.f, O::Portrait).x, 300);
  // The result is in canvas units: 80 percent of 1080 is 864 pixels, which at scale 2 makes 432.
  EXPECT_FLOAT_EQ(fitter.Fit({2000, 2000}, 1080, 1920, 2.f, O::Portrait).x, 432);
}

// At each size a user tried, the dialog lies on the screen and each row's title and
// control inside the dialog; the wheel, and a drag, each bring the footer's version
// line into the list's view, past the language and region rows.
TEST_F(UserSettingsDialogTest, TheListFitsEveryScreenAndReachesTheFooterByWheelAndByDrag) {
  struct Size {
    int width, height;
  };
  auto rect = [](engine::SceneObject* o) { return engine::RectTransform::Of(o)->WorldRect(); };
  // Allows half a unit on each side, so that rounding in the layout does not fail the test.
  auto inside = [](const engine::Rect& inner, const engine::Rect& outer) {
    return inner.xMin() >= outer.xMin() - 0.5f && inner.yMin() >= outer.yMin() - 0.5f &&
           inner.xMax() <= outer.xMax() + 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
  };
  for (const Size size : {Size{1280, 720}, Size{720, 1280}, Size{1920, 1080}, Size{960, 540}}) {
    // Each way of scrolling gets its own dialog, as the first one leaves the list at its end.
    for (const bool byWheel : {true, false}) {
      SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + (byWheel ? " wheel" : " drag"));
      // Set before opening, so the dialog is fitted to this size from the start.
      engine::Screen::SetSize(size.width, size.height);
      auto* dialog = OpenSettings();
      ASSERT_NE(dialog, nullptr);
      engine::testing::RunFrames(2);
      const engine::Rect body = rect(dialog->Body());
      EXPECT_TRUE(inside(body, {0, 0, static_cast<float>(size.width), static_cast<float>(size.height)}))
          << "the dialog at " << body.x << "," << body.y << " " << body.width << "x" << body.height;
      auto* list = &dialog->content()->tableView()->object();
      const engine::Rect view = rect(list);
      EXPECT_NE(list->GetComponent<engine::Mask>(), nullptr) << "rows scrolled past the list's ends are not cut";
      EXPECT_TRUE(inside(view, body));
      std::set<std::string> seen;
      engine::SceneObject* footerLine = nullptr;
      // The limit of 80 steps turns a list that does not scroll into a failed check instead of an
      // endless loop.
      for (int step = 0; step < 80 && footerLine == nullptr; ++step) {
        for (auto* cell : dialog->content()->tableView()->GetCells()) {
          for (auto* row : cell->object().GetComponentsInChildren<SettingsCellContent>()) {
            const engine::Rect shown = rect(&row->object());
            // The view may hold rows outside its visible part. With a view from 100 to 600, a row
            // from 40 to 100 only touches the edge and is skipped.
            if (shown.yMax() <= view.yMin() || shown.yMin() >= view.yMax()) continue;
            // Filled only from rows on screen, so it records what a user would have met on the way
            // down.
            seen.insert(row->EntryKey());
            for (const char* part : {"Title", "Toggle", "Slider", "Button"}) {
              auto* t = row->object().transform().Find(part);
              // Rows differ in their parts: a slider row need not have a toggle. Missing or hidden
              // parts are passed over.
              if (t == nullptr || !t->owner()->IsActiveInHierarchy()) continue;
              // Across: inside the dialog; a row half scrolled out is cut at the list's edge.
              const engine::Rect r = rect(t->owner());
              EXPECT_TRUE(r.xMin() >= body.xMin() - 0.5f && r.xMax() <= body.xMax() + 0.5f)
                  << row->EntryKey() << "/" << part << " leaves the dialog";
            }
            auto* line = row->object().transform().Find("AppVersionText");
            // The version line has to lie wholly within the view; a line cut by the edge does not
            // count as reached.
            if (line != nullptr && line->owner()->IsActiveInHierarchy() && inside(rect(line->owner()), view)) {
              footerLine = line->owner();
            }
          }
        }
        if (footerLine) break;
        if (byWheel) {
          ui.ScrollAt(view.center(), {0, -1});
        } else {
          ui.Drag(list, {0, 200});
        }
        // The view needs a frame to move and to create the rows that come into sight before they
        // are examined again.
        engine::testing::RunFrames(1);
      }
      ASSERT_NE(footerLine, nullptr) << "the footer's version line never came into view";
      // Guards against a scroll step so long that it jumps over rows: the end would be reached,
      // but these two never seen.
      EXPECT_TRUE(seen.count("Language") && seen.count("Locale")) << "the language and region rows were skipped";
      dialog->Close();
      engine::testing::AdvanceSeconds(1.0);
    }
  }
  // The screen size is shared between tests, so the usual one is put back.
  engine::Screen::SetSize(1280, 720);
}

// A phone turned with the list open: the body is fitted again and its rows follow its width.
TEST_F(UserSettingsDialogTest, TurningTheScreenWithTheListOpenFitsTheBodyAndItsRowsAgain) {
  auto rect = [](engine::SceneObject* o) { return engine::RectTransform::Of(o)->WorldRect(); };
  engine::Screen::SetSize(1280, 720);
  auto* dialog = OpenSettings();
  ASSERT_NE(dialog, nullptr);
  engine::testing::RunFrames(2);
  // Changed while the list is open, so the rows were already laid out for the wider body.
  engine::Screen::SetSize(720, 1280);
  // The body has to be fitted first; only then does the content notice the new width and rebuild
  // its rows, so one frame may not be enough.
  engine::testing::RunFrames(3);
  const engine::Rect body = rect(dialog->Body());
  EXPECT_TRUE(body.xMin() >= -0.5f && body.xMax() <= 720.5f) << body.x << " " << body.width;
  int parts = 0;
  // The cells are fetched after the turn, because the reload may have replaced the earlier ones.
  for (auto* cell : dialog->content()->tableView()->GetCells()) {
    for (auto* row : cell->object().GetComponentsInChildren<SettingsCellContent>()) {
      for (const char* part : {"Title", "Toggle", "Slider"}) {
        auto* t = row->object().transform().Find(part);
        if (t == nullptr || !t->owner()->IsActiveInHierarchy()) continue;
        const engine::Rect r = rect(t->owner());
        ++parts;
        EXPECT_TRUE(r.xMin() >= body.xMin() - 0.5f && r.xMax() <= body.xMax() + 0.5f)
            << row->EntryKey() << "/" << part << " leaves the turned dialog";
      }
    }
  }
  // Without this count the test would pass on an empty list, since the checks above run only for
  // parts that are found.
  EXPECT_GT(parts, 4);
  engine::Screen::SetSize(1280, 720);
}

class FooterTest : public UserSettingsDialogTest {
 protected:
  // Returns null when the dialog does not open. Tests that also need the dialog ask the loader for
  // it.
  FooterContent* OpenFooter() {
    auto* dialog = OpenSettings();
    if (!dialog) return nullptr;
    auto* footer = ScrollTo<FooterContent>(*dialog->content(), "Footer");
    // On to the list's end, the whole footer in view: the list cuts taps past its edges.
    for (int i = 0; i < 5; ++i) ui.Drag(&dialog->content()->tableView()->object(), {0, 300});
    engine::testing::RunFrames(2);
    return footer;
  }
  // True only if the part exists and it and its parents are active. A false result therefore does
  // not tell a hidden part from one that was never built.
  bool Shown(FooterContent* footer, const char* path) {
    auto* t = footer->object().transform().Find(path);
    return t && t->owner()->IsActiveInHierarchy();
  }
};

// Reports a consent region and counts how often the privacy settings are opened, without opening
// anything.
struct GdprFooterActions final : GFFooterActionsStandIn {
  bool IsGDPRTargetLocale() override { return true; }
  engine::Task<void> ShowPrivacySettingsAsync() override {
    ++privacyOpened;
    co_return;
  }
  int privacyOpened = 0;
};

TEST_F(FooterTest, InAConsentRegionTheFooterOffersThePrivacySettingsBesideTheTwoLines) {
  auto* actions = new GdprFooterActions();
  // Registered before the footer opens, so that the footer meets this answer when it decides what
  // to show. The test keeps the pointer to read the count later.
  ServiceLocator::Add<GFIFooterActions>(actions);
  auto* footer = OpenFooter();
  ASSERT_NE(footer, nullptr);
  EXPECT_TRUE(Shown(footer, "CopyrightText"));
  EXPECT_TRUE(Shown(footer, "AppVersionText"));
  EXPECT_TRUE(Shown(footer, "Terms/PrivacySettingsButton"));
  // The group is shown for its privacy button alone; the other buttons in it stay hidden because
  // the table does not enable them.
  EXPECT_FALSE(Shown(footer, "Terms/TermsOfServiceButton"));
  EXPECT_FALSE(Shown(footer, "OfficialAccounts"));
  EXPECT_EQ(footer->object().transform().Find("CopyrightText")->owner()->GetComponent<engine::Label>()->text(),
            "© 2023 Halvern Inc.");

  std::vector<std::string> clicked;
  auto* dialog = loader().GetLoadedDialog<UserSettingsDialog>();
  dialog->OnClickedAsObservable().Subscribe([&](const std::string& k) { clicked.push_back(k); }).AddTo(dialog);
  // A click through the interface, not a direct call, so the button must be in view and reachable;
  // OpenFooter has scrolled it there.
  ui.Click(footer->object().transform().Find("Terms/PrivacySettingsButton")->owner());
  EXPECT_EQ(actions->privacyOpened, 1);
  EXPECT_TRUE(clicked.empty());  // the privacy button publishes no key
}

TEST_F(FooterTest, ElsewhereOnlyTheTwoLinesShowAndBothGroupsAreHidden) {
  auto impl = std::make_unique<ApplicationServiceImplFake>();
  // Fixed version values, so the line can be compared as a whole: the external version first, then
  // the internal one in brackets.
  impl->externalVersion = "1.4.0";
  impl->internalVersion = "57";
  ServiceLocator::Add<ApplicationService>(new ApplicationService(std::move(impl)));
  auto* footer = OpenFooter();
  ASSERT_NE(footer, nullptr);
  EXPECT_TRUE(Shown(footer, "CopyrightText"));
  EXPECT_TRUE(Shown(footer, "AppVersionText"));
  // The table still enables the privacy settings, but outside a consent region the button is not
  // offered, and the whole group goes with it.
  EXPECT_FALSE(Shown(footer, "Terms"));
  EXPECT_FALSE(Shown(footer, "OfficialAccounts"));
  EXPECT_EQ(footer->object().transform().Find("AppVersionText")->owner()->GetComponent<engine::Label>()->text(),
            "Version 1.4.0 (57)");
}

TEST_F(FooterTest, AFacebookOnlyTableShowsThatButtonAloneAndItsPressPublishesTheKey) {
  auto entries = UserSettingsDialogSettings::AppEntries();
  // The braces make a JSON array with one element, which FindIntArray needs; a bare 1 would count
  // as no list. The row types are left alone, so the footer itself is still listed.
  entries["EnabledFooterContentTypes"] = {1};
  ServiceLocator::Get<UserSettingsDialogSettings>()->SetEntries(entries);
  auto* footer = OpenFooter();
  ASSERT_NE(footer, nullptr);
  EXPECT_TRUE(Shown(footer, "OfficialAccounts/FacebookButton"));
  EXPECT_FALSE(Shown(footer, "OfficialAccounts/TwitterButton"));
  EXPECT_FALSE(Shown(footer, "CopyrightText"));
  std::vector<std::string> clicked;
  auto* dialog = loader().GetLoadedDialog<UserSettingsDialog>();
  dialog->OnClickedAsObservable().Subscribe([&](const std::string& k) { clicked.push_back(k); }).AddTo(dialog);
  ui.Click(footer->object().transform().Find("OfficialAccounts/FacebookButton")->owner());
  // The key is that of the footer row, not of the button, so a listener cannot tell from it which
  // button was pressed.
  EXPECT_EQ(clicked, std::vector<std::string>{"Footer"});
}

}  // namespace
}  // namespace hv::testing
