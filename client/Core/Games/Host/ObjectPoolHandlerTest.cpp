// The pool of recycled game objects: order of reuse, returns that change nothing, the
// one-time wiring of new elements, and elements destroyed behind the pool's back.
#include "Core/Games/Host/ObjectPoolHandler.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

class Spark : public PooledObject {
 public:
  HV_CLONEABLE(Spark)
  int returns = 0;

 protected:
  void OnReturnToPool() override { ++returns; }
};

// Counts the OnInstantiate calls, which tell new copies from recycled elements.
class SparkPool : public ObjectPoolHandler<Spark> {
 public:
  int instantiated = 0;

 protected:
  void OnInstantiate(Spark* /*spark*/) override { ++instantiated; }
};

class ObjectPoolHandlerTest : public ::testing::Test {
 protected:
  ObjectPoolHandlerTest() {
    pool = engine::SceneObject::Create("Pool")->AddComponent<SparkPool>();
    // The template is only copied from; it is never an element of the pool itself.
    auto* original = engine::SceneObject::Create("SparkTemplate")->AddComponent<Spark>();
    pool->SetTemplate(original);
  }
  engine::testing::TestLoop loop;
  SparkPool* pool = nullptr;
};

TEST_F(ObjectPoolHandlerTest, ReturnedElementsComeBackOldestFirstAndNewOnesAreWiredOnce) {
  Spark* a = pool->GetObject();
  Spark* b = pool->GetObject();
  ASSERT_NE(a, b);
  EXPECT_EQ(pool->instantiated, 2);
  // a goes back before b, so it is the older free element and must come out first.
  a->ReturnToPool();
  b->ReturnToPool();
  EXPECT_EQ(a->returns, 1);
  EXPECT_EQ(pool->GetObject(), a);
  EXPECT_EQ(pool->GetObject(), b);
  EXPECT_EQ(pool->instantiated, 2) << "a recycled element is not wired again";
  // Both are handed out again and none is free, so a third copy is made.
  Spark* c = pool->GetObject();
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  EXPECT_EQ(pool->instantiated, 3);
}

TEST_F(ObjectPoolHandlerTest, ASecondOrForeignReturnChangesNothing) {
  Spark* a = pool->GetObject();
  a->ReturnToPool();
  // The first return took a off the active list, so this one finds nothing to move.
  a->ReturnToPool();
  auto* stranger = engine::SceneObject::Create("Stranger")->AddComponent<Spark>();
  // Called on the pool directly, because the pool never subscribed to this element's own return.
  pool->ReturnObject(stranger);
  EXPECT_EQ(pool->FreeCount(), 1u);
  EXPECT_EQ(pool->GetObject(), a);
  EXPECT_NE(pool->GetObject(), a) << "a was queued once";
}

TEST_F(ObjectPoolHandlerTest, AnElementDestroyedElsewhereIsNeverHandedOutAgain) {
  Spark* a = pool->GetObject();
  Spark* b = pool->GetObject();
  a->ReturnToPool();
  b->ReturnToPool();
  // a is at the front of the free queue, so the next GetObject must drop its dead reference and go
  // on to b.
  engine::DestroyNow(&a->object());
  EXPECT_EQ(pool->GetObject(), b);
  Spark* fresh = pool->GetObject();
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->IsAlive());
  // Two copies from the start plus the fresh one, made because the queue was empty after b.
  EXPECT_EQ(pool->instantiated, 3);
}

}  // namespace
}  // namespace hv
