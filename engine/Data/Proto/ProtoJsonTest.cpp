/*
 * Pins down the exact JSON text that Format writes and what Parse accepts, skips or refuses, using
 * generated sample messages. Small helpers build option variants and nested input. Expected texts
 * are compared character by character, so a change in member order, spacing or number form shows
 * up at once. Round trips go the other way, parsing the text and comparing messages through
 * ProtoEquality, and refusals are expected as FormatException. The tests share no mutable state,
 * so they can run in any order.
 */
#include "engine/Core/Exception.h"
#include "engine/Data/Proto/ProtoJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/Data/Proto/ProtoEquality.h"
#include "protojson_cases.pb.h"

namespace engine {
namespace {

using protojson_test::BatchMessageResponse;
using protojson_test::Choice;
using protojson_test::EchoRequest;
using protojson_test::Known;
using protojson_test::Maps;
using protojson_test::Node;
using protojson_test::PrizeBox;
using protojson_test::Scalars;
using protojson_test::StatusRequest;

// Layout stays Compact. With defaults off, an expected text holds just the fields a test sets,
// which keeps it short and unaffected by unset scalars, lists and maps.
ProtoJsonFormatOptions WithoutDefaults() {
  ProtoJsonFormatOptions options;
  options.formatDefaultValues = false;
  return options;
}

// Leaves formatDefaultValues on, so expected texts in this layout also list unset fields without
// presence. A test that wants both settings changes the returned copy.
ProtoJsonFormatOptions Spaced() {
  ProtoJsonFormatOptions options;
  options.layout = ProtoJsonLayout::Spaced;
  return options;
}

// `levels` message objects nested through `field`, the outermost counting as one.
std::string NestedNodes(int levels, const std::string& open, const std::string& close) {
  std::string text;
  // Starts at 1 because the innermost {"value":1} is itself a level. With levels = 3 and open =
  // {"child": the result is {"child":{"child":{"value":1}}}, and with levels = 1 neither loop
  // runs.
  for (int i = 1; i < levels; ++i) text += open;
  text += R"({"value":1})";
  for (int i = 1; i < levels; ++i) text += close;
  return text;
}

// The prize item is added after both colors are set, yet prizeItems is written before them, so the
// order of setter calls has no effect on the text either. Turning defaults off drops
// prizeBoxImageUrl and leaves the order of the rest alone.
TEST(ProtoJsonFormat, WritesMembersInFieldNumberOrderNotDeclarationOrder) {
  PrizeBox box;
  box.set_prizeboxid("b1");
  box.set_prizeboxtype(protojson_test::GOLD);
  box.set_startcolor("#fff");
  box.set_endcolor("red");
  auto* item = box.add_prizeitems();
  item->set_prizetype("currency");
  item->set_prizeid("gold");
  item->set_quantity(2);

  EXPECT_EQ(ProtoJson::Format(box),
            R"({"prizeBoxId":"b1","prizeBoxType":4,"prizeBoxImageUrl":"",)"
            R"("prizeItems":[{"prizeType":"currency","prizeId":"gold","quantity":2}],)"
            R"("startColor":"#fff","endColor":"red"})");
  EXPECT_EQ(ProtoJson::Format(box, WithoutDefaults()),
            R"({"prizeBoxId":"b1","prizeBoxType":4,)"
            R"("prizeItems":[{"prizeType":"currency","prizeId":"gold","quantity":2}],)"
            R"("startColor":"#fff","endColor":"red"})");
}

TEST(ProtoJsonFormat, WritesFieldsWithoutPresenceAtTheirDefaultsOnlyWhenAsked) {
  StatusRequest status;
  status.set_action("status");
  // userId is a bare 0 here. A 64-bit integer would show its default as the string "0".
  EXPECT_EQ(ProtoJson::Format(status),
            R"({"action":"status","env":"","uid":"","userId":0,"userName":"",)"
            R"("profileImageUrl":"","worldId":"","worldName":""})");
  EXPECT_EQ(ProtoJson::Format(status, WithoutDefaults()), R"({"action":"status"})");

  // Lists and maps count as fields without presence; an unset message field does not.
  Node node;
  EXPECT_EQ(ProtoJson::Format(node), R"({"value":0,"children":[],"named":{}})");
  EXPECT_EQ(ProtoJson::Format(node, WithoutDefaults()), "{}");
  // Merely asking for the mutable child sets its presence. The field is then written as {} even
  // with defaults off, since an empty message that is set differs from one that is not.
  node.mutable_child();
  EXPECT_EQ(ProtoJson::Format(node, WithoutDefaults()), R"({"child":{}})");
}

TEST(ProtoJsonFormat, WritesOptionalMembersExactlyWhenSet) {
  EchoRequest echo;
  echo.set_action("echo");
  echo.set_room("");
  // Both option sets must give the same text: room is set to an empty string, and presence decides
  // whether it is written, not its value.
  for (const auto& options : {ProtoJsonFormatOptions{}, WithoutDefaults()}) {
    EXPECT_EQ(ProtoJson::Format(echo, options), R"({"action":"echo","room":""})");
  }

  Scalars scalars;
  scalars.set_maybecount(0);
  scalars.set_maybeflag(false);
  EXPECT_EQ(ProtoJson::Format(scalars, WithoutDefaults()), R"({"maybeCount":0,"maybeFlag":false})");
  scalars.clear_maybecount();
  // Searches for the name instead of comparing the whole text, because with defaults on every
  // Scalars field without presence is written too. maybeCount has presence and was cleared, so the
  // option must not bring it back.
  EXPECT_EQ(ProtoJson::Format(scalars).find("maybeCount"), std::string::npos);

  // Parsing keeps presence: a member given with its default value is set.
  const auto parsed = ProtoJson::Parse<Scalars>(R"({"maybeCount":0})");
  EXPECT_TRUE(parsed.has_maybecount());
  EXPECT_FALSE(parsed.has_maybeflag());
}

TEST(ProtoJsonFormat, WritesEnumsAsNumbersAndReadsThemByNameOrNumber) {
  Scalars scalars;
  scalars.set_kind(protojson_test::GOLD);
  scalars.add_kinds(protojson_test::WOOD);
  scalars.add_kinds(static_cast<protojson_test::BoxKind>(99));  // open enum keeps any number
  const std::string text = ProtoJson::Format(scalars, WithoutDefaults());
  EXPECT_EQ(text, R"({"kind":4,"kinds":[1,99]})");
  // Kind 99 has no name in the enum, so this round trip works only because enums travel as
  // numbers.
  EXPECT_TRUE(ProtoEquality::Equals(ProtoJson::Parse<Scalars>(text), scalars));

  EXPECT_EQ(ProtoJson::Parse<Scalars>(R"({"kind":"GOLD"})").kind(), protojson_test::GOLD);
  EXPECT_EQ(ProtoJson::Parse<Scalars>(R"({"kind":4})").kind(), protojson_test::GOLD);
  // A value name the enum does not know is skipped like an unknown member.
  EXPECT_EQ(ProtoJson::Parse<Scalars>(R"({"kind":"PLATINUM"})").kind(), protojson_test::BOX_KIND_UNSPECIFIED);
  // In a list, an unknown name removes its element instead of leaving a zero in its place. Three
  // entries become two, so later elements can move to a lower index than they had in the text.
  EXPECT_EQ(ProtoJson::Parse<Scalars>(R"({"kinds":["WOOD","PLATINUM",4]})").kinds_size(), 2);
}

TEST(ProtoJsonFormat, WritesSixtyFourBitIntegersAsStrings) {
  Scalars scalars;
  scalars.set_i32(-7);
  // 4000000000 is above the largest signed 32-bit value, so it would come out negative if written
  // through a signed type. As a 32-bit field it stays a plain number, while i64 is quoted even for
  // a value as small as 10.
  scalars.set_u32(4000000000U);
  scalars.set_i64(10);
  scalars.set_u64(std::numeric_limits<std::uint64_t>::max());
  scalars.set_s64(std::numeric_limits<std::int64_t>::min());
  scalars.set_f64(1);
  scalars.add_longs(-1);
  EXPECT_EQ(ProtoJson::Format(scalars, WithoutDefaults()),
            R"({"i32":-7,"i64":"10","u32":4000000000,"u64":"18446744073709551615",)"
            R"("s64":"-9223372036854775808","f64":"1","longs":["-1"]})");
}

TEST(ProtoJsonParse, AcceptsIntegersAsNumbersOrDecimalStrings) {
  struct Case {
    const char* json;
    std::int64_t i64;
  };
  // The largest int64 given as a bare number must arrive exactly. Read through a double it would
  // round up to 9223372036854775808, which no longer fits. Exponent and fraction forms are
  // accepted when the value is whole, so 1e3 gives 1000 and "5.0" gives 5.
  for (const Case& c : {Case{R"({"i64":"10"})", 10}, Case{R"({"i64":10})", 10},
                        Case{R"({"i64":"-9223372036854775808"})", std::numeric_limits<std::int64_t>::min()},
                        Case{R"({"i64":9223372036854775807})", std::numeric_limits<std::int64_t>::max()},
                        Case{R"({"i64":1e3})", 1000}, Case{R"({"i64":"5.0"})", 5}}) {
    EXPECT_EQ(ProtoJson::Parse<Scalars>(c.json).i64(), c.i64) << c.json;
  }
  EXPECT_EQ(ProtoJson::Parse<BatchMessageResponse>(R"({"timestamp":"1700000000000"})").timestamp(),
            ProtoJson::Parse<BatchMessageResponse>(R"({"timestamp":1700000000000})").timestamp());
  EXPECT_EQ(ProtoJson::Parse<Scalars>(R"({"i32":"-12"})").i32(), -12);
  EXPECT_EQ(ProtoJson::Parse<Scalars>(R"({"u64":"18446744073709551615"})").u64(),
            std::numeric_limits<std::uint64_t>::max());
}

TEST(ProtoJsonFormat, WritesFloatsAsTheShortestTextThatReadsBack) {
  struct Case {
    double value;
    const char* asDouble;
    const char* asFloat;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // The same value goes through a double and a float field, since the shortest text depends on the
  // width: 1/3 needs sixteen digits as a double but eight as a float. A float widened to double
  // before printing would turn 0.1 into 0.10000000149011612. Infinities and NaN are quoted because
  // JSON has no number literal for them.
  for (const Case& c : {Case{0.1, "0.1", "0.1"}, Case{100, "100", "100"}, Case{-2.5, "-2.5", "-2.5"},
                        Case{1e21, "1e+21", "1e+21"}, Case{1.0 / 3, "0.3333333333333333", "0.33333334"},
                        Case{inf, R"("Infinity")", R"("Infinity")"}, Case{-inf, R"("-Infinity")", R"("-Infinity")"},
                        Case{std::nan(""), R"("NaN")", R"("NaN")"}}) {
    Scalars scalars;
    scalars.set_db(c.value);
    scalars.set_fl(static_cast<float>(c.value));
    const std::string text = ProtoJson::Format(scalars, WithoutDefaults());
    EXPECT_EQ(text, std::string(R"({"fl":)") + c.asFloat + R"(,"db":)" + c.asDouble + "}");
    // For the NaN case this also relies on ProtoEquality treating two NaN values as equal, which
    // the == operator on floating-point values does not.
    EXPECT_TRUE(ProtoEquality::Equals(ProtoJson::Parse<Scalars>(text), scalars)) << text;
  }
  EXPECT_EQ(ProtoJson::Parse<Scalars>(R"({"db":"2.5"})").db(), 2.5);
}

TEST(ProtoJsonFormat, WritesBytesAsBase64AndReadsEitherAlphabet) {
  Scalars scalars;
  // The explicit length is needed because the data starts with a zero byte, where construction
  // from a plain C string would stop. The bytes encode to AP/+EA==, which contains both characters
  // that differ in the URL-safe alphabet.
  scalars.set_raw(std::string("\x00\xff\xfe\x10", 4));
  EXPECT_EQ(ProtoJson::Format(scalars, WithoutDefaults()), R"({"raw":"AP/+EA=="})");
  // The second form uses _ and - for / and + and also leaves out the padding. Both must decode to
  // the same four bytes.
  for (const char* json : {R"({"raw":"AP/+EA=="})", R"({"raw":"AP_-EA"})"}) {
    EXPECT_EQ(ProtoJson::Parse<Scalars>(json).raw(), scalars.raw()) << json;
  }
}

TEST(ProtoJsonFormat, EscapesStringsAsJsonRequiresAndReplacesIllFormedUtf8) {
  Scalars scalars;
  scalars.set_text("a\"b\\c\n\x01 \xe3\x81\x82");
  EXPECT_EQ(ProtoJson::Format(scalars, WithoutDefaults()), "{\"text\":\"a\\\"b\\\\c\\n\\u0001 \xe3\x81\x82\"}");
  EXPECT_EQ(ProtoJson::Parse<Scalars>(ProtoJson::Format(scalars)).text(), scalars.text());
  // Ill-formed UTF-8 is written as U+FFFD, as by every JSON writer (JsonTextTest).
  scalars.set_text("a\xff");
  // This direction loses data: the replacement character reads back as itself, not as the original
  // byte, so there is no round-trip check here.
  EXPECT_EQ(ProtoJson::Format(scalars, WithoutDefaults()), "{\"text\":\"a\xEF\xBF\xBD\"}");
}

TEST(ProtoJsonFormat, WritesMapsWithKeysAsStringsInKeyOrder) {
  Maps maps;
  (*maps.mutable_counts())["b"] = 2;
  (*maps.mutable_counts())["a"] = 1;
  (*maps.mutable_items())[-5].set_quantity(3);
  (*maps.mutable_items())[10].set_prizeid("x");
  (*maps.mutable_flags())[true] = "yes";
  (*maps.mutable_kinds())[7] = protojson_test::WOOD;
  // "b" was inserted before "a", so the expected text shows sorting, not insertion order. JSON
  // member names must be strings, which is why the integer and bool keys are quoted, while enum
  // values in a map remain numbers.
  const std::string text = ProtoJson::Format(maps, WithoutDefaults());
  EXPECT_EQ(text, R"({"counts":{"a":1,"b":2},"items":{"-5":{"quantity":3},"10":{"prizeId":"x"}},)"
                  R"("flags":{"true":"yes"},"kinds":{"7":1}})");
  EXPECT_TRUE(ProtoEquality::Equals(ProtoJson::Parse<Maps>(text), maps));
  // An unknown enum name drops the whole map entry, key included, so key 2 is missing instead of
  // mapping to zero.
  EXPECT_EQ(ProtoJson::Parse<Maps>(R"({"kinds":{"1":"GOLD","2":"PLATINUM"}})").kinds_size(), 1);
}

TEST(ProtoJsonFormat, WritesTheSetOneofMemberOnly) {
  Choice choice;
  EXPECT_EQ(ProtoJson::Format(choice), R"({"id":0})");
  // Assigning zero still selects this oneof member, so it is written even though it holds its
  // default value. It is quoted because it is a 64-bit integer.
  choice.set_amount(0);
  EXPECT_EQ(ProtoJson::Format(choice), R"({"id":0,"amount":"0"})");
  // Selecting item clears amount, since a oneof holds one member at a time. With defaults off, id
  // disappears as well.
  choice.mutable_item()->set_quantity(1);
  EXPECT_EQ(ProtoJson::Format(choice, WithoutDefaults()), R"({"item":{"quantity":1}})");
  EXPECT_EQ(ProtoJson::Parse<Choice>(R"({"note":"hi"})").payload_case(), Choice::kNote);
}

TEST(ProtoJsonFormat, WritesWellKnownTypesInTheirStandardForms) {
  Known known;
  // Setting seconds to zero still creates the timestamp message, so the epoch is written instead
  // of the field being left out.
  known.mutable_at()->set_seconds(0);
  (*known.mutable_custom()->mutable_fields())["n"].set_number_value(1.5);
  (*known.mutable_custom()->mutable_fields())["l"].mutable_list_value()->add_values()->set_string_value("s");
  known.mutable_any()->set_null_value(google::protobuf::NULL_VALUE);
  known.mutable_wrapped()->set_value(9);
  const std::string text = ProtoJson::Format(known);
  // Struct members come out in key order, "l" before "n". The wrapped 64-bit value follows the
  // same string rule as a plain field, and the null value appears as a bare null.
  EXPECT_EQ(text, R"({"at":"1970-01-01T00:00:00Z","custom":{"l":["s"],"n":1.5},"any":null,"wrapped":"9"})");
  EXPECT_TRUE(ProtoEquality::Equals(ProtoJson::Parse<Known>(text), known));

  struct Case {
    std::int64_t seconds;
    std::int32_t nanos;
    const char* text;
  };
  // The fraction is written with three, six or nine digits, whichever is the fewest that keeps the
  // value: 10000000 nanoseconds give .010. Nanos count forward from the second even before 1970,
  // so -1 second plus 999999000 nanoseconds is one microsecond before the epoch. The last two
  // cases are a leap day in a century year and the earliest time allowed.
  for (const Case& c : {Case{1700000000, 10000000, "2023-11-14T22:13:20.010Z"},
                        Case{-1, 999999000, "1969-12-31T23:59:59.999999Z"},
                        Case{951782400, 1, "2000-02-29T00:00:00.000000001Z"},
                        Case{-62135596800, 0, "0001-01-01T00:00:00Z"}}) {
    Known only;
    only.mutable_at()->set_seconds(c.seconds);
    only.mutable_at()->set_nanos(c.nanos);
    const std::string expected = std::string(R"({"at":")") + c.text + "\"}";
    EXPECT_EQ(ProtoJson::Format(only), expected);
    EXPECT_TRUE(ProtoEquality::Equals(ProtoJson::Parse<Known>(expected), only)) << c.text;
  }
  // An offset is folded into UTC.
  const auto shifted = ProtoJson::Parse<Known>(R"({"at":"2023-11-15T07:13:20.01+09:00"})");
  // 07:13:20 at +09:00 is 22:13:20 UTC on the day before, which is the first instant of the table
  // above. The fraction .01 means ten million nanoseconds, just like .010.
  EXPECT_EQ(shifted.at().seconds(), 1700000000);
  EXPECT_EQ(shifted.at().nanos(), 10000000);
}

TEST(ProtoJsonFormat, SpacedLayoutIsTheRoomChannelFrameText) {
  StatusRequest status;
  status.set_action("status");
  status.set_env("dev");
  status.set_uid("42");
  status.set_worldid("room-a");
  EXPECT_EQ(ProtoJson::Format(status, Spaced()),
            R"({ "action": "status", "env": "dev", "uid": "42", "userId": 0, "userName": "", )"
            R"("profileImageUrl": "", "worldId": "room-a", "worldName": "" })");

  BatchMessageResponse batch;
  batch.set_action("bmsg");
  batch.add_data("a");
  batch.add_data("b");
  batch.set_timestamp(5);
  EXPECT_EQ(ProtoJson::Format(batch, Spaced()),
            R"({ "action": "bmsg", "room": "", "data": [ "a", "b" ], "timestamp": "5" })");

  PrizeBox box;
  box.add_prizeitems()->set_quantity(1);
  // The layout applies at each depth, so the object inside the list gets the same inner spaces as
  // the outermost one.
  EXPECT_EQ(ProtoJson::Format(box, Spaced()),
            R"({ "prizeBoxId": "", "prizeBoxType": 0, "prizeBoxImageUrl": "", )"
            R"("prizeItems": [ { "prizeType": "", "prizeId": "", "quantity": 1 } ], "startColor": "", "endColor": "" })");
  Node empty;
  // Empty lists and objects hold a single space between their brackets, not two.
  EXPECT_EQ(ProtoJson::Format(empty, Spaced()), R"({ "value": 0, "children": [ ], "named": { } })");
  EXPECT_EQ(ProtoJson::Format(empty, [] {
              auto o = Spaced();
              o.formatDefaultValues = false;
              return o;
            }()),
            "{ }");
}

TEST(ProtoJsonParse, IgnoresMembersThatNameNoField) {
  // Skipped whatever their value, also nested far past the limit.
  const std::string deep = std::string(50, '[') + R"({"a":)" + NestedNodes(30, R"({"b":)", "}") + "}" +
                           std::string(50, ']');
  // The unknown member comes first, so the fields after it are read correctly only if the skip
  // ends at exactly the right bracket. The prize item has an unknown member of its own, so
  // skipping is checked inside nested messages too.
  const auto box = ProtoJson::Parse<PrizeBox>(R"({"extra":)" + deep + R"(,"prizeItems":[{"quantity":2,"newer":null}],)" +
                                              R"("action":"x","prizeBoxType":2,"more":{"x":1}})");
  EXPECT_EQ(box.prizeboxtype(), 2);
  ASSERT_EQ(box.prizeitems_size(), 1);
  EXPECT_EQ(box.prizeitems(0).quantity(), 2);
}

TEST(ProtoJsonParse, MatchesJsonNamesAndDeclaredNames) {
  EXPECT_EQ(ProtoJson::Parse<Scalars>(R"({"snakeCaseName":"a"})").snake_case_name(), "a");
  EXPECT_EQ(ProtoJson::Parse<Scalars>(R"({"snake_case_name":"b"})").snake_case_name(), "b");
  Scalars scalars;
  scalars.set_snake_case_name("c");
  // Both spellings are read, but only the JSON name is written.
  EXPECT_EQ(ProtoJson::Format(scalars, WithoutDefaults()), R"({"snakeCaseName":"c"})");
}

TEST(ProtoJsonParse, NullLeavesAFieldAtItsDefault) {
  // Null is accepted in place of a whole list, although a null element inside a list is refused.
  // For an optional field it means not set, unlike an explicit 0.
  const auto scalars = ProtoJson::Parse<Scalars>(R"({"text":null,"i64":null,"maybeCount":null,"longs":null})");
  EXPECT_TRUE(ProtoEquality::Equals(scalars, Scalars()));
  EXPECT_FALSE(scalars.has_maybecount());
  // google.protobuf.Value is the exception, because null is one of the values it can hold. The
  // field becomes set instead of staying absent.
  EXPECT_TRUE(ProtoJson::Parse<Known>(R"({"any":null})").has_any());
}

TEST(ProtoJsonParse, MessagesNestAtMostOneLevelMoreThanTheLimit) {
  struct Case {
    const char* how;
    std::string open;
    std::string close;
    int deepestThatParses;  // message levels, the outermost counting as one
  };
  // With the default limit of 10, level 11 of a singular field begins with ten objects open and is
  // accepted. Through a map each level opens two objects, so level 6 begins with 2 * 5 = 10 open
  // and passes, while level 7 would begin with 12.
  for (const Case& c : {Case{"singular field", R"({"child":)", "}", 11},
                        // List brackets do not count; only objects do.
                        Case{"list", R"({"children":[)", "]}", 11},
                        // The map's own object counts as an open object too.
                        Case{"map value", R"({"named":{"k":)", "}}", 6}}) {
    // Each case checks both sides of its boundary, so a limit that is off by one in either
    // direction fails.
    EXPECT_NO_THROW(ProtoJson::Parse<Node>(NestedNodes(c.deepestThatParses, c.open, c.close))) << c.how;
    EXPECT_THROW(ProtoJson::Parse<Node>(NestedNodes(c.deepestThatParses + 1, c.open, c.close)), engine::FormatException)
        << c.how;
  }
  ProtoJsonParseOptions options;
  // The third message begins with two objects open, which the limit allows; a fourth would begin
  // with three.
  options.recursionLimit = 2;
  EXPECT_NO_THROW(ProtoJson::Parse<Node>(NestedNodes(3, R"({"child":)", "}"), options));
  EXPECT_THROW(ProtoJson::Parse<Node>(NestedNodes(4, R"({"child":)", "}"), options), engine::FormatException);
}

TEST(ProtoJsonParse, StructObjectsAndListsCountTowardsTheLimit) {
  // Known is level 1, the Struct level 2: nine more objects reach eleven.
  const auto nested = [](int depth, const char* open, const char* close) {
    std::string text = R"({"custom":{"x":)";
    for (int i = 0; i < depth; ++i) text += open;
    text += "1";
    for (int i = 0; i < depth; ++i) text += close;
    return text + "}}";
  };
  EXPECT_NO_THROW(ProtoJson::Parse<Known>(nested(9, R"({"a":)", "}")));
  EXPECT_THROW(ProtoJson::Parse<Known>(nested(10, R"({"a":)", "}")), engine::FormatException);
  // Lists inside a Struct use up the limit just like objects, whereas the brackets of a repeated
  // message field in the test above are free.
  EXPECT_NO_THROW(ProtoJson::Parse<Known>(nested(9, "[", "]")));
  EXPECT_THROW(ProtoJson::Parse<Known>(nested(10, "[", "]")), engine::FormatException);
}

TEST(ProtoJsonParse, ReportsMalformedDocumentsAsErrors) {
  // A parser that recursed once per bracket without a bound could exhaust the stack on this input.
  // Used as a whole document it has the wrong kind for a message, but inside a Value field lists
  // are legal, so there the nesting limit has to stop it.
  const std::string deepArray = std::string(100000, '[') + std::string(100000, ']');
  const std::string deepStruct = R"({"any":)" + deepArray + "}";
  // Parsing is stricter than formatting: ill-formed UTF-8 in the input is refused, not replaced
  // with U+FFFD.
  const std::string badUtf8 = "{\"text\":\"\xff\"}";
  // The element type is spelled out because the list mixes string literals with std::string
  // objects. Several numbers sit just out of range: 9223372036854775808 is one above the int64
  // maximum, and 1e39 is above the largest float. Quoting does not loosen the rules either, so "
  // 1" with its space, "inf" and "true" are refused.
  for (const std::string& json : std::initializer_list<std::string>{
           "", " ", "{", "not json", "{} {}", "[]", "\"text\"", "null", R"({"i32":1,})", R"({'i32':1})",
           R"({"i32":"abc"})", R"({"i32":true})", R"({"i32":1.5})", R"({"i32":4294967296})",
           R"({"u32":-1})", R"({"i64":"9223372036854775808"})", R"({"i64":" 1"})", R"({"fl":1e39})",
           R"({"db":"inf"})", R"({"db":true})", R"({"flag":1})", R"({"flag":"true"})", R"({"text":5})",
           R"({"raw":"@@@@"})", R"({"kind":{}})", R"({"longs":[1,null]})", R"({"longs":{}})",
           R"({"maybeCount":[]})", badUtf8, deepArray}) {
    // The input is cut to 40 characters so that a failure on the huge array does not flood the
    // test output.
    EXPECT_THROW(ProtoJson::Parse<Scalars>(json), engine::FormatException) << json.substr(0, 40);
  }
  for (const char* json : {R"({"prizeItems":{}})", R"({"prizeItems":[1]})", R"({"prizeItems":[null]})"}) {
    EXPECT_THROW(ProtoJson::Parse<PrizeBox>(json), engine::FormatException) << json;
  }
  // Naming two members of one oneof is an error instead of the last one winning. An empty item
  // object counts as naming it.
  for (const char* json : {R"({"note":"a","amount":1})", R"({"item":{},"note":"a"})"}) {
    EXPECT_THROW(ProtoJson::Parse<Choice>(json), engine::FormatException) << json;
  }
  // Map keys must read as the key type, so "x" is no integer and "yes" is no bool. A null map
  // value is refused, as a null list element is.
  for (const char* json : {R"({"counts":{"a":null}})", R"({"items":{"x":{}}})", R"({"flags":{"yes":"a"}})",
                           R"({"counts":[]})"}) {
    EXPECT_THROW(ProtoJson::Parse<Maps>(json), engine::FormatException) << json;
  }
  // The times fail for a day that does not exist in 2023, a space instead of the T, a missing UTC
  // offset and a tenth fraction digit, which is finer than a nanosecond.
  for (const char* json : {R"({"at":"2023-02-29T00:00:00Z"})", R"({"at":"2023-01-01 00:00:00Z"})",
                           R"({"at":"2023-01-01T00:00:00"})", R"({"at":"2023-01-01T00:00:00.0000000001Z"})",
                           R"({"at":1700000000})", R"({"custom":[]})", R"({"wrapped":"x"})"}) {
    EXPECT_THROW(ProtoJson::Parse<Known>(json), engine::FormatException) << json;
  }
  EXPECT_THROW(ProtoJson::Parse<Known>(deepStruct), engine::FormatException);
}

TEST(ProtoJsonParse, ErrorsNameTheByteOffsetAndNeverQuoteTheInput) {
  // An answer may carry a sign-in token; whatever is wrong with it, no part of the
  // token may reach the message (and from there the log or a dialog).
  const std::string token = "eyJhbGciOiJIUzI1NiJ9.c2VjcmV0LXRva2Vu.Zm9vYmFy";
  // Twenty bytes long, so a token cut after 30 characters must be reported at byte 20 + 30 = 50.
  // Offsets count from zero and point at the offending byte, or at the end of the text when it
  // stops too early.
  const std::string head = R"({"i32": 1, "text": ")";
  struct Case {
    const char* name;
    std::string json;
    std::function<void(const std::string&)> parse;
    // Empty when the text is valid JSON but a value does not fit its field. Those cases check only
    // that the input is not quoted.
    std::optional<std::size_t> offset;  // where the text is malformed
  };
  // Each lambda fixes one message type, so a single table can hold cases for different messages
  // behind the same function signature.
  const auto scalars = [](const std::string& json) { ProtoJson::Parse<Scalars>(json); };
  const auto known = [](const std::string& json) { ProtoJson::Parse<Known>(json); };
  const auto maps = [](const std::string& json) { ProtoJson::Parse<Maps>(json); };
  const Case cases[] = {
      {"cut before the closing quote", head + token, scalars, head.size() + token.size()},
      {"cut inside the token", head + token.substr(0, 30), scalars, head.size() + 30},
      {"a control character in the token", head + token + "\x01" + token + "\"}", scalars,
       head.size() + token.size()},
      {"a broken literal after the token", head + token + R"(", "flag": tru)", scalars,
       head.size() + token.size() + 14},
      {"the token in a number field", R"({"i32": ")" + token + R"("})", scalars, std::nullopt},
      {"the token in a float field", R"({"db": ")" + token + R"("})", scalars, std::nullopt},
      {"the token as a time", R"({"at": ")" + token + R"("})", known, std::nullopt},
      {"the token as a map key", R"({"items": {")" + token + R"(": {}}})", maps, std::nullopt},
      {"the token in a wrapped number", R"({"wrapped": ")" + token + R"("})", known, std::nullopt},
  };
  for (const Case& c : cases) {
    // Declared outside the try block so the checks below can read it. If parsing succeeds,
    // ADD_FAILURE records that and the loop goes on with an empty message.
    std::string message;
    try {
      c.parse(c.json);
      ADD_FAILURE() << c.name << ": parsed";
    } catch (const FormatException& e) {
      message = e.what();
    }
    // Looks for both ends of the token, so a message that quotes only the beginning or only the
    // end of it is caught as well.
    EXPECT_EQ(message.find(token.substr(0, 8)), std::string::npos) << c.name << ": " << message;
    EXPECT_EQ(message.find(token.substr(token.size() - 8)), std::string::npos) << c.name << ": " << message;
    if (c.offset) {
      // The colon after the number makes the match exact; without it, an expected 50 would also
      // match a reported 501.
      EXPECT_NE(message.find("at byte " + std::to_string(*c.offset) + ":"), std::string::npos)
          << c.name << ": " << message;
    }
  }
}

TEST(ProtoJsonParse, ReplacesWhatTheTargetHeldBefore) {
  PrizeBox box;
  box.set_startcolor("red");
  box.add_prizeitems();
  // The list would keep its old element and the start color its old value if Parse merged into the
  // target instead of clearing it first.
  ProtoJson::Parse(R"({"endColor":"blue"})", box);
  EXPECT_EQ(box.startcolor(), "");
  EXPECT_EQ(box.prizeitems_size(), 0);
  EXPECT_EQ(box.endcolor(), "blue");
}

TEST(ProtoJsonFormat, ReportsValuesThatHaveNoJsonForm) {
  Known known;
  // The first second after 9999-12-31T23:59:59Z, so one second less would still have a text form.
  known.mutable_at()->set_seconds(253402300800);  // year 10000
  EXPECT_THROW(ProtoJson::Format(known), engine::FormatException);
  // The timestamp has to go first, or it would make the next Format throw and hide whether the
  // empty Value is refused.
  known.Clear();
  known.mutable_any();  // a Value with no kind
  EXPECT_THROW(ProtoJson::Format(known), engine::FormatException);
  // A plain double field writes NaN as the string "NaN", but a Value can hold strings too, so that
  // text would read back as a string and not as a number.
  known.mutable_any()->set_number_value(std::nan(""));
  EXPECT_THROW(ProtoJson::Format(known), engine::FormatException);
}

}  // namespace
}  // namespace engine
