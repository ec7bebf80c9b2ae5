/*
 * Holds 78 assets as two parallel lists of compile-time string views, where one identifier stands
 * for the same asset in both namespaces. The address keeps folders and extension and is what
 * identifies an asset; the name drops both and cannot be turned back into a path. Nothing in the
 * language ties the two lists together, so an asset added, renamed or removed has to change in
 * both, at the same position. The views refer to string literals, so they stay valid for the whole
 * run and copying one allocates nothing.
 */
#pragma once
// The addresses of the app's own content assets (audio, scenes, the two master assets
// and the app icon) in three views: one constant per asset with its address, one
// with its short name (the last path segment without its extension), and a read-only
// map from address to name, all in ascending address order ignoring case. Constant
// names are the address split at "/", ".", "-", "_" and blanks, each piece with its
// first letter upper-cased, joined. Loaders use the address texts directly; these
// views are for lookups and checks. Assets of our own engine format (the mixer, the
// masters, scenes) carry no extension. Keep the order when adding an asset.
//
//   std::string_view a = hv::Constants::AAS::Addresses::AudioAudioMaster;   // "Audio/AudioMaster"
//   auto name = hv::Constants::AAS::AddressToName().at(std::string(a));      // "AudioMaster"
//
// Immutable; safe from any thread.

#include <map>
#include <string>
#include <string_view>

namespace hv::Constants::AAS {

namespace Addresses {
// The doubled "Audio" is the folder followed by the asset's own first word, not a slip. As an
// inline constexpr, each constant is one object shared by all files that include this header, and
// it can be compared at compile time.
inline constexpr std::string_view AudioAudioMaster = "Audio/AudioMaster";
// Only the first letter of a piece changes: the folder "BGM" stays as it is, "bgm" becomes "Bgm",
// "01" has no letter to raise and "wav" becomes "Wav", which gives AudioBGMBgm01Wav.
inline constexpr std::string_view AudioBGMBgm01Wav = "Audio/BGM/bgm_01.wav";
inline constexpr std::string_view AudioMixerAudioMixer = "Audio/Mixer/AudioMixer";
// From here to se_water_splash come the 64 sound effects. "SESe" in their identifiers is the
// folder "SE" followed by the file prefix "se" with its first letter raised.
inline constexpr std::string_view AudioSESeActionJumpWav = "Audio/SE/se_action_jump.wav";
inline constexpr std::string_view AudioSESeAppearTargetWav = "Audio/SE/se_appear_target.wav";
inline constexpr std::string_view AudioSESeAttackLiquidWav = "Audio/SE/se_attack_liquid.wav";
inline constexpr std::string_view AudioSESeAttackPoisonWav = "Audio/SE/se_attack_poison.wav";
// Seven of the effects are mp3 and the rest wav. The extension belongs to the address, so a file
// converted to another format gets a new address and a new identifier, while its short name stays
// the same.
inline constexpr std::string_view AudioSESeBossAtkHipdropMp3 = "Audio/SE/se_boss_atk_hipdrop.mp3";
inline constexpr std::string_view AudioSESeBossAtkJumpWav = "Audio/SE/se_boss_atk_jump.wav";
inline constexpr std::string_view AudioSESeBossAtkKickWav = "Audio/SE/se_boss_atk_kick.wav";
inline constexpr std::string_view AudioSESeBossAtkMeteorWav = "Audio/SE/se_boss_atk_meteor.wav";
inline constexpr std::string_view AudioSESeBossAtkPoisonWav = "Audio/SE/se_boss_atk_poison.wav";
// The two halves of this pair differ in format: 1 is a wav and 2 an mp3, and the swing-down pair
// below does the same. An address put together from a number and a fixed extension would therefore
// miss one of them.
inline constexpr std::string_view AudioSESeBossAtkSwingAround1Wav = "Audio/SE/se_boss_atk_swing_around_1.wav";
inline constexpr std::string_view AudioSESeBossAtkSwingAround2Mp3 = "Audio/SE/se_boss_atk_swing_around_2.mp3";
inline constexpr std::string_view AudioSESeBossAtkSwingDown1Wav = "Audio/SE/se_boss_atk_swing_down_1.wav";
inline constexpr std::string_view AudioSESeBossAtkSwingDown2Mp3 = "Audio/SE/se_boss_atk_swing_down_2.mp3";
inline constexpr std::string_view AudioSESeBossDeadWav = "Audio/SE/se_boss_dead.wav";
inline constexpr std::string_view AudioSESeBossDestroy1Wav = "Audio/SE/se_boss_destroy_1.wav";
inline constexpr std::string_view AudioSESeBossDestroy2Wav = "Audio/SE/se_boss_destroy_2.wav";
inline constexpr std::string_view AudioSESeBossSleepingWav = "Audio/SE/se_boss_sleeping.wav";
inline constexpr std::string_view AudioSESeBossTalk1Wav = "Audio/SE/se_boss_talk_1.wav";
inline constexpr std::string_view AudioSESeBossTalk2Wav = "Audio/SE/se_boss_talk_2.wav";
inline constexpr std::string_view AudioSESeBossTalk3Wav = "Audio/SE/se_boss_talk_3.wav";
// Numbers are compared as text, character by character. A voice 10 would belong right after voice
// 1 and before voice 2, because "." sorts before "0" and "1" before "2".
inline constexpr std::string_view AudioSESeBossVoice1Wav = "Audio/SE/se_boss_voice_1.wav";
inline constexpr std::string_view AudioSESeBossVoice2Wav = "Audio/SE/se_boss_voice_2.wav";
inline constexpr std::string_view AudioSESeBossVoice3Wav = "Audio/SE/se_boss_voice_3.wav";
inline constexpr std::string_view AudioSESeBossVoice4Wav = "Audio/SE/se_boss_voice_4.wav";
inline constexpr std::string_view AudioSESeBossVoice5Wav = "Audio/SE/se_boss_voice_5.wav";
inline constexpr std::string_view AudioSESeBossVoice6Wav = "Audio/SE/se_boss_voice_6.wav";
inline constexpr std::string_view AudioSESeBossVoice7Wav = "Audio/SE/se_boss_voice_7.wav";
inline constexpr std::string_view AudioSESeBurstWav = "Audio/SE/se_burst.wav";
inline constexpr std::string_view AudioSESeCameraShutterMp3 = "Audio/SE/se_camera_shutter.mp3";
inline constexpr std::string_view AudioSESeChestOpenWav = "Audio/SE/se_chest_open.wav";
inline constexpr std::string_view AudioSESeDamageWav = "Audio/SE/se_damage.wav";
inline constexpr std::string_view AudioSESeDownWav = "Audio/SE/se_down.wav";
// "v1" has no separator inside, so it is a single piece and becomes "V1".
inline constexpr std::string_view AudioSESeExplosionV1Wav = "Audio/SE/se_explosion_v1.wav";
inline constexpr std::string_view AudioSESeExplosionV2Wav = "Audio/SE/se_explosion_v2.wav";
inline constexpr std::string_view AudioSESeExplosionV3Wav = "Audio/SE/se_explosion_v3.wav";
inline constexpr std::string_view AudioSESeExplosionV4Wav = "Audio/SE/se_explosion_v4.wav";
inline constexpr std::string_view AudioSESeFillWav = "Audio/SE/se_fill.wav";
inline constexpr std::string_view AudioSESeFireworksMp3 = "Audio/SE/se_fireworks.mp3";
inline constexpr std::string_view AudioSESeGameoverWav = "Audio/SE/se_gameover.wav";
inline constexpr std::string_view AudioSESeGunMp3 = "Audio/SE/se_gun.mp3";
// The effects of the item chest sort under "item", well apart from se_chest_open above, which is
// an asset of its own.
inline constexpr std::string_view AudioSESeItemChestAppearWav = "Audio/SE/se_item_chest_appear.wav";
inline constexpr std::string_view AudioSESeItemChestOpenedWav = "Audio/SE/se_item_chest_opened.wav";
inline constexpr std::string_view AudioSESeItemDropWav = "Audio/SE/se_item_drop.wav";
inline constexpr std::string_view AudioSESeItemReceivedWav = "Audio/SE/se_item_received.wav";
// The four battle jingles stand in alphabetical order (lose, ready, start, win), which is not the
// order a battle runs in.
inline constexpr std::string_view AudioSESeJingleBattleLoseWav = "Audio/SE/se_jingle_battle_lose.wav";
inline constexpr std::string_view AudioSESeJingleBattleReadyWav = "Audio/SE/se_jingle_battle_ready.wav";
inline constexpr std::string_view AudioSESeJingleBattleStartWav = "Audio/SE/se_jingle_battle_start.wav";
inline constexpr std::string_view AudioSESeJingleBattleWinWav = "Audio/SE/se_jingle_battle_win.wav";
inline constexpr std::string_view AudioSESeMineSwitchWav = "Audio/SE/se_mine_switch.wav";
inline constexpr std::string_view AudioSESeOpenDoorWav = "Audio/SE/se_open_door.wav";
inline constexpr std::string_view AudioSESePickUpItemWav = "Audio/SE/se_pick_up_item.wav";
// The plain sword sound comes before its hit and swing variants because the first difference is
// "." against "_", and "." sorts lower.
inline constexpr std::string_view AudioSESePlayerAtkSwordWav = "Audio/SE/se_player_atk_sword.wav";
inline constexpr std::string_view AudioSESePlayerAtkSwordHitWav = "Audio/SE/se_player_atk_sword_hit.wav";
inline constexpr std::string_view AudioSESePlayerAtkSwordSwingWav = "Audio/SE/se_player_atk_sword_swing.wav";
inline constexpr std::string_view AudioSESeResultFailureWav = "Audio/SE/se_result_failure.wav";
// Digits are copied as written, so the zero of "01" stays in the identifier; the throw sounds
// below have unpadded numbers and give "Throw1" and "Throw2".
inline constexpr std::string_view AudioSESeSceneChange01Wav = "Audio/SE/se_scene_change_01.wav";
// Here 1 is the mp3 and 2 the wav, the reverse of the boss swing pairs.
inline constexpr std::string_view AudioSESeThrow1Mp3 = "Audio/SE/se_throw_1.mp3";
inline constexpr std::string_view AudioSESeThrow2Wav = "Audio/SE/se_throw_2.wav";
inline constexpr std::string_view AudioSESeUiTap01Wav = "Audio/SE/se_ui_tap_01.wav";
inline constexpr std::string_view AudioSESeUiUnlock01Wav = "Audio/SE/se_ui_unlock_01.wav";
inline constexpr std::string_view AudioSESeUpgradeEndWav = "Audio/SE/se_upgrade_end.wav";
inline constexpr std::string_view AudioSESeUpgradeStartWav = "Audio/SE/se_upgrade_start.wav";
inline constexpr std::string_view AudioSESeWaterShotWav = "Audio/SE/se_water_shot.wav";
inline constexpr std::string_view AudioSESeWaterSplashWav = "Audio/SE/se_water_splash.wav";
// An address without folder or extension is a single piece, so identifier, address and short name
// are all the same text. Nine entries are of this kind, from here to Tutorial.
inline constexpr std::string_view Base = "Base";
inline constexpr std::string_view DialogDialogMaster = "Dialog/DialogMaster";
// Capitals inside a piece do not split it and are left alone, so "EnemyAI" passes through
// unchanged.
inline constexpr std::string_view EnemyAI = "EnemyAI";
inline constexpr std::string_view FadeTransition = "FadeTransition";
// The auto-tap in ClientShell.cpp compares the active scene's name with its own literals
// "FirstPlay", "SignUp" and "Title", not with these constants, so a change of text here does not
// reach it.
inline constexpr std::string_view FirstPlay = "FirstPlay";
inline constexpr std::string_view Home = "Home";
inline constexpr std::string_view Setup = "Setup";
inline constexpr std::string_view SignUp = "SignUp";
// Sorts between SignUp and Title because the whole address counts, starting with "System", and not
// the last segment "AppIcon".
inline constexpr std::string_view SystemTexturesAppIcon = "System/Textures/AppIcon";
inline constexpr std::string_view Title = "Title";
inline constexpr std::string_view Tutorial = "Tutorial";
}  // namespace Addresses

namespace Names {
// The identifiers repeat those of Addresses, so code that opens both namespaces with using
// directives makes each unqualified use ambiguous. Qualify them with Addresses or Names.
inline constexpr std::string_view AudioAudioMaster = "AudioMaster";
// The identifier still ends in "Wav" although the value has lost its extension: it is formed from
// the address, so that the same identifier serves in both lists.
inline constexpr std::string_view AudioBGMBgm01Wav = "bgm_01";
// The order is that of the addresses, not of the names: by its own text "AudioMixer" would stand
// before "bgm_01".
inline constexpr std::string_view AudioMixerAudioMixer = "AudioMixer";
// Only folders and extension are removed, so the "se_" prefix remains part of the name.
inline constexpr std::string_view AudioSESeActionJumpWav = "se_action_jump";
inline constexpr std::string_view AudioSESeAppearTargetWav = "se_appear_target";
inline constexpr std::string_view AudioSESeAttackLiquidWav = "se_attack_liquid";
inline constexpr std::string_view AudioSESeAttackPoisonWav = "se_attack_poison";
inline constexpr std::string_view AudioSESeBossAtkHipdropMp3 = "se_boss_atk_hipdrop";
inline constexpr std::string_view AudioSESeBossAtkJumpWav = "se_boss_atk_jump";
inline constexpr std::string_view AudioSESeBossAtkKickWav = "se_boss_atk_kick";
inline constexpr std::string_view AudioSESeBossAtkMeteorWav = "se_boss_atk_meteor";
inline constexpr std::string_view AudioSESeBossAtkPoisonWav = "se_boss_atk_poison";
inline constexpr std::string_view AudioSESeBossAtkSwingAround1Wav = "se_boss_atk_swing_around_1";
// "se_boss_atk_swing_around_2" no longer tells that the file is an mp3 while its partner is a wav;
// a caller who needs the file has to go by the address.
inline constexpr std::string_view AudioSESeBossAtkSwingAround2Mp3 = "se_boss_atk_swing_around_2";
inline constexpr std::string_view AudioSESeBossAtkSwingDown1Wav = "se_boss_atk_swing_down_1";
inline constexpr std::string_view AudioSESeBossAtkSwingDown2Mp3 = "se_boss_atk_swing_down_2";
inline constexpr std::string_view AudioSESeBossDeadWav = "se_boss_dead";
inline constexpr std::string_view AudioSESeBossDestroy1Wav = "se_boss_destroy_1";
inline constexpr std::string_view AudioSESeBossDestroy2Wav = "se_boss_destroy_2";
inline constexpr std::string_view AudioSESeBossSleepingWav = "se_boss_sleeping";
inline constexpr std::string_view AudioSESeBossTalk1Wav = "se_boss_talk_1";
inline constexpr std::string_view AudioSESeBossTalk2Wav = "se_boss_talk_2";
inline constexpr std::string_view AudioSESeBossTalk3Wav = "se_boss_talk_3";
inline constexpr std::string_view AudioSESeBossVoice1Wav = "se_boss_voice_1";
inline constexpr std::string_view AudioSESeBossVoice2Wav = "se_boss_voice_2";
inline constexpr std::string_view AudioSESeBossVoice3Wav = "se_boss_voice_3";
inline constexpr std::string_view AudioSESeBossVoice4Wav = "se_boss_voice_4";
inline constexpr std::string_view AudioSESeBossVoice5Wav = "se_boss_voice_5";
inline constexpr std::string_view AudioSESeBossVoice6Wav = "se_boss_voice_6";
inline constexpr std::string_view AudioSESeBossVoice7Wav = "se_boss_voice_7";
inline constexpr std::string_view AudioSESeBurstWav = "se_burst";
inline constexpr std::string_view AudioSESeCameraShutterMp3 = "se_camera_shutter";
inline constexpr std::string_view AudioSESeChestOpenWav = "se_chest_open";
inline constexpr std::string_view AudioSESeDamageWav = "se_damage";
inline constexpr std::string_view AudioSESeDownWav = "se_down";
inline constexpr std::string_view AudioSESeExplosionV1Wav = "se_explosion_v1";
inline constexpr std::string_view AudioSESeExplosionV2Wav = "se_explosion_v2";
inline constexpr std::string_view AudioSESeExplosionV3Wav = "se_explosion_v3";
inline constexpr std::string_view AudioSESeExplosionV4Wav = "se_explosion_v4";
inline constexpr std::string_view AudioSESeFillWav = "se_fill";
inline constexpr std::string_view AudioSESeFireworksMp3 = "se_fireworks";
inline constexpr std::string_view AudioSESeGameoverWav = "se_gameover";
inline constexpr std::string_view AudioSESeGunMp3 = "se_gun";
inline constexpr std::string_view AudioSESeItemChestAppearWav = "se_item_chest_appear";
inline constexpr std::string_view AudioSESeItemChestOpenedWav = "se_item_chest_opened";
inline constexpr std::string_view AudioSESeItemDropWav = "se_item_drop";
inline constexpr std::string_view AudioSESeItemReceivedWav = "se_item_received";
inline constexpr std::string_view AudioSESeJingleBattleLoseWav = "se_jingle_battle_lose";
inline constexpr std::string_view AudioSESeJingleBattleReadyWav = "se_jingle_battle_ready";
inline constexpr std::string_view AudioSESeJingleBattleStartWav = "se_jingle_battle_start";
inline constexpr std::string_view AudioSESeJingleBattleWinWav = "se_jingle_battle_win";
inline constexpr std::string_view AudioSESeMineSwitchWav = "se_mine_switch";
inline constexpr std::string_view AudioSESeOpenDoorWav = "se_open_door";
inline constexpr std::string_view AudioSESePickUpItemWav = "se_pick_up_item";
// Cutting at the extension and not at an underscore keeps this name distinct from the hit and
// swing names that begin with the same text.
inline constexpr std::string_view AudioSESePlayerAtkSwordWav = "se_player_atk_sword";
inline constexpr std::string_view AudioSESePlayerAtkSwordHitWav = "se_player_atk_sword_hit";
inline constexpr std::string_view AudioSESePlayerAtkSwordSwingWav = "se_player_atk_sword_swing";
inline constexpr std::string_view AudioSESeResultFailureWav = "se_result_failure";
inline constexpr std::string_view AudioSESeSceneChange01Wav = "se_scene_change_01";
inline constexpr std::string_view AudioSESeThrow1Mp3 = "se_throw_1";
inline constexpr std::string_view AudioSESeThrow2Wav = "se_throw_2";
inline constexpr std::string_view AudioSESeUiTap01Wav = "se_ui_tap_01";
inline constexpr std::string_view AudioSESeUiUnlock01Wav = "se_ui_unlock_01";
inline constexpr std::string_view AudioSESeUpgradeEndWav = "se_upgrade_end";
inline constexpr std::string_view AudioSESeUpgradeStartWav = "se_upgrade_start";
inline constexpr std::string_view AudioSESeWaterShotWav = "se_water_shot";
inline constexpr std::string_view AudioSESeWaterSplashWav = "se_water_splash";
// Equal to the address, as there is nothing to cut off.
inline constexpr std::string_view Base = "Base";
inline constexpr std::string_view DialogDialogMaster = "DialogMaster";
inline constexpr std::string_view EnemyAI = "EnemyAI";
inline constexpr std::string_view FadeTransition = "FadeTransition";
inline constexpr std::string_view FirstPlay = "FirstPlay";
inline constexpr std::string_view Home = "Home";
inline constexpr std::string_view Setup = "Setup";
inline constexpr std::string_view SignUp = "SignUp";
// Two folders are dropped here, "System" and "Textures". Sorting this list by its values would
// move "AppIcon" to the front and break the match by position with the addresses.
inline constexpr std::string_view SystemTexturesAppIcon = "AppIcon";
inline constexpr std::string_view Title = "Title";
// Entry 78 in both lists. The AssetAddressMap constructor pairs entry i of one list with entry i
// of the other and rejects lists of different length, but two names swapped with each other would
// pass unnoticed.
inline constexpr std::string_view Tutorial = "Tutorial";
}  // namespace Names

// Filled once, on first use.
const std::map<std::string, std::string, std::less<>>& AddressToName();

}  // namespace hv::Constants::AAS
