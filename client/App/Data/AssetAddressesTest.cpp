#include "App/Data/AssetAddresses.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

namespace AAS = Constants::AAS;

TEST(AssetAddressesTest, AddressesMapToTheirShortNamesAndNamesAreNoKeys) {
  const auto& map = AAS::AddressToName();
  EXPECT_EQ(map.at("Audio/AudioMaster"), "AudioMaster");
  EXPECT_EQ(AAS::Addresses::AudioSESeActionJumpWav, "Audio/SE/se_action_jump.wav");
  EXPECT_EQ(AAS::Names::AudioSESeActionJumpWav, "se_action_jump");
  EXPECT_EQ(map.at(std::string(AAS::Addresses::AudioSESeMineSwitchWav)), "se_mine_switch");
  EXPECT_EQ(map.count("AudioMaster"), 0u);
}

TEST(AssetAddressesTest, EverySoundEffectIsListedOnce) {
  int sounds = 0;
  for (const auto& [address, name] : AAS::AddressToName()) {
    if (address.rfind("Audio/SE/", 0) == 0) ++sounds;
  }
  EXPECT_EQ(sounds, 64);
}

}  // namespace
}  // namespace hv
