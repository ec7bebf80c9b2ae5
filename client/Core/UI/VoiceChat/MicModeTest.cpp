/*
 * Checks MicMode's conversions and localisation and VoiceSettings' service lookup with exact,
 * wrong-case, empty and out-of-range input. The conversion tests call static functions without
 * setup, while the localisation test uses a fixture that switches the device language and a
 * service filled with its own table.
 */
#include "Core/UI/VoiceChat/MicMode.h"
#include "Core/UI/VoiceChat/VoiceSettings.h"
#include "Localize/LocalizeTestSupport.h"
#include "Localize/StandInLocalizationService.h"

#include <gtest/gtest.h>

namespace {

using hv::MicMode;
using Type = hv::MicMode::Type;

TEST(MicMode, TextsAndTypesMapExactly) {
  EXPECT_EQ(MicMode::List(), (std::vector<Type>{Type::Default, Type::Music, Type::Music2, Type::Music3}));
  for (Type type : MicMode::List()) EXPECT_EQ(MicMode::ToEnum(MicMode::ToString(type)), type);
  EXPECT_EQ(MicMode::ToString(Type::Default), "Default");
  // The enum has int32_t as its fixed underlying type, so casting 7 to it is well defined though
  // no mode has that value.
  EXPECT_EQ(MicMode::ToString(static_cast<Type>(7)), "Default");
  EXPECT_EQ(MicMode::ToEnum("music"), Type::Default);
  EXPECT_EQ(MicMode::ToEnum(""), Type::Default);

  EXPECT_FALSE(MicMode::IsMusicType(Type::Default));
  EXPECT_TRUE(MicMode::IsMusicType(Type::Music3));
  EXPECT_FALSE(MicMode::IsMusicType(static_cast<Type>(4)));
  EXPECT_TRUE(MicMode::IsMusicType("Music2"));
  EXPECT_FALSE(MicMode::IsMusicType("MUSIC2"));
}

TEST(VoiceSettings, OnlyTheExactIdentifiersNameAService) {
  EXPECT_EQ(hv::VoiceSettings::GetSdk("agora"), hv::VoiceSDK::AGORA);
  EXPECT_EQ(hv::VoiceSettings::GetSdk("vivox"), hv::VoiceSDK::VIVOX);
  EXPECT_EQ(hv::VoiceSettings::GetSdk("Agora"), hv::VoiceSDK::NONE);
  EXPECT_EQ(hv::VoiceSettings::GetSdk({}), hv::VoiceSDK::NONE);
}

class MicModeLocalizeTest : public hv::testing::LocalizeFixture {};

TEST_F(MicModeLocalizeTest, OnlyJapaneseShowsLocalisedTexts) {
  auto& texts = hv::StandInLocalizationService::Install();
  // Each text differs from the plain mode name, so a result shows whether it came from the table
  // or from ToString.
  texts.SetTable({{"K-ASXN", "Music JA"}, {"K-9757", "Music2 JA"}, {"K-M6MN", "Music3 JA"}, {"K-UX3M", "Default JA"}});
  SetDeviceLanguage("en");
  EXPECT_EQ(MicMode::Localize(Type::Music2, Languages(), texts), "Music2");
  EXPECT_EQ(MicMode::Localize("Default", Languages(), texts), "Default");
  SetDeviceLanguage("ja");
  EXPECT_EQ(MicMode::Localize(Type::Music, Languages(), texts), "Music JA");
  EXPECT_EQ(MicMode::Localize("Music3", Languages(), texts), "Music3 JA");
  // 9 matches no case in Localize and so reaches Default's key.
  EXPECT_EQ(MicMode::Localize(static_cast<Type>(9), Languages(), texts), "Default JA");
  EXPECT_EQ(MicMode::Localize("anything", Languages(), texts), "Default JA");
}

}  // namespace
