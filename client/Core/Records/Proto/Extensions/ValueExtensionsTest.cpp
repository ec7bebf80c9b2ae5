/*
 * Pins down the conversions between engine types and protobuf messages: rounding on the way out,
 * leniency towards items of the wrong kind, and the exceptions for missing, short or out-of-range
 * input. The inputs are mostly chosen to land on a boundary, such as an exact half after scaling.
 */
#include "Core/Records/Proto/Extensions/StructExtension.h"
#include "Core/Records/Proto/Extensions/TimestampExtensions.h"
#include "Core/Records/Proto/Extensions/ValueExtension.h"
#include "Core/Records/Proto/Extensions/Vector3Extensions.h"

#include "engine/Core/Exception.h"

#include <gtest/gtest.h>

namespace {

using namespace hv::data;

TEST(StructExtension, RoundsToTwoDecimalsHalvesToEvenAndReadsTheRoundedValues) {
  google::protobuf::Struct s = StructExtension::ToStruct({0.125f, 0.375f, -0.125f});
  ASSERT_EQ(s.fields_size(), 3);
  EXPECT_EQ(s.fields().at("x").number_value(), 0.12);
  EXPECT_EQ(s.fields().at("y").number_value(), 0.38);
  EXPECT_EQ(s.fields().at("z").number_value(), -0.12);
  engine::Vector3 back = StructExtension::ToVector3(s);
  EXPECT_EQ(back.x, 0.12f);
  EXPECT_EQ(back.y, 0.38f);
  EXPECT_EQ(back.z, -0.12f);
  EXPECT_EQ(StructExtension::ToStruct({2.5f, 0, 0}).fields().at("x").number_value(), 2.5);
}

// The two failures differ on purpose in the reader: y is present as text and reads 0, while the
// erased z throws.
TEST(StructExtension, MissingFieldThrowsAndOtherKindsReadZero) {
  google::protobuf::Struct s = StructExtension::ToStruct({1, 2, 3});
  (*s.mutable_fields())["y"].set_string_value("2");
  EXPECT_EQ(StructExtension::ToVector3(s).y, 0.0f);
  s.mutable_fields()->erase("z");
  EXPECT_THROW(StructExtension::ToVector3(s), engine::NotFoundException);
}

TEST(ValueExtension, WritesListsInOrderAndReadsThemBack) {
  google::protobuf::Value color = ValueExtension::ToValue(engine::Color(0.1f, 0.2f, 0.305f, 1.0f));
  ASSERT_EQ(color.list_value().values_size(), 4);
  EXPECT_EQ(color.list_value().values(0).number_value(), 0.1);
  EXPECT_EQ(color.list_value().values(1).number_value(), 0.2);
  EXPECT_EQ(color.list_value().values(2).number_value(), 0.3);  // 30.5 to even
  EXPECT_EQ(color.list_value().values(3).number_value(), 1.0);
  engine::Color c = ValueExtension::ToColor(color);
  EXPECT_EQ(c.r, 0.1f);
  EXPECT_EQ(c.a, 1.0f);

  google::protobuf::Value v = ValueExtension::ToValue(engine::Vector3{12.345f, -0.005f, 37.5f});
  ASSERT_EQ(v.list_value().values_size(), 3);
  engine::Vector3 back = ValueExtension::ToVector3(v);
  EXPECT_EQ(back.x, 12.34f);  // 12.345f * 100 is 1234.5 in single precision: half to even
  // The scaled value rounds to negative zero, which compares equal to 0.
  EXPECT_EQ(back.y, 0.0f);
  EXPECT_EQ(back.z, 37.5f);
  // Setting the bool replaces the number in that item; true then reads as 0, not 1.
  v.mutable_list_value()->mutable_values(1)->set_bool_value(true);
  EXPECT_EQ(ValueExtension::ToVector3(v).y, 0.0f);
}

TEST(ValueExtension, NonListsAndShortListsThrow) {
  google::protobuf::Value number;
  number.set_number_value(1);
  EXPECT_THROW(ValueExtension::ToVector3(number), engine::ArgumentException);
  google::protobuf::Value vector = ValueExtension::ToValue(engine::Vector3{1, 2, 3});
  // Three items are enough for a vector but one short for a colour. The short-list error is an
  // ArgumentOutOfRangeException, so this expectation also needs that type to derive from
  // ArgumentException.
  EXPECT_THROW(ValueExtension::ToColor(vector), engine::ArgumentException);
  vector.mutable_list_value()->mutable_values()->RemoveLast();
  EXPECT_THROW(ValueExtension::ToVector3(vector), engine::ArgumentException);
}

TEST(TimestampExtensions, ConvertsWithinRangeAndThrowsOutside) {
  google::protobuf::Timestamp t;
  t.set_seconds(1);
  t.set_nanos(500000000);
  EXPECT_EQ(TimestampExtensions::ToUnixTimeMs(t), 1500);
  EXPECT_EQ(TimestampExtensions::ToUnixTime(t), 1);
  t.set_seconds(-1);
  t.set_nanos(999999999);
  // Nanoseconds count forward even before 1970, so this is one millisecond before the epoch: -1000
  // + 999 = -1.
  EXPECT_EQ(TimestampExtensions::ToUnixTimeMs(t), -1 * 1000 + 999);
  t.set_seconds(253402300800LL);  // 10000-01-01
  t.set_nanos(0);
  EXPECT_THROW(TimestampExtensions::ToUnixTimeMs(t), engine::ArgumentOutOfRangeException);
  t.set_seconds(0);
  t.set_nanos(-1);
  // The nanoseconds do not enter the result in seconds, yet an invalid count is still refused.
  EXPECT_THROW(TimestampExtensions::ToUnixTime(t), engine::ArgumentOutOfRangeException);
}

// The components are copied without the two-decimal rounding of the other conversions.
TEST(Vector3Extensions, FortressVectorBecomesAnEngineVector) {
  proto::Vector3 message;
  message.set_x(1.5f);
  message.set_y(-2.0f);
  message.set_z(0.25f);
  engine::Vector3 v = hv::data::Vector3Extensions::ToVanduVector3(message);
  EXPECT_EQ(v.x, 1.5f);
  EXPECT_EQ(v.y, -2.0f);
  EXPECT_EQ(v.z, 0.25f);
}

}  // namespace
