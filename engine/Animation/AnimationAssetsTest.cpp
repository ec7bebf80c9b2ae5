/*
 * Checks the animation parsers on inline JSON and then the registered loaders on real files. The
 * first three tests look at what a well-formed clip or controller carries, the fourth feeds in
 * texts that each break a rule and expects a FormatException. The last writes a catalog with its
 * files into a temporary directory and loads it through the shared AssetRegistry, sprites
 * included, polling the loads with RunUntil.
 */
#include "engine/Animation/AnimationAssets.h"

#include "engine/Animation/HumanoidBone.h"

#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Render/Texture2D.h"
#include "engine/UI/SpriteAssets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The events are listed late one first, and "extra" is a key the parser does not know, so this
// also covers sorting and the skipping of unknown keys. With no "name" the fallback argument
// "wave" is used.
TEST(AnimationAssetsTest, AClipKeepsItsTimingAndEventsAndIsNamedAfterItsFileWithoutAName) {
  auto clip = AnimationAssets::ParseClip(
      R"({"length": 1.5, "loop": true, "frameRate": 30, "extra": 1,
          "events": [{"time": 1.0, "functionName": "B"}, {"time": 0.5, "functionName": "A", "intParameter": 3}]})",
      "wave");
  EXPECT_EQ(clip->name(), "wave");
  EXPECT_FLOAT_EQ(clip->length(), 1.5f);
  EXPECT_TRUE(clip->isLooping());
  EXPECT_FLOAT_EQ(clip->frameRate(), 30.f);
  ASSERT_EQ(clip->events().size(), 2u);
  EXPECT_EQ(clip->events()[0].functionName, "A");
  EXPECT_EQ(clip->events()[0].intParameter, 3);
}

TEST(AnimationAssetsTest, AClipCarriesItsHumanoidAndObjectCurves) {
  auto clip = AnimationAssets::ParseClip(
      R"({"length": 1, "curves": [
            {"humanBone": "LeftUpperArm", "times": [0, 1], "values": [0, 0, 0, 1, 0, 0, 1, 0]},
            {"path": "Tail/Tip", "property": "translation", "interpolation": "step", "times": [0.5],
             "values": [1, 2, 3]}]})",
      "wave");
  ASSERT_EQ(clip->curves().size(), 2u);
  const AnimationCurve& arm = clip->curves()[0];
  EXPECT_EQ(arm.humanBone, static_cast<int>(HumanoidBone::LeftUpperArm));
  EXPECT_EQ(arm.property, AnimatedProperty::Rotation);
  EXPECT_EQ(arm.components, 4);
  const std::vector<float> half = arm.Sample(0.5f);
  ASSERT_EQ(half.size(), 4u);
  // The keys are (0, 0, 0, 1) and (0, 0, 1, 0), a half turn about z; a quarter turn lies between
  // them, whose z is sin 45° = 0.7071.
  EXPECT_NEAR(half[2], 0.7071f, 1e-3f) << "halfway between no turn and a half turn about z";
  const AnimationCurve& tail = clip->curves()[1];
  EXPECT_EQ(tail.humanBone, -1);
  EXPECT_EQ(tail.path, "Tail/Tip");
  EXPECT_EQ(tail.interpolation, CurveInterpolation::Step);
  EXPECT_EQ(tail.Sample(0.9f), (std::vector<float>{1, 2, 3}));
}

// Only Idle is overridden, so Run must keep its base clip. "Run" is the second state, which shows
// that defaultState wins over the order of the list.
TEST(AnimationAssetsTest, AnOverrideControllerPlaysItsClipsInPlaceOfTheBasesByName) {
  auto controller = AnimationAssets::ParseOverrideController(R"({
    "base": {"name": "Player", "parameters": [{"name": "Speed", "type": "float", "default": 1}],
             "states": [{"name": "Idle", "clip": {"name": "Idle", "length": 1, "loop": true}},
                        {"name": "Run", "clip": {"name": "Run", "length": 0.8}}],
             "defaultState": "Run"},
    "overrides": [{"original": "Idle", "clip": {"name": "SwordIdle", "length": 2}}]})");
  EXPECT_EQ(controller->name(), "Player");
  ASSERT_EQ(controller->parameters().size(), 1u);
  EXPECT_EQ(controller->defaultState()->name, "Run");
  EXPECT_EQ(controller->ClipFor(*controller->FindState("Idle"))->name(), "SwordIdle");
  EXPECT_EQ(controller->ClipFor(*controller->FindState("Run"))->name(), "Run");
}

TEST(AnimationAssetsTest, MalformedFilesAreFormatErrors) {
  // Each text is stopped by another check: the empty one by the JSON parser, "[]" as no object,
  // "{}" by its missing length, and 1e300 by the range, although it is a valid double.
  for (const char* clip : {"", "[]", "{}", R"({"length": -1})", R"({"length": "1"})",
                           R"({"length": 1, "frameRate": 0})",
                           R"({"length": 1e300})", R"({"length": 1, "events": [1]})", R"({"length": 1, "loop": 1})"}) {
    EXPECT_THROW(AnimationAssets::ParseClip(clip, "x"), FormatException) << clip;
  }
  // Two good rotation keys, 2 times and 8 values, shared by the first three curves so that only
  // the bone, property or interpolation can be what fails.
  const std::string keys = R"("times": [0, 1], "values": [0, 0, 0, 1, 0, 0, 0, 1])";
  for (const std::string& curve : std::vector<std::string>{
           R"({"humanBone": "Tail", )" + keys + "}",                           // no such bone
           R"({"humanBone": "Head", "property": "colour", )" + keys + "}",      // no such property
           R"({"humanBone": "Head", "interpolation": "cubic", )" + keys + "}",  // not taken
           R"({"humanBone": "Head", "times": [1, 0], "values": [0, 0, 0, 1, 0, 0, 0, 1]})",
           R"({"humanBone": "Head", "times": [0, 1], "values": [0, 0, 0, 1]})",
           R"({"humanBone": "Head", "times": [], "values": []})",
           R"({"humanBone": "Head", "times": [0, 1e300], "values": [0, 0, 0, 1, 0, 0, 0, 1]})"}) {
    EXPECT_THROW(AnimationAssets::ParseClip(R"({"length": 1, "curves": [)" + curve + "]}", "x"), FormatException)
        << curve;
  }
  // A state that is valid by itself; some of the cases below fail by repeating it or by naming
  // "Walk", which is neither a state nor a clip of the base.
  const std::string idle = R"({"name": "Idle", "clip": {"length": 1}})";
  for (const std::string& controller : std::vector<std::string>{
           "{}", R"({"base": []})",
        R"({"base": {"states": [)" + idle + "," + idle + "]}}",
        R"({"base": {"states": [)" + idle + R"(]}, "overrides": [{"original": "Walk", "clip": {"length": 1}}]})",
        R"({"base": {"states": [)" + idle + R"(], "defaultState": "Walk"}})",
        R"({"base": {"parameters": [{"name": "A", "type": "vector"}]}})",
        R"({"base": {"parameters": [{"name": "A"}, {"name": "A"}]}})"}) {
    EXPECT_THROW(AnimationAssets::ParseOverrideController(controller), FormatException) << controller;
  }
}

// The loaders by catalog entry, as content lists them.
TEST(AnimationAssetsTest, CatalogEntriesLoadAsClipsControllersAndSprites) {
  engine::testing::TestLoop loop;
  std::string pattern = (fs::temp_directory_path() / "hv-animation-assets-XXXXXX").string();
  // mkdtemp replaces the six X's in place, hence the mutable string, and `pattern` afterwards
  // holds the directory's real name.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  auto write = [&](const std::string& name, const std::string& bytes) {
    // The stream is a temporary, flushed and closed when the statement ends, so the file is
    // complete before it is loaded.
    std::ofstream(dir / name, std::ios::binary) << bytes;
  };
  // 4 pixels wide: the borders 1 + 2 of "Framed" fit across it, the 3 + 2 of "Overframed" do not.
  auto picture = Texture2D::Create(4, 2);
  const std::vector<uint8_t> png = picture->EncodeToPNG();
  write("thumb.png", std::string(png.begin(), png.end()));
  write("not-a-picture.png", "text");
  write("wave.clip.json", R"({"length": 1})");
  write("set.aoc.json", R"({"base": {"states": [{"name": "Idle", "clip": {"length": 1}}]}})");
  write("catalog.json", R"({"version": 1, "id": "anim", "assets": [
      {"address": "Clip", "type": "animationclip", "file": "wave.clip.json"},
      {"address": "Set", "type": "animatoroverridecontroller", "file": "set.aoc.json"},
      {"address": "Thumb", "type": "sprite", "file": "thumb.png"},
      {"address": "Framed", "type": "sprite", "file": "thumb.png", "border": [1, 0, 2, 1]},
      {"address": "Overframed", "type": "sprite", "file": "thumb.png", "border": [3, 0, 2, 0]},
      {"address": "Broken", "type": "sprite", "file": "not-a-picture.png"}]})");
  auto& assets = AssetRegistry::Instance();
  AnimationAssets::RegisterLoaders(assets);
  SpriteAssets::RegisterLoaders(assets);
  auto catalog = assets.LoadCatalogAsync((dir / "catalog.json").string());
  ASSERT_TRUE(engine::testing::RunUntil([&] { return catalog.IsCompleted(); }));
  // Completed does not mean successful. Result throws for a failed load, so a bad catalog ends the
  // test here.
  catalog.Result();
  auto clipLoad = assets.LoadAsync<AnimationClip>("Clip");
  auto set = assets.LoadAsync<AnimatorOverrideController>("Set");
  auto thumb = assets.LoadAsync<Sprite>("Thumb");
  auto broken = assets.LoadAsync<Sprite>("Broken");
  auto framed = assets.LoadAsync<Sprite>("Framed");
  auto overframed = assets.LoadAsync<Sprite>("Overframed");
  // Failed loads count as completed as well, so the two refused sprites do not hold up the wait.
  ASSERT_TRUE(engine::testing::RunUntil([&] {
    return clipLoad.IsCompleted() && set.IsCompleted() && thumb.IsCompleted() && broken.IsCompleted() &&
           framed.IsCompleted() && overframed.IsCompleted();
  }));
  // wave.clip.json has no "name", so the loader falls back to the file name up to its first dot.
  EXPECT_EQ(clipLoad.Result()->name(), "wave");
  EXPECT_EQ(set.Result()->states().size(), 1u);
  EXPECT_EQ(thumb.Result()->name(), "thumb");
  EXPECT_FLOAT_EQ(thumb.Result()->rect().width, 4.f);
  EXPECT_EQ(thumb.Result()->texture()->height(), 2);
  EXPECT_THROW(broken.Result(), FormatException);
  // Nine-slice borders (left, bottom, right, top); wider than the picture is refused.
  EXPECT_EQ(framed.Result()->border(), (Vector4{1, 0, 2, 1}));
  EXPECT_EQ(thumb.Result()->border(), Vector4{});
  EXPECT_THROW(overframed.Result(), FormatException);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
