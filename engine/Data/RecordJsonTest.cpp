#include "engine/Data/RecordJson.h"

#include "engine/Core/Exception.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <map>

namespace rjtest {

struct Vec3 {
  float x = 0, y = 0, z = 0;
};
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
};
struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

}  // namespace rjtest

HV_RECORD_COMPONENTS(rjtest::Vec3, x, y, z)
HV_RECORD_COMPONENTS(rjtest::Quat, x, y, z, w)
HV_RECORD_COMPONENTS(rjtest::Rgba, r, g, b, a)

namespace rjtest {

enum class Kind { None = 0, Sword = 3, Bow = 7 };

struct Inner {
  int id = 5;
  std::string tag = "t";
};
HV_RECORD(Inner, id, tag)

struct Everything {
  int zeta = 1;
  std::string alpha = "a";
  bool flag = true;
  float speed = 0.5f;
  Kind kind = Kind::Sword;
  std::int64_t time = 0;
  std::uint32_t uid = 0;
  Inner inner;
  std::vector<int> numbers{1, 2};
  std::vector<Inner> inners;
  std::map<std::string, float> ratios{{"a", 1.0f}};
  Vec3 position{1, 2, 3};
  Quat rotation;
  Rgba color{1, 0.5f, 0, 1};
  std::optional<Inner> maybe;
  std::shared_ptr<Inner> shared;
};
HV_RECORD(Everything, zeta, alpha, flag, speed, kind, time, uid, inner, numbers, inners, ratios, position,
          rotation, color, maybe, shared)

template <class T>
struct Envelope {
  int ua = 0;
  std::uint32_t uid = 0;
  std::int64_t time = 0;
  T data{};
  HV_RECORD_FIELDS(ua, uid, time, data)
};

struct FloatBox {
  float f = 0;
  double d = 0;
};
HV_RECORD(FloatBox, f, d)

struct Text {
  std::string s;
};
HV_RECORD(Text, s)

}  // namespace rjtest

namespace engine {
namespace {

using namespace rjtest;

TEST(RecordJson, WritesEveryFieldInDeclarationOrderCompactly) {
  Everything e;
  e.time = 1700000000123;
  e.uid = 4000000000u;
  e.inners = {Inner{9, "n"}};
  EXPECT_EQ(RecordJson::ToJson(e),
            R"({"zeta":1,"alpha":"a","flag":true,"speed":0.5,"kind":3,"time":1700000000123,"uid":4000000000,)"
            R"("inner":{"id":5,"tag":"t"},"numbers":[1,2],"inners":[{"id":9,"tag":"n"}],)"
            R"("position":{"x":1.0,"y":2.0,"z":3.0},"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},)"
            R"("color":{"r":1.0,"g":0.5,"b":0.0,"a":1.0},"maybe":{"id":5,"tag":"t"},"shared":{"id":5,"tag":"t"}})");
}

TEST(RecordJson, ReadsBackWhatItWrites) {
  Everything e;
  e.zeta = -7;
  e.alpha = "x\"y";
  e.flag = false;
  e.kind = Kind::Bow;
  e.time = std::numeric_limits<std::int64_t>::min();
  e.uid = std::numeric_limits<std::uint32_t>::max();
  e.numbers = {};
  e.inners = {Inner{1, "a"}, Inner{2, "b"}};
  e.position = {0.1f, -2.5f, 1e-30f};
  e.maybe = Inner{8, "m"};
  e.shared = std::make_shared<Inner>(Inner{6, "s"});
  const std::string text = RecordJson::ToJson(e);
  const auto back = RecordJson::FromJson<Everything>(text);
  EXPECT_EQ(RecordJson::ToJson(back), text);
  EXPECT_EQ(back.kind, Kind::Bow);
  EXPECT_EQ(back.time, std::numeric_limits<std::int64_t>::min());
  ASSERT_TRUE(back.shared);
  EXPECT_EQ(back.shared->tag, "s");
  ASSERT_EQ(back.ratios.size(), 1u);  // maps are neither written nor read
}

TEST(RecordJson, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  const auto e = RecordJson::FromJson<Everything>(
      R"({"unknown":{"deep":[1,{"x":null}]},"alpha":"b","inner":{"tag":"q","extra":1},"speed":null})");
  EXPECT_EQ(e.zeta, 1);
  EXPECT_EQ(e.alpha, "b");
  EXPECT_FLOAT_EQ(e.speed, 0.5f);  // null reads like a missing key
  EXPECT_EQ(e.inner.id, 5);
  EXPECT_EQ(e.inner.tag, "q");
  EXPECT_EQ(e.numbers, (std::vector<int>{1, 2}));
  EXPECT_FALSE(e.maybe.has_value());
  EXPECT_FALSE(e.shared);

  Everything existing;
  existing.zeta = 42;
  existing.numbers = {9};
  RecordJson::FromJsonOverwrite(R"({"numbers":[3,4,5],"maybe":{"id":2}})", existing);
  EXPECT_EQ(existing.zeta, 42);
  EXPECT_EQ(existing.numbers, (std::vector<int>{3, 4, 5}));  // a list is replaced, not merged
  ASSERT_TRUE(existing.maybe.has_value());
  EXPECT_EQ(existing.maybe->id, 2);
  EXPECT_EQ(existing.maybe->tag, "t");
}

TEST(RecordJson, TemplateEnvelopeCarriesRecordTextOrFloatPayloads) {
  Envelope<Inner> rec{12, 77, 1234567890123, Inner{3, "p"}};
  EXPECT_EQ(RecordJson::ToJson(rec), R"({"ua":12,"uid":77,"time":1234567890123,"data":{"id":3,"tag":"p"}})");
  Envelope<std::string> text{1, 2, 3, "move"};
  EXPECT_EQ(RecordJson::ToJson(text), R"({"ua":1,"uid":2,"time":3,"data":"move"})");
  Envelope<float> size{4, 5, 6, 1.25f};
  EXPECT_EQ(RecordJson::ToJson(size), R"({"ua":4,"uid":5,"time":6,"data":1.25})");
  EXPECT_EQ(RecordJson::FromJson<Envelope<float>>(R"({"data":2})").data, 2.0f);
  EXPECT_EQ(RecordJson::FromJson<Envelope<Inner>>(R"({"data":{"tag":"z"}})").data.tag, "z");
}

TEST(RecordJson, FloatsAreWrittenAsShortestRoundTripText) {
  const std::pair<float, const char*> cases[] = {
      {0.1f, "0.1"},
      {1.0f, "1.0"},
      {-0.0f, "-0.0"},
      {1.0f / 3.0f, "0.33333334"},
      {100.0f, "100.0"},
      {1e20f, "1e+20"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
      {16777217.0f, "16777216.0"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(RecordJson::ToJson(FloatBox{value, 0}), std::string(R"({"f":)") + text + R"(,"d":0.0})") << text;
  }
  EXPECT_EQ(RecordJson::ToJson(FloatBox{0, 0.1}), R"({"f":0.0,"d":0.1})");

  // Every text reads back to the very same float, across the whole range of exponents.
  for (std::uint32_t bits = 0x00000001u; bits < 0x7F800000u; bits += 0x000F4243u) {
    const float f = std::bit_cast<float>(bits);
    const float back = RecordJson::FromJson<FloatBox>(RecordJson::ToJson(FloatBox{f, 0})).f;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(back), bits) << RecordJson::ToJson(FloatBox{f, 0});
  }
}

TEST(RecordJson, FloatsBeyondFloatRangeAreRefused) {
  EXPECT_EQ(RecordJson::FromJson<FloatBox>(R"({"f":-3.4028235e+38})").f, -std::numeric_limits<float>::max());
  EXPECT_EQ(RecordJson::FromJson<FloatBox>(R"({"f":3.40282356e+38})").f, std::numeric_limits<float>::max());
  for (const char* text : {R"({"f":1e39})", R"({"f":-3.4028236e+38})", R"({"f":1e308})"}) {
    EXPECT_THROW(RecordJson::FromJson<FloatBox>(text), engine::FormatException) << text;
  }
  // A double field keeps the whole double range.
  EXPECT_EQ(RecordJson::FromJson<FloatBox>(R"({"d":1e39})").d, 1e39);
}

TEST(RecordJson, NonFiniteFloatIsWrittenAsNullAndReadsAsDefault) {
  const std::string text = RecordJson::ToJson(FloatBox{std::nanf(""), std::numeric_limits<double>::infinity()});
  EXPECT_EQ(text, R"({"f":null,"d":null})");
  FloatBox box{2, 3};
  RecordJson::FromJsonOverwrite(text, box);
  EXPECT_EQ(box.f, 2.0f);
}

TEST(RecordJson, EscapesTextsAndReplacesIllFormedUtf8) {
  EXPECT_EQ(RecordJson::ToJson(Text{"q\"b\\n\n\t\x01/\xC3\xA9"}), R"({"s":"q\"b\\n\n\t\u0001/é"})");
  EXPECT_EQ(RecordJson::ToJson(Text{std::string("a\0b", 3)}), R"({"s":"a\u0000b"})");
  EXPECT_EQ(RecordJson::ToJson(Text{"x\xFFy\xED\xA0\x80"}), "{\"s\":\"x\xEF\xBF\xBDy\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"}");
  const std::string emoji = "\xF0\x9F\x91\x8D";
  EXPECT_EQ(RecordJson::FromJson<Text>(RecordJson::ToJson(Text{emoji})).s, emoji);
  EXPECT_EQ(RecordJson::FromJson<Text>(R"({"s":"\ud83d\udc4d"})").s, emoji);
}

TEST(RecordJson, MalformedOrWrongTypedJsonIsAReportedError) {
  const std::string deep = std::string(20000, '[') + std::string(20000, ']');
  const std::string cases[] = {
      "",
      "{",
      "{\"zeta\":1,}",
      "{}x",
      "[1]",
      "null",
      "\"text\"",
      "{\"s\":\"\xFF\"}",  // ill-formed UTF-8 inside the text
      deep,
      R"({"zeta":"1"})",
      R"({"zeta":1.5})",
      R"({"zeta":4294967296})",
      R"({"uid":-1})",
      R"({"flag":1})",
      R"({"alpha":2})",
      R"({"speed":"fast"})",
      R"({"kind":"Bow"})",
      R"({"inner":5})",
      R"({"numbers":{}})",
      R"({"numbers":[1,"2"]})",
      R"({"position":[1,2,3]})",
  };
  for (const auto& text : cases) {
    EXPECT_THROW(RecordJson::FromJson<Everything>(text), std::exception) << text.substr(0, 40);
  }
  // Deep nesting under an unknown key is fine: it is parsed without recursion and skipped.
  EXPECT_NO_THROW(RecordJson::FromJson<Everything>("{\"u\":" + deep + "}"));
}

TEST(RecordJson, ErrorMessageNamesTheFieldButNotTheValue) {
  try {
    RecordJson::FromJson<Everything>(R"({"alpha":12345678})");
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("alpha"), std::string::npos);
    EXPECT_EQ(std::string(e.what()).find("12345678"), std::string::npos);
  }
  try {
    RecordJson::FromJson<Everything>(R"({"alpha":"secret-token)");
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace engine
