/*
 * Checks which model stays registered and how often each one is disposed as models are set,
 * replaced and removed. The models count their Dispose calls, which tells a model that was merely
 * dropped from one that was ended. Two types with the same short name cover the shared key, and a
 * shutdown covers the case without a registry.
 */
#include "Core/Services/ModelLocator/ModelLocator.h"

#include "Base/ServiceLocatorTestScope.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

class StageModel : public ModelBase {
 public:
  int disposed = 0;
  void Dispose() override {
    ++disposed;
    ModelBase::Dispose();
  }
};

namespace other {
// Its key is the same "StageModel" as that of the class above, because ShortName drops the
// namespaces.
class StageModel : public ModelBase {};
}  // namespace other

class ModelLocatorTest : public ::testing::Test {
 protected:
  testing::ServiceLocatorTestScope services;
};

TEST_F(ModelLocatorTest, GetOrSetKeepsTheFirstModelAndDisposesTheLater) {
  EXPECT_EQ(ModelLocator::Get<StageModel>(), nullptr);
  auto first = std::make_shared<StageModel>();
  auto second = std::make_shared<StageModel>();
  EXPECT_EQ(ModelLocator::GetOrSet(first, true), first);
  // The second model loses to the registered one, and the true flag makes GetOrSet dispose the
  // newcomer, not the first.
  EXPECT_EQ(ModelLocator::GetOrSet(second, true), first);
  EXPECT_EQ(first->disposed, 0);
  EXPECT_EQ(second->disposed, 1);
}

TEST_F(ModelLocatorTest, SetReplacesAndDisposesTheRegisteredModel) {
  auto first = std::make_shared<StageModel>();
  auto second = std::make_shared<StageModel>();
  ModelLocator::Set(first, true);
  // With false, setting the registered model again returns early, so the count stays at 0.
  ModelLocator::Set(first, false);
  EXPECT_EQ(first->disposed, 0);
  ModelLocator::Set(first, true);  // the same model again: disposed, still registered
  EXPECT_EQ(first->disposed, 1);
  EXPECT_EQ(ModelLocator::Get<StageModel>(), first);
  ModelLocator::Set(second, true);
  // The count of 2 is one disposal from setting the model again and one from being replaced; Set
  // does not check whether a model was already disposed.
  EXPECT_EQ(first->disposed, 2);
  EXPECT_EQ(ModelLocator::Get<StageModel>(), second);
}

TEST_F(ModelLocatorTest, RemoveDropsTheEntryOnlyForTheRegisteredModelOrNone) {
  auto registered = std::make_shared<StageModel>();
  auto stranger = std::make_shared<StageModel>();
  ModelLocator::Set(registered, true);
  // The stranger is disposed because it was passed in, but the entry stays, since it points to
  // another object.
  ModelLocator::Remove(stranger, true);
  EXPECT_EQ(stranger->disposed, 1);
  EXPECT_EQ(ModelLocator::Get<StageModel>(), registered);
  ModelLocator::Remove<StageModel>(nullptr, true);
  EXPECT_EQ(registered->disposed, 1);
  EXPECT_EQ(ModelLocator::Get<StageModel>(), nullptr);
  // A disposed model stays registered and readable until removed.
  ModelLocator::Set(registered, true);
  registered->Dispose();
  EXPECT_EQ(ModelLocator::Get<StageModel>(), registered);
}

TEST_F(ModelLocatorTest, TypesOfOneShortNameShareAnEntry) {
  auto mine = std::make_shared<StageModel>();
  ModelLocator::Set(mine, true);
  // The key finds an entry, but the cast to the other type fails and gives null.
  EXPECT_EQ(ModelLocator::Get<other::StageModel>(), nullptr);
  auto theirs = std::make_shared<other::StageModel>();
  // Set works on the key alone, so it disposes and replaces a model of the other type.
  ModelLocator::Set(theirs, true);
  EXPECT_EQ(mine->disposed, 1);
  EXPECT_EQ(ModelLocator::Get<StageModel>(), nullptr);
  EXPECT_EQ(ModelLocator::Get<other::StageModel>(), theirs);
}

TEST_F(ModelLocatorTest, AFreshLocatorHoldsNoModelAndARemovalMakesNoRegistry) {
  auto model = std::make_shared<StageModel>();
  ModelLocator::Set(model, true);
  ServiceLocator::Shutdown();
  EXPECT_EQ(ModelLocator::Get<StageModel>(), nullptr);
  // A presenter ending after the shutdown still disposes its model.
  ModelLocator::Remove(model, true);
  // The single disposal comes from Remove; the shutdown let go of the registry without disposing
  // its models.
  EXPECT_EQ(model->disposed, 1);
  EXPECT_EQ(ServiceLocator::TryGet<ModelRegistry>(), nullptr);
}

}  // namespace
}  // namespace hv
