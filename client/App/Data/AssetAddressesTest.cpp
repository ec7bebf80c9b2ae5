/*
 * Checks the constant tables of asset addresses and short names against rules and lists written
 * out here by hand, then against the content that a generator program writes. The table tests are
 * pure comparisons and share no state. The id tests rebuild the effect order from the address
 * table and look names up by id. The last test goes furthest: it runs the generator into a
 * temporary directory, parses the audio master, registers the catalog, and loads the clips through
 * DefaultAudioLoader, so that an id is followed from constant to loaded clip.
 */
#include "App/Data/AssetAddresses.h"

#include "App/Data/BGMID.h"
#include "AV/AudioService.h"
#include "AV/DefaultAudioLoader.h"
#include "AV/DefaultAudioMaster.h"
#include "Base/ServiceLocatorTestScope.h"
#include "Core/Records/Constants/SEID.h"
#include "GameFramework/GFAddressRegistryService.h"

#include "engine/App/AppTestSupport.h"
#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace hv {
namespace {

namespace AAS = Constants::AAS;

// The lambda takes an unsigned char because std::tolower is undefined for negative values other
// than EOF, which a plain char can hold for bytes above 127.
std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The short-name rule, written out once more so that a hand edit of the header shows.
std::string ShortName(std::string_view address) {
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so "Base" is kept whole.
  // Cutting at the slash first also keeps dots in directories such as "com.halvern.view" out of
  // the extension search.
  std::string_view last = address.substr(address.find_last_of('/') + 1);
  // The last dot starts the extension: "Audio/SE/se_gun.mp3" gives "se_gun". A dot in first place
  // counts as part of the name, so a segment like ".x" stays as it is instead of becoming empty.
  const size_t dot = last.find_last_of('.');
  return std::string(dot == std::string_view::npos || dot == 0 ? last : last.substr(0, dot));
}

// Walks the map and the two arrays in step, so position i must mean the same asset in each of
// them. Code that pairs Addresses::All[i] with Names::All[i] relies on this.
TEST(AssetAddressesTest, ThreeViewsHoldTheSameEntriesInAddressOrderIgnoringCase) {
  const auto& map = AAS::AddressToName();
  // The sizes are asserted, not just expected: a mismatch ends the test before the loop can index
  // past the end of an array. Adding or removing an asset means changing 320 here as well as the
  // name groups further down.
  ASSERT_EQ(AAS::Count, 320u);
  ASSERT_EQ(AAS::Addresses::All.size(), 320u);
  ASSERT_EQ(AAS::Names::All.size(), 320u);
  ASSERT_EQ(map.size(), 320u);
  size_t i = 0;
  for (const auto& [address, name] : map) {
    // Puts the current address into each failure message of this round, since the checks below
    // would otherwise show two texts without telling which entry they belong to.
    SCOPED_TRACE(address);
    EXPECT_EQ(address, AAS::Addresses::All[i]) << "the map keeps the table's order";
    EXPECT_EQ(name, AAS::Names::All[i]);
    EXPECT_EQ(name, ShortName(address));
    // Strictly ascending ignoring case: no address is listed twice, in any spelling.
    if (i > 0) {
      // Lowering both sides matters where capitals differ. Taking names alone,
      // "AdminMessageDialog" comes before "ADSkipDialog" when case is ignored, as m precedes s,
      // while a plain byte comparison would reverse them, as D precedes d.
      EXPECT_LT(Lower(AAS::Addresses::All[i - 1]), Lower(address));
    }
    ++i;
  }
}

// Samples one address for each quirk of the naming rule. "Audio/SE/se_gun.mp3" splits into Audio,
// SE, se, gun and mp3, which join to AudioSESeGunMp3; the extension stays in, and capitals inside
// a piece are kept. For "Packages/com.halvern.localize.view/Runtime/..." the prefix turns into
// HVCore, Localize and View follow, and Runtime vanishes.
TEST(AssetAddressesTest, ConstantNamesFollowTheAddress) {
  // Each constant is the address with the package prefix as "HVCore", "Runtime"
  // segments dropped, split at "/", ".", "-", "_" and blanks and re-joined in PascalCase.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {AAS::Addresses::AudioAudioMaster, "Audio/AudioMaster"},
      {AAS::Addresses::AudioSESeActionJumpWav, "Audio/SE/se_action_jump.wav"},
      {AAS::Addresses::AudioSESeGunMp3, "Audio/SE/se_gun.mp3"},
      {AAS::Addresses::Base, "Base"},
      {AAS::Addresses::SystemTexturesAppIcon, "System/Textures/AppIcon"},
      {AAS::Addresses::CustomGameBattleRoyalTemplate, "CustomGame/battle-royal.template"},
      {AAS::Addresses::HVCoreViewSpritesAutoRegisteredUIToggleToggleBtnToOff0001Png,
       "Packages/com.halvern.view/Runtime/Sprites/AutoRegistered/UI/Toggle/toggle_btn_to_off0001.png"},
      {AAS::Addresses::HVCoreViewAtlasesAutoRegisteredFontsResourcesJPNotoSansJPBoldSDFOutLineMaterial,
       "Packages/com.halvern.view/Runtime/Atlases/AutoRegistered/Fonts/Resources/JP/NotoSansJP-Bold SDF OutLine.material"},
      {AAS::Addresses::HVCoreOvraCoreTemplatesAutoRegisteredMicCellSubtitleMicTemplate,
       "Packages/com.halvern.ovra-core/Runtime/Templates/AutoRegistered/Mic/Cell/Subtitle-Mic.template"},
      {AAS::Addresses::HVCoreLocalizeViewAtlasesAutoRegisteredLocaleSpriteatlas,
       "Packages/com.halvern.localize.view/Runtime/Atlases/AutoRegistered/Locale.spriteatlas"},
  };
  for (const auto& [constant, address] : cases) EXPECT_EQ(constant, address);
  EXPECT_EQ(AAS::Names::HVCoreViewAtlasesAutoRegisteredFontsResourcesJPNotoSansJPBoldSDFOutLineMaterial,
            "NotoSansJP-Bold SDF OutLine")
      << "a name keeps its blanks and hyphen";
}

// Compares the table's short names with a handwritten list as multisets: order and grouping are
// free, but the number of times a name occurs is not. "Canvas" is therefore listed twice, and
// dropping one of the two would fail the test.
TEST(AssetAddressesTest, TableHoldsEveryAssetOfTheContentBuild) {
  // By group, as the content build registers them; names repeat ("Canvas"), addresses do not.
  const std::vector<std::string> groups[] = {
      {"AudioMaster", "bgm_01", "AudioMixer"},
      {"Base", "EnemyAI", "FadeTransition", "FirstPlay", "Home", "Setup", "SignUp", "Title", "Tutorial"},
      {"battle-royal", "death-race", "game-kunai", "game-sheep", "novim-craft", "quarry-knights", "raid-battle",
       "vxr-game1"},
      {"Sheep_Black", "Sheep_Blue", "Sheep_Green", "Sheep_LightBlue", "Sheep_LightGreen", "Sheep_Orange",
       "Sheep_Purple", "Sheep_Rainbow", "Sheep_Red", "Sheep_White", "Sheep_Yellow"},
      {"DialogMaster"},
      {"TestMixer", "se_ui_dialog_close", "se_ui_dialog_open", "se_ui_tap", "se_ui_tap_01", "PackageCommonAudioMaster"},
      {"IngameDebugConsole"},
      {"GFReviewDialog", "AgreementDialog", "AppQuitDialog", "AppUpdateDialog", "DownloadProgressDialog",
       "NetworkErrorDialog", "PlayerVisibilityDialog", "ShareDialog", "UserSettingsDialog", "VsyncDialog"},
      {"Locale", "LanguageDialog", "LocaleDialog"},
      {"AdminMessageDialog", "ADSkipDialog", "ApiErrorHandlerDialog", "AreaMapDialog", "BlockedDialog",
       "CameraRollDialog", "CharacterSelectDialog", "CubeDialog", "CustomizableCommonDialog", "CustomizeDialog",
       "DateTimeSelectCell", "DateTimeSelectDialog", "FacilityCreateDialog", "FakeAdsDialog", "HostRequestDialog",
       "KunaiGameCancelDialog", "LoginConfirmDialog", "LoginConfirmedDialog", "MaintenanceDialog", "MessageDialogJP",
       "MicPermissionDialog", "OpenURLDialog", "OtherDialog", "PreparingDialog", "PresentBoxDialog",
       "ReceiveRewardDialog", "ReportedDialog", "OvraUserSettingsDialog", "ScreenShotShareDialog",
       "ScreenShotTweetDialog", "ScreenshotViewerDialog", "ShopConfirmDialog", "ShopCustomizeDialog",
       "ShopDescriptionDialog", "ShopDialog", "ShopPackageDialog", "ShortageOfWorkersDialog", "ShowAdDialog",
       "ShowImageDialog", "SoundSettingsDialog", "SpeakerDialog", "SpeakerRequestDialog", "TwitterFollowRequestDialog",
       "TwitterLoginDialog", "UnitDetailDialog", "UnitMenuDialog", "UnitOrganizationDialog", "UnitUpgradeListDialog",
       "VoiceChatDialog", "VRMUploadCompleteDialog", "WarningMessageDialog", "WeaponSelectDialog", "WordCheckDialog"},
      {"MicDeviceSetting", "MicModeSetting", "MicVolumeSetting", "Padding", "Subtitle-Mic", "Title-Microphone",
       "MicDeviceSettingDialog", "MicModeSettingDialog", "MicSettingDialog"},
      {"LogoutSettings", "SoundSettings"},
      {"ConfirmButton", "MailVerifyDialog", "ProfileDialog", "ProfileEditDialog", "VerifyDialog", "VerifyReserveDialog",
       "VerifyResultDialog"},
      {"BoxCollider", "CharacterCube", "CreatingVoxel", "Cube", "FacilityRepairDialog", "FacilityUpgradeDialog",
       "GuidArrow", "HomeUI", "InGameHomeUI", "MessageCell", "NovimCraftCube", "QKEmoteCell", "QKEmoteDialog",
       "QKGachaCell", "QKGachaDialog", "QKPrizeDisplay", "QKPrizeDisplayCell", "QKShopConfirmDialog", "QKShopDialog",
       "QKWorkerShopCell", "QKWorkerShopDialog", "TelopCell", "ToolBarCell", "UnitUpgradeDialog", "CubeListCell",
       "CubeListRowGroup3", "CubeListRowGroup5"},
      {"FullScreenWebViewDialog", "StandaloneWebViewDialog"},
      {"HomeUIDialog"},
      {"GDPRDialog", "PrivacySettingsDialog"},
      {"MailConfirmDialog", "SupportDialog", "SelectListCell", "SelectListDialog"},
      {"ToggleButton", "ToggleOff", "ToggleOn"},
      {"Dialog", "NotoSansJP-Bold SDF OutLine", "NotoSansJP-Bold SDF", "NotoSansJP-Bold", "NotoSansJP-Lighting",
       "NotoSansJP-Regular SDF", "NotoSansJP-Regular", "NotoSansKR-Bold SDF", "NotoSansKR-Bold",
       "NotoSansKR-Regular SDF", "NotoSansKR-Regular", "NotoSansSC-Bold SDF", "NotoSansSC-Bold",
       "NotoSansSC-Regular SDF", "NotoSansSC-Regular"},
      {"MessageDialog", "ScrollableMessageDialog"},
      {"btn_close_pop_s", "btn_close_pop_s_on", "btn_white_pop", "popup_window"},
      {"frame_button", "frame_panel", "icon_ai", "icon_area", "icon_profile", "icon_voice_off", "icon_back", "icon_battles", "icon_bubbles", "icon_chat",
       "icon_clan", "icon_close", "icon_craft", "icon_customize", "icon_emote", "icon_emote_shop",
       "icon_first_person", "icon_friends", "icon_gacha", "icon_home", "icon_info", "icon_info_hide", "icon_logout",
       "icon_menu", "icon_messages", "icon_mic", "icon_mic_off", "icon_names_off", "icon_names_on", "icon_photo",
       "icon_presents", "icon_send", "icon_settings", "icon_shop", "icon_sound", "icon_third_person", "icon_upgrade",
       "icon_voice_join", "icon_voice_leave", "icon_workers", "icon_tool_bone", "icon_tool_move", "icon_tool_rotate",
       "icon_tool_scale", "icon_reset", "icon_marker", "icon_marker_chosen", "icon_ship", "icon_arrow_up", "icon_bomb",
       "icon_sword", "mark", "title_backdrop"},
      {"toggle_btn_off", "toggle_btn_off_on",
       "toggle_btn_on", "toggle_btn_on_on", "toggle_btn_to_off0001", "toggle_btn_to_off0002", "toggle_btn_to_off0003",
       "toggle_btn_to_off0004", "toggle_btn_to_on0001", "toggle_btn_to_on0002", "toggle_btn_to_on0003",
       "toggle_btn_to_on0004"},
      {"GameCamera", "UICamera", "Canvas", "Canvas", "SafeArea", "Screen", "UI"},
      {"AppIcon"},
  };
  // Flattens the groups into one list. With 64 effects added below, the groups have to supply the
  // other 256 of the 320 names.
  std::vector<std::string> expected;
  for (const auto& group : groups) expected.insert(expected.end(), group.begin(), group.end());
  std::vector<std::string> effects;
  for (std::string_view address : AAS::Addresses::All) {
    // Effects are picked by their address prefix, not by a name starting with "se_", because the
    // groups above also hold such names from elsewhere, "se_ui_tap_01" among them. As these names
    // come from the table itself, the comparison below pins their number; the id tests look at
    // names.
    if (address.starts_with("Audio/SE/")) effects.push_back(ShortName(address));
  }
  ASSERT_EQ(effects.size(), 64u);
  expected.insert(expected.end(), effects.begin(), effects.end());
  std::vector<std::string> actual(AAS::Names::All.begin(), AAS::Names::All.end());
  // Both sides are sorted because the table runs by full address and the groups run by theme.
  // After sorting, equal vectors mean equal names with equal counts.
  std::sort(expected.begin(), expected.end());
  std::sort(actual.begin(), actual.end());
  EXPECT_EQ(actual, expected);

  // The effects that are mp3 files are listed by name, since the extension is part of the address
  // and a lookup with ".wav" would miss them. This list is not sorted, so it must stand in table
  // order.
  std::vector<std::string> mp3;
  for (std::string_view address : AAS::Addresses::All) {
    if (address.starts_with("Audio/SE/") && address.ends_with(".mp3")) mp3.push_back(ShortName(address));
  }
  EXPECT_EQ(mp3, (std::vector<std::string>{"se_boss_atk_hipdrop", "se_boss_atk_swing_around_2",
                                           "se_boss_atk_swing_down_2", "se_camera_shutter", "se_fireworks", "se_gun",
                                           "se_throw_1"}));
}

// Pins down what counts as a key: the full address in its exact spelling. Find and contains report
// a miss quietly, while at throws, so callers choose between them by whether a miss is expected.
TEST(AssetAddressesTest, LookupsFindAddressesOnly) {
  const auto& map = AAS::AddressToName();
  EXPECT_EQ(map.at("Audio/AudioMaster"), "AudioMaster");
  EXPECT_EQ(map.at(AAS::Addresses::AudioSESeMineSwitchWav), "se_mine_switch");
  // Each text misses for its own reason: a short name is no key, case counts in a lookup even
  // though the table's order ignores it, and an extension the address lacks is not stripped.
  for (std::string_view miss : {"AudioMaster", "audio/audiomaster", "Audio/AudioMaster.json", ""}) {
    EXPECT_EQ(map.Find(miss), nullptr) << miss;
    EXPECT_FALSE(map.contains(miss)) << miss;
  }
  EXPECT_THROW(map.at("AudioMaster"), engine::NotFoundException);
  // Compares the addresses of the two returned references, so a version that built a new map for
  // each call would fail here.
  EXPECT_EQ(&AAS::AddressToName(), &map) << "filled once";
}

// These classes carry address constants of their own. Comparing them with the table makes a rename
// on one side fail here, where otherwise the two texts could drift apart unnoticed.
TEST(AssetAddressesTest, LoadersUseTheTablesAddressTexts) {
  EXPECT_EQ(DefaultAudioLoader::DefaultMasterAddress, AAS::Addresses::AudioAudioMaster);
  EXPECT_EQ(AudioService::PackageCommonMasterAddress,
            AAS::Addresses::HVCoreAvAudioAutoRegisteredMasterPackageCommonAudioMasterAsset);
  EXPECT_EQ(GFAddressRegistryService::DialogAtlasAddress, AAS::Addresses::HVCoreViewAtlasesAutoRegisteredDialogSpriteatlas);
  EXPECT_EQ(GFAddressRegistryService::LocaleAtlasAddress,
            AAS::Addresses::HVCoreLocalizeViewAtlasesAutoRegisteredLocaleSpriteatlas);
}

// Rebuilds the id order from the table: sort the effects by short name, move the mine switch to
// the end, and an effect's index is then its id.
TEST(AssetAddressesTest, SoundEffectIdsNumberTheEffectsAlphabeticallyWithTheMineSwitchLast) {
  std::vector<std::string> effects;
  for (std::string_view address : AAS::Addresses::All) {
    if (address.starts_with("Audio/SE/")) effects.push_back(ShortName(address));
  }
  std::sort(effects.begin(), effects.end());
  // Sorted by name, "se_mine_switch" would land at 48, between "se_jingle_battle_win" and
  // "se_open_door", and push the latter to 49. Taking it out and appending it gives 48 to the door
  // and 63 to the switch, and the size stays 64.
  effects.erase(std::find(effects.begin(), effects.end(), "se_mine_switch"));
  effects.push_back("se_mine_switch");
  ASSERT_EQ(effects.size(), 64u);
  const std::pair<int32_t, std::string_view> ids[] = {
      {SEID::SeActionJump, "se_action_jump"},   {SEID::SeBossAtkHipdrop, "se_boss_atk_hipdrop"},
      {SEID::SeChestOpen, "se_chest_open"},     {SEID::SeExplosionV1, "se_explosion_v1"},
      {SEID::SeJingleBattleWin, "se_jingle_battle_win"}, {SEID::SeOpenDoor, "se_open_door"},
      {SEID::SeUiTap01, "se_ui_tap_01"},        {SEID::SeWaterSplash, "se_water_splash"},
      {SEID::SeMineSwitch, "se_mine_switch"},
  };
  // A sample from the start, middle and end of the list is enough to notice a shift, because one
  // effect inserted or removed moves the ids of those sorted after it. at() throws for an id
  // outside the list instead of reading past it.
  for (const auto& [id, name] : ids) EXPECT_EQ(effects.at(static_cast<size_t>(id)), name) << id;
  EXPECT_EQ(SEID::SeOpenDoor, 48);
  EXPECT_EQ(SEID::SeMineSwitch, 63);
  EXPECT_EQ(BGMID::Bgm01, 0);
}

std::string ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps the bytes as they are on disk. If the file cannot be opened the result is an
  // empty string and no error; the JSON parser then throws on it, so a missing file still fails
  // the test.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The development server's sample content, as the client loads it.
TEST(AssetAddressesTest, ServedAudioMasterListsTheEffectsInIdOrder) {
  // Locals are destroyed in reverse order, so the loop and the service scope declared here outlive
  // the master, the loader and its pending work further down.
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  engine::apptest::TempDir dir;
  // HV_CONTENT_GENERATOR is a string literal supplied by the build and is joined to its neighbours
  // at compile time. The single quotes keep a path with blanks together as one shell argument, and
  // the output directory is the generator's sole argument.
  const std::string command = "'" HV_CONTENT_GENERATOR "' '" + dir.path().string() + "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const auto audio = dir.path() / "audio";
  auto master = DefaultAudioMaster::FromJson(nlohmann::json::parse(ReadFile(audio / "Audio/AudioMaster.json")));
  ASSERT_EQ(master->SECount(), 64);
  std::vector<std::string> tableEffects;
  for (std::string_view address : AAS::Addresses::All) {
    if (address.starts_with("Audio/SE/")) tableEffects.emplace_back(address);
  }
  // Membership is checked in two steps: the key must be an address of the table, and it must lie
  // under "Audio/SE/". A music track or a package sound would pass the first check and fail the
  // second.
  for (int id = 0; id < master->SECount(); ++id) {
    const std::string& key = master->SEs()[static_cast<size_t>(id)].AssetRef().key;
    EXPECT_TRUE(AAS::AddressToName().contains(key)) << key << " is no address of the table";
    EXPECT_TRUE(std::find(tableEffects.begin(), tableEffects.end(), key) != tableEffects.end()) << key;
  }
  // These two positions tell the id order from a purely alphabetical one, which would put the mine
  // switch at 48 and "se_water_splash" at 63, failing both lines.
  EXPECT_EQ(master->SEs()[63].AssetRef().key, AAS::Addresses::AudioSESeMineSwitchWav);
  EXPECT_EQ(master->SEs()[48].AssetRef().key, AAS::Addresses::AudioSESeOpenDoorWav);
  EXPECT_EQ(master->MixerReference(), AAS::Addresses::AudioMixerAudioMixerMixer);
  EXPECT_EQ(master->BGMs().at(BGMID::Bgm01).AssetRef().key, AAS::Addresses::AudioBGMBgm01Wav);

  // What PlaySE(id) plays: the loader's clip of that id.
  auto& assets = engine::AssetRegistry::Instance();
  const auto catalogPath = audio / "catalog.json";
  // The catalog goes into the shared registry before the loader is asked for anything, so that the
  // addresses in the master can be resolved to the generated files.
  assets.AddCatalog(engine::AssetCatalog::Parse(ReadFile(catalogPath), catalogPath.string()));
  DefaultAudioLoader loader;
  auto mixer = loader.LoadMixerAsync({});
  // The work is asynchronous, so the loop is run until it completes. Result is taken after that,
  // and the preload starts once the mixer is finished.
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return mixer.IsCompleted(); }));
  mixer.Result();
  auto preload = loader.PreloadAllAudiosAsync({});
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return preload.IsCompleted(); }));
  preload.Result();
  // Asserted because the next line dereferences the clip; a null here ends the test instead of
  // crashing it.
  ASSERT_NE(loader.GetSE(SEID::SeMineSwitch), nullptr);
  EXPECT_EQ(loader.GetSE(SEID::SeMineSwitch)->name(), "se_mine_switch");
  EXPECT_EQ(loader.GetSE(SEID::SeOpenDoor)->name(), "se_open_door");
  EXPECT_EQ(loader.GetSE(SEID::SeGun)->name(), "se_gun");
  // 64 is one past the last id. The loader answers an unknown id with no clip and a volume scale
  // of 0, not with an exception, so callers must test the pointer.
  EXPECT_EQ(loader.GetSE(64), nullptr);
  EXPECT_EQ(loader.GetSEVolumeScale(64), 0.f);
}

}  // namespace
}  // namespace hv
