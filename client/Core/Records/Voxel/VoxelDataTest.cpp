/*
 * Pins down the voxel conversions: the stored list in both its forms, the array layouts chosen by
 * length, and the errors for input that is too short or no list. Small builders make protobuf
 * values, and Sample supplies a voxel with every field set, so a dropped field shows. The last
 * tests cover the two records around a voxel, the streamed chunk that decodes lazily and the
 * ready-made set that finds its lowest point.
 */
#include "Core/Records/Voxel/VoxelData.h"

#include "Core/Records/Voxel/ExistingVoxelData.h"
#include "Core/Records/Voxel/VoxelChunkData.h"

#include "engine/Core/Exception.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using google::protobuf::Value;
using hv::VoxelData;
using hv::VoxelDataExtensions;

// The list kind is set only while an element is added, so an empty vector gives a Value with no
// kind at all rather than an empty list.
Value List(const std::vector<Value>& items) {
  Value v;
  for (const Value& item : items) *v.mutable_list_value()->add_values() = item;
  return v;
}
Value Num(double n) {
  Value v;
  v.set_number_value(n);
  return v;
}
Value Nums(std::initializer_list<double> numbers) {
  std::vector<Value> items;
  for (double n : numbers) items.push_back(Num(n));
  return List(items);
}
// Flattens a list for one comparison of order, count and values; an element that is not a number
// would show as 0.
std::vector<double> Numbers(const Value& v) {
  std::vector<double> out;
  for (const Value& item : v.list_value().values()) out.push_back(item.number_value());
  return out;
}

// The position holds exact binary ties at the third decimal, so that the rounding test can tell
// half-to-even from half away from zero.
VoxelData Sample() {
  VoxelData v;
  v.position = {0.125f, 0.375f, -0.125f};
  v.rotation = {10, 20, 30};
  v.size = {1, 2, 3};
  v.color = {1, 0.5f, 0.25f, 1};
  v.bone = 17;
  return v;
}

TEST(VoxelData, CloneKeepsTheRotation) {
  const VoxelData source = Sample();
  const VoxelData copy = source.Clone();
  EXPECT_EQ(copy.rotation.x, 10);
  EXPECT_EQ(copy.rotation.y, 20);
  EXPECT_EQ(copy.rotation.z, 30);
  EXPECT_EQ(copy, source);
}

// 0.125 lies midway between 0.12 and 0.13 and goes to the even 0.12, while 0.375 goes up to the
// even 0.38. Rounding away from zero would give 0.13 and -0.13 for the first and third
// coordinates.
TEST(VoxelData, StoredFormIsFourteenNumbersRoundedHalfToEven) {
  const Value stored = Sample().ToValue();
  EXPECT_EQ(Numbers(stored),
            (std::vector<double>{17, 0.12, 0.38, -0.12, 10, 20, 30, 1, 2, 3, 1, 0.5, 0.25, 1}));

  const VoxelData back = VoxelData::FromValue(stored);
  EXPECT_EQ(back.bone, 17);
  // The original 0.375 does not come back: storing is lossy beyond two decimals.
  EXPECT_FLOAT_EQ(back.position.y, 0.38f);
  EXPECT_EQ(back.rotation.z, 30);  // survives the round trip
  EXPECT_EQ(back.color.g, 0.5f);
}

TEST(VoxelData, ReadsTheNestedForm) {
  const Value nested = List({Nums({1, 2, 3}), Nums({0, 90, 0}), Nums({1, 1, 1}), Nums({1, 0, 0, 1}), Num(10)});
  const VoxelData v = VoxelData::FromValue(nested);
  EXPECT_EQ(v.bone, 10);  // Head
  EXPECT_EQ(v.position.z, 3);
  EXPECT_EQ(v.rotation.y, 90);
  EXPECT_EQ(v.color.r, 1);
  EXPECT_EQ(v.color.g, 0);
}

TEST(VoxelData, FromValueReadsOddElementsAndRefusesWhatIsNoList) {
  // Starts as a valid flat list of 14, so that only the two odd elements, the negative fractional
  // bone and the replaced position.y, are under test.
  Value flat = Nums({-2.9, 1, 2, 3, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1});
  *flat.mutable_list_value()->mutable_values(2) = Value();  // not a number: reads as 0
  const VoxelData v = VoxelData::FromValue(flat);
  EXPECT_EQ(v.bone, -2);  // truncated toward zero
  EXPECT_EQ(v.position.y, 0);

  // A Value with no kind set and a bare number are both refused before any element is read.
  EXPECT_THROW(VoxelData::FromValue(Value()), engine::ArgumentException);
  EXPECT_THROW(VoxelData::FromValue(Num(3)), engine::ArgumentException);
  // Three numbers take the flat form and fail at index 3; the two inner lists below take the
  // nested form and fail at index 2, the size.
  EXPECT_THROW(VoxelData::FromValue(Nums({1, 2, 3})), engine::ArgumentOutOfRangeException);
  EXPECT_THROW(VoxelData::FromValue(List({Nums({1, 2, 3}), Nums({0, 0, 0})})),
               engine::ArgumentOutOfRangeException);
}

// The components of position and size all differ, so a layout read from a wrong offset fails the
// comparison. Each array reuses the same position, size and colour, with bone or rotation added.
TEST(VoxelDataExtensions, ArrayLengthChoosesTheLayout) {
  std::vector<float> ten = {1, 2, 3, 4, 5, 6, 0.1f, 0.2f, 0.3f, 0.4f};
  VoxelData v = VoxelDataExtensions::ToVoxelData(ten);
  EXPECT_EQ(v.bone, 0);
  EXPECT_EQ(v.position, engine::Vector3(1, 2, 3));
  EXPECT_EQ(v.rotation, engine::Vector3(0, 0, 0));
  EXPECT_EQ(v.size, engine::Vector3(4, 5, 6));
  EXPECT_EQ(v.color.a, 0.4f);

  // The fractional bone shows that arrays truncate too: 10.7 becomes 10, not 11.
  std::vector<float> eleven = {10.7f, 1, 2, 3, 4, 5, 6, 0.1f, 0.2f, 0.3f, 0.4f};
  v = VoxelDataExtensions::ToVoxelData(eleven);
  EXPECT_EQ(v.bone, 10);
  EXPECT_EQ(v.position, engine::Vector3(1, 2, 3));
  EXPECT_EQ(v.rotation, engine::Vector3(0, 0, 0));
  EXPECT_EQ(v.color.a, 0.4f);

  std::vector<float> thirteen = {1, 2, 3, 0, 90, 0, 4, 5, 6, 0.1f, 0.2f, 0.3f, 0.4f};
  v = VoxelDataExtensions::ToVoxelData(thirteen);
  EXPECT_EQ(v.bone, 0);
  EXPECT_EQ(v.rotation, engine::Vector3(0, 90, 0));
  EXPECT_EQ(v.size, engine::Vector3(4, 5, 6));

  // The fifteenth number, 99, must have no effect, as the longer form reads just the first 14.
  std::vector<float> fifteen = {8, 1, 2, 3, 0, 90, 0, 4, 5, 6, 0.1f, 0.2f, 0.3f, 0.4f, 99};
  v = VoxelDataExtensions::ToVoxelData(fifteen);
  EXPECT_EQ(v.bone, 8);
  EXPECT_EQ(v.rotation, engine::Vector3(0, 90, 0));
  EXPECT_EQ(v.color.a, 0.4f);
}

TEST(VoxelDataExtensions, ShortArraysAreRefused) {
  EXPECT_THROW(VoxelDataExtensions::ToVoxelData({}), engine::ArgumentException);
  EXPECT_THROW(VoxelDataExtensions::ToVoxelData(std::vector<float>(8, 1.0f)), engine::ArgumentException);
  // Both lengths exceed 8 yet match no layout, so the error is the one for a list too short, not
  // the one for an unreadable form.
  for (size_t n : {9u, 12u}) {
    EXPECT_THROW(VoxelDataExtensions::ToVoxelData(std::vector<float>(n, 1.0f)), engine::ArgumentOutOfRangeException)
        << n;
  }
}

TEST(VoxelDataExtensions, PartIdsMapToBones) {
  // The last two pairs are ids outside the table, which fall back to 0. The bones are written as
  // numbers, so a renumbered engine enum would fail here.
  const std::pair<int32_t, int32_t> cases[] = {{1, 10},   {2, 8},    {101, 13}, {102, 17}, {103, 3}, {104, 5},
                                               {201, 14}, {202, 18}, {203, 4},  {204, 6},  {0, 0},   {105, 0}};
  for (auto [part, bone] : cases) EXPECT_EQ(VoxelDataExtensions::GetHumanBodyBones(part), bone) << part;
}

TEST(VoxelChunkData, DecodesItsVoxelOnceAndTravelsByFieldName) {
  auto chunk = engine::RecordJson::FromJson<hv::VoxelChunkData>(
      R"({"type":"cube","index":3,"data":[1,2,3,4,5,6,1,0,0,1],"url":"","novimRequestId":9007199254740993})");
  // The id is 2^53 + 1, which a double cannot hold, so it survives only if it is parsed as an
  // integer.
  EXPECT_EQ(chunk.novimRequestId, 9007199254740993);
  EXPECT_EQ(chunk.GetVoxelData().size, engine::Vector3(4, 5, 6));
  // Three numbers would throw if decoded, so the next call succeeds only because the first voxel
  // was kept.
  chunk.data = {1, 2, 3};  // the kept voxel is not decoded again
  EXPECT_EQ(chunk.GetVoxelData().size, engine::Vector3(4, 5, 6));
  VoxelData replaced;
  replaced.bone = 10;
  chunk.SetVoxelData(replaced);
  EXPECT_EQ(chunk.GetVoxelData().bone, 10);

  hv::VoxelChunkData bad;
  bad.data = {1, 2};
  EXPECT_THROW(bad.GetVoxelData(), engine::ArgumentException);
  // The exact text also fixes the key order and shows that the kept voxel is not written out.
  EXPECT_EQ(engine::RecordJson::ToJson(hv::VoxelChunkData{}),
            R"({"type":"","index":0,"data":[],"url":"","novimRequestId":0})");
}

TEST(ExistingVoxelData, BottomIsTheLowestVoxelBaseOverLongEnoughArrays) {
  hv::ExistingVoxelData set;
  EXPECT_EQ(set.GetBottom(), std::numeric_limits<float>::max());
  // The bases are 1 - 1/2 = 0.5 and 0.5 - 2/2 = -0.5. The short array would reach -9.5 and win if
  // it were counted.
  set.voxels = {{0, 1, 0, 1, 1, 1, 0, 0, 0, 1}, {0, 0.5f, 0, 1, 2, 1, 0, 0, 0, 1}, {0, -9, 0, 1, 1}};
  EXPECT_EQ(set.GetBottom(), -0.5f);  // the five-number array is skipped
}

}  // namespace
