/*
 * Checks what AttachFromExtras leaves on a node for extras that are good, empty, unrelated or
 * malformed, using the overload that parses on each call. The fixture collects log lines, so a
 * test can tell a silent skip from a reported one. The last test covers DroppedCustomizeItem,
 * whose constructor values have to survive Instantiate.
 */
#include "Core/World/ModelImport/DroppedCustomizeItem.h"
#include "Core/World/ModelImport/ExtraOptionsBehaviour.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace hv;

class ExtraOptionsBehaviourTest : public ::testing::Test {
 protected:
  ExtraOptionsBehaviourTest() {
    // The sink captures this fixture, so the destructor has to remove it before logged_ goes away.
    sink_ = engine::Debug::AddSink([this](engine::LogLevel, const std::string& line) { logged_.push_back(line); });
  }
  ~ExtraOptionsBehaviourTest() override { engine::Debug::RemoveSink(sink_); }

  engine::testing::TestLoop loop_;
  std::vector<std::string> logged_;
  int sink_ = 0;
};

TEST_F(ExtraOptionsBehaviourTest, AttachesTheOptionsOfNodesWithAnOptionList) {
  auto* spawn = engine::SceneObject::Create("SpawnPoint_Default");
  ExtraOptionsBehaviour::AttachFromExtras(*spawn, R"({"ovra_data":[{"code":11,"data":{"id":"default"}}]})");
  auto* behaviour = spawn->GetComponent<ExtraOptionsBehaviour>();
  ASSERT_NE(behaviour, nullptr);
  ASSERT_EQ(behaviour->extraOptions().ovra_data.size(), 1u);
  EXPECT_EQ(behaviour->extraOptions().ovra_data[0].data.id, "default");
  EXPECT_TRUE(ExtraOptionsBehaviour::HasOptions(*spawn));

  // A copy of the node keeps its options.
  auto* copy = engine::Instantiate(spawn);
  EXPECT_TRUE(ExtraOptionsBehaviour::HasOptions(*copy));

  // Called again, the node keeps one component with the new options.
  ExtraOptionsBehaviour::AttachFromExtras(*spawn, R"({"ovra_data":[{"code":1},{"code":2}]})");
  // The pointer fetched before the second call is read again below, which holds only if the
  // component was reused rather than replaced.
  EXPECT_EQ(spawn->GetComponents<ExtraOptionsBehaviour>().size(), 1u);
  EXPECT_EQ(behaviour->extraOptions().ovra_data.size(), 2u);
}

// Three ways to have no options: never attached, extras without the list, and an empty list. Only
// the last one leaves a component, so HasOptions has to look at the entry count as well as at the
// component.
TEST_F(ExtraOptionsBehaviourTest, NodesWithoutEntriesCountAsNodesWithoutOptions) {
  auto* bare = engine::SceneObject::Create("Bare");
  auto* other = engine::SceneObject::Create("OtherExtras");
  auto* empty = engine::SceneObject::Create("EmptyList");
  ExtraOptionsBehaviour::AttachFromExtras(*other, R"({"author":"someone"})");
  ExtraOptionsBehaviour::AttachFromExtras(*empty, R"({"ovra_data":[]})");

  EXPECT_EQ(other->GetComponent<ExtraOptionsBehaviour>(), nullptr);
  EXPECT_NE(empty->GetComponent<ExtraOptionsBehaviour>(), nullptr);  // the list is there, but empty
  for (auto* node : {bare, other, empty}) EXPECT_FALSE(ExtraOptionsBehaviour::HasOptions(*node)) << node->name();
  EXPECT_TRUE(logged_.empty());
}

TEST_F(ExtraOptionsBehaviourTest, ExtrasThatDoNotParseAreLoggedOnceAndSkipped) {
  auto* node = engine::SceneObject::Create("Lift");
  // The JSON itself is well formed; the fault is a word where speed needs another type. The
  // warning has to name both the node and the path of the member.
  ExtraOptionsBehaviour::AttachFromExtras(*node, R"({"ovra_data":[{"code":2,"data":{"speed":"fast"}}]})");
  EXPECT_EQ(node->GetComponent<ExtraOptionsBehaviour>(), nullptr);
  ASSERT_EQ(logged_.size(), 1u);
  EXPECT_NE(logged_[0].find("\"Lift\""), std::string::npos) << logged_[0];
  EXPECT_NE(logged_[0].find("ovra_data[0].data.speed"), std::string::npos) << logged_[0];

  ExtraOptionsBehaviour::AttachFromExtras(*node, "{not json");
  // The count goes from 1 to 2: one line for each failing call, and still no component.
  EXPECT_EQ(logged_.size(), 2u);
  EXPECT_EQ(node->GetComponent<ExtraOptionsBehaviour>(), nullptr);
}

TEST_F(ExtraOptionsBehaviourTest, ADroppedItemKeepsItsConfigurationInCopies) {
  auto* drop = engine::SceneObject::Create("Drop");
  drop->AddComponent<DroppedCustomizeItem>("Summer", "c-12", AvatarType::Item, "hat-3");
  const auto* copy = engine::Instantiate(drop)->GetComponent<DroppedCustomizeItem>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->CollectionName(), "Summer");
  EXPECT_EQ(copy->CollectionId(), "c-12");
  EXPECT_EQ(copy->AvatarType(), AvatarType::Item);
  EXPECT_EQ(copy->CustomId(), "hat-3");
}

}  // namespace
