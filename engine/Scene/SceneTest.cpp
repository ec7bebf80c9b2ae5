/*
 * Tests scene objects, components, transforms, look-ups, scene loading, pooling and layer names,
 * largely by comparing a log of callbacks with the expected order. Probe writes entries such as
 * "p:create" through the global g_log, which the SceneTest fixture points at its own vector for
 * the length of a test. Destroys and asynchronous loads take effect only as frames pass, so tests
 * step the loop with RunFrames and check the state before and after.
 */
#include "engine/Async/Waits.h"
#include "engine/Core/Testing.h"
#include "engine/Core/TypeName.h"
#include "engine/Scene/Layers.h"
#include "engine/Scene/ObjectPool.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/SceneManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Null outside a running SceneTest, in which case Probe logs nothing.
std::vector<std::string>* g_log = nullptr;

// Reports each lifecycle callback under its id, so that one log can tell several probes apart. A
// clone carries the id along and logs under the same name as its original.
class Probe : public Behaviour {
 public:
  explicit Probe(std::string id = "p") : id_(std::move(id)) {}
  HV_CLONEABLE(Probe)
  void OnCreate() override { Log("create"); }
  void OnEnable() override { Log("enable"); }
  void OnStart() override { Log("start"); }
  void OnUpdate() override { Log("update"); }
  void OnLateUpdate() override { Log("late"); }
  void OnDisable() override { Log("disable"); }
  void OnDestroy() override { Log("destroy"); }
  std::string id_;

 private:
  void Log(const char* what) {
    if (g_log) g_log->push_back(id_ + ":" + what);
  }
};

struct Marker : Component {
  HV_CLONEABLE(Marker)
  int value = 0;
};

// Interfaces on either side of the component base, so the cast's offset from the
// component is negative for one and positive for the other.
struct IFront {
  virtual ~IFront() = default;
  int front = 1;
};
struct IBack {
  virtual ~IBack() = default;
  int back = 2;
};
struct Both : IFront, Behaviour, IBack {
  HV_CLONEABLE(Both)
};
struct MarkerPlus : Marker {};  // no Clone of its own: a copy of it is a Marker

// The log is declared after the loop and is therefore destroyed first. TearDown clears g_log
// before that, so probes that die together with the loop do not write to a dead vector.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
  engine::testing::TestLoop loop;
  std::vector<std::string> log;
};

}  // namespace

HV_DECLARE_TYPE_NAME(Marker, "Test.Marker", "Marker")

TEST_F(SceneTest, LifecycleRunsInItsFixedOrder) {
  auto* obj = SceneObject::Create("A");
  obj->AddComponent<Probe>();
  // Create and enable happen inside AddComponent.
  EXPECT_EQ(log, (std::vector<std::string>{"p:create", "p:enable"}));
  // OnStart waits for the first frame and comes just before the first update.
  engine::testing::RunFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"p:create", "p:enable", "p:start", "p:update", "p:late"}));
  log.clear();
  Destroy(obj);
  EXPECT_TRUE(log.empty());  // nothing happens until the end of the frame
  engine::testing::RunFrames(1);
  // The object still gets a full update in the frame that ends it, as the queued destroy is
  // carried out after the late update. Disable comes before destroy.
  EXPECT_EQ(log, (std::vector<std::string>{"p:update", "p:late", "p:disable", "p:destroy"}));
}

TEST_F(SceneTest, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdateNextFrame) {
  struct Adder : Behaviour {
    void OnUpdate() override {
      // Without this flag the second frame would add another probe and put extra entries in the
      // log.
      if (!added) {
        added = true;
        object().AddComponent<Probe>("late");
      }
    }
    bool added = false;
  };
  SceneObject::Create("A")->AddComponent<Adder>();
  // The new probe is created and enabled inside the running update pass but is not updated in it;
  // its start is left to the next frame.
  engine::testing::RunFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"late:create", "late:enable"}));
  log.clear();
  engine::testing::RunFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"late:start", "late:update", "late:late"}));
}

TEST_F(SceneTest, RefReadsNullAfterDestroyAndDestroyTokenIsCancelled) {
  auto* obj = SceneObject::Create("A");
  auto* probe = obj->AddComponent<Probe>();
  Ref<SceneObject> objRef = obj;
  Ref<Probe> probeRef = probe;
  auto token = probe->DestroyToken();
  // The delay is far longer than the one frame run below, so only the token can end the wait.
  auto wait = Delay(100000, token);
  Destroy(obj);
  // Destroy has only queued the object, so references still resolve until the frame ends.
  EXPECT_TRUE(objRef);
  engine::testing::RunFrames(1);
  EXPECT_FALSE(objRef);
  EXPECT_FALSE(probeRef);
  EXPECT_TRUE(token.IsCancellationRequested());
  EXPECT_TRUE(wait.IsCanceled());
}

TEST_F(SceneTest, InactiveObjectsDeferCreationUntilActivated) {
  auto* parent = SceneObject::Create("Parent");
  parent->SetActive(false);
  auto* child = SceneObject::Create("Child", parent);
  child->AddComponent<Probe>();
  // The child is active by its own flag but sits under an inactive parent, so AddComponent
  // attaches the probe without calling OnCreate.
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(child->IsActiveInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"p:create", "p:enable"}));
  // The probe stays created from here on; switching off disables it and does not destroy it.
  parent->SetActive(false);
  EXPECT_EQ(log.back(), "p:disable");
}

TEST_F(SceneTest, InstantiateClonesTheTreeAndItsComponents) {
  auto* tmpl = SceneObject::Create("Template");
  tmpl->AddComponent<Marker>()->value = 7;
  auto* arm = SceneObject::Create("Arm", tmpl);
  // Placed two levels below the template, so the copy must reach grandchildren. The original probe
  // logs its own creation here, which is why the log is cleared before cloning.
  SceneObject::Create("Hand", arm)->AddComponent<Probe>("hand");
  tmpl->transform().SetLocalPosition({1, 2, 3});
  log.clear();
  auto* copy = Instantiate(tmpl);
  EXPECT_NE(copy, tmpl);
  EXPECT_EQ(copy->GetComponent<Marker>()->value, 7);
  ASSERT_NE(copy->transform().Find("Arm/Hand"), nullptr);
  EXPECT_EQ(copy->transform().localPosition(), Vector3(1, 2, 3));
  // One create and one enable show that the callbacks ran for the copy alone, and once each.
  EXPECT_EQ(log, (std::vector<std::string>{"hand:create", "hand:enable"}));
  EXPECT_EQ(copy->GetComponentsInChildren<Probe>().size(), 1u);
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPoseOrTheLocalPose) {
  auto* a = SceneObject::Create("A");
  a->transform().SetPosition({10, 0, 0});
  a->transform().SetRotation(Quaternion::Euler(0, 90, 0));
  auto* b = SceneObject::Create("B");
  b->transform().SetPosition({10, 0, 5});
  b->transform().SetParent(&a->transform(), true);
  // With true as the second argument the world position stays and the local one is recomputed;
  // with false, as for C below, it is the other way round.
  EXPECT_EQ(b->transform().position(), Vector3(10, 0, 5));
  // (0,0,5) from A's origin, seen from a frame turned 90° about Y, is at local (-5,0,0).
  EXPECT_LT((b->transform().localPosition() - Vector3(-5, 0, 0)).magnitude(), 1e-4f);
  auto* c = SceneObject::Create("C");
  c->transform().SetLocalPosition({1, 0, 0});
  c->transform().SetParent(&a->transform(), false);
  // A quarter turn about Y takes local (1,0,0) to (0,0,-1); adding A's origin (10,0,0) gives
  // (10,0,-1).
  EXPECT_LT((c->transform().position() - Vector3(10, 0, -1)).magnitude(), 1e-4f);
  // B is already below A, so this would close a loop in the hierarchy.
  EXPECT_THROW(a->transform().SetParent(&b->transform()), ArgumentException);
  EXPECT_EQ(a->transform().childCount(), 2);
  c->transform().SetAsFirstSibling();
  EXPECT_EQ(a->transform().GetChild(0), &c->transform());
}

// World poses are cached: every change above a transform, read or not before, must show.
TEST_F(SceneTest, WorldPosesFollowEveryChangeAboveThem) {
  auto* root = SceneObject::Create("Root");
  auto* mid = SceneObject::Create("Mid", root);
  auto* leaf = SceneObject::Create("Leaf", mid);
  mid->transform().SetLocalPosition({0, 1, 0});
  leaf->transform().SetLocalPosition({0, 0, 1});
  auto near = [](Vector3 a, Vector3 b) { return (a - b).magnitude() < 1e-4f; };
  // Reading the position here also fills the cached pose, so the checks that follow fail if a
  // change above the leaf does not reach it.
  EXPECT_TRUE(near(leaf->transform().position(), {0, 1, 1}));

  root->transform().SetLocalPosition({5, 0, 0});
  EXPECT_TRUE(near(leaf->transform().position(), {5, 1, 1}));
  root->transform().SetLocalScale({2, 2, 2});
  // The offsets below the root add up to (0,1,1); doubled and moved by (5,0,0) they give (5,2,2).
  EXPECT_TRUE(near(leaf->transform().position(), {5, 2, 2}));
  EXPECT_TRUE(near(leaf->transform().worldScale(), {2, 2, 2}));
  root->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
  // A quarter turn about Y carries +Z to +X, and a direction is not stretched by the scale of 2.
  EXPECT_TRUE(near(leaf->transform().TransformDirection({0, 0, 1}), {1, 0, 0}));
  EXPECT_TRUE(near(leaf->transform().InverseTransformPoint(leaf->transform().position()), {0, 0, 0}));

  // A moved subtree takes its new parent's pose, and a clone its own parent's.
  auto* other = SceneObject::Create("Other");
  other->transform().SetLocalPosition({0, -10, 0});
  mid->transform().SetParent(&other->transform(), false);
  // The local pose is kept, so y is -10 + 1 = -9. The old root's scale and rotation no longer
  // count, which leaves z at 1.
  EXPECT_TRUE(near(leaf->transform().position(), {0, -9, 1}));
  auto* holder = SceneObject::Create("Holder");
  holder->transform().SetLocalPosition({100, 0, 0});
  auto* copy = Instantiate(mid, holder);
  // The copy keeps Mid's local (0,1,0) under a holder at x = 100, and its leaf adds (0,0,1). The
  // next check makes sure that the original did not move.
  EXPECT_TRUE(near(copy->transform().Find("Leaf")->position(), {100, 1, 1}));
  EXPECT_TRUE(near(leaf->transform().position(), {0, -9, 1}));
}

TEST_F(SceneTest, LookUpsFindActiveObjectsByNameTagAndType) {
  auto* a = SceneObject::Create("A");
  a->SetTag("Player");
  a->AddComponent<Marker>();
  auto* hidden = SceneObject::Create("Hidden");
  hidden->AddComponent<Marker>();
  hidden->SetActive(false);
  auto& sm = SceneManager::Instance();
  EXPECT_EQ(sm.FindObjectByName("A"), a);
  // Look-ups pass over inactive objects; the type search includes them only when its argument is
  // true, hence one marker and then two.
  EXPECT_EQ(sm.FindObjectByName("Hidden"), nullptr);
  EXPECT_EQ(sm.FindWithTag("Player"), a);
  EXPECT_EQ(sm.FindObjectsByType<Marker>().size(), 1u);
  EXPECT_EQ(sm.FindObjectsByType<Marker>(true).size(), 2u);
}

TEST_F(SceneTest, DeepHierarchiesAreWalkedWithoutAStackFramePerLevel) {
  // A model file can make a chain this deep; every walk of the tree must survive it.
  constexpr int kDepth = 200000;
  auto* root = SceneObject::Create("Root");
  SceneObject* leaf = root;
  // The root counts as the first object, so the last pass, i = 199999, makes object number 200000
  // and names it "Leaf". Creating a link does not touch the versions above it, which keeps
  // building the chain linear.
  for (int i = 1; i < kDepth; ++i) leaf = SceneObject::Create(i + 1 == kDepth ? "Leaf" : "Link", leaf);
  auto* marker = leaf->AddComponent<Marker>();
  leaf->AddComponent<Probe>("leaf");
  root->transform().SetLocalPosition({0, 5, 0});
  EXPECT_FLOAT_EQ(leaf->transform().position().y, 5.f);
  // The second move comes after the leaf's pose has been read, so the change has to get through
  // the whole chain and not just be computed once.
  root->transform().SetLocalPosition({0, 7, 0});
  EXPECT_FLOAT_EQ(leaf->transform().position().y, 7.f);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), marker);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
  EXPECT_EQ(SceneManager::Instance().FindObjectByName("Leaf"), leaf);
  log.clear();
  root->SetActive(false);
  EXPECT_FALSE(leaf->IsActiveInHierarchy());
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
  root->SetActive(true);
  EXPECT_TRUE(leaf->IsActiveInHierarchy());
  // The only probe sits on the leaf, so these two entries prove that activation reached the bottom
  // in both directions.
  EXPECT_EQ(log, (std::vector<std::string>{"leaf:disable", "leaf:enable"}));
  SceneObject* copy = Instantiate(root);
  EXPECT_NE(copy->GetComponentInChildren<Marker>(), nullptr);
  // The copy goes first because it also contains a "Leaf", which the final look-up by name would
  // otherwise find. Its probe logs as well, so the log is cleared again afterwards.
  DestroyNow(copy);
  log.clear();
  DestroyNow(root);
  EXPECT_EQ(log, (std::vector<std::string>{"leaf:disable", "leaf:destroy"}));
  EXPECT_EQ(SceneManager::Instance().FindObjectByName("Leaf"), nullptr);
}

TEST_F(SceneTest, SingleLoadReplacesScenesButKeepsPersistentObjects) {
  auto& sm = SceneManager::Instance();
  sm.RegisterScene("One", [](Scene&) { SceneObject::Create("FromOne"); });
  sm.RegisterScene("Two", [](Scene&) { SceneObject::Create("FromTwo"); });
  std::vector<std::string> loaded;
  sm.AddSceneLoaded([&](Scene* s, LoadSceneMode) { loaded.push_back(s->name()); });
  sm.LoadScene("One");
  auto* keeper = SceneObject::Create("Keeper");
  // Moves the object out of scene "One", which would otherwise take it down when "Two" replaces
  // it.
  keeper->KeepAcrossScenes();
  auto op = sm.LoadSceneAsync("Two");
  op->SetAllowSceneActivation(false);
  engine::testing::RunFrames(3);
  // A load that is not allowed to activate waits at 0.9 however many frames pass; it finishes in
  // the first frame after permission is given.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  op->SetAllowSceneActivation(true);
  engine::testing::RunFrames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->Completion().IsCompleted());
  EXPECT_EQ(sm.GetActiveScene()->name(), "Two");
  EXPECT_EQ(sm.FindObjectByName("FromOne"), nullptr);
  EXPECT_NE(sm.FindObjectByName("FromTwo"), nullptr);
  EXPECT_NE(sm.FindObjectByName("Keeper"), nullptr);
  EXPECT_EQ(loaded, (std::vector<std::string>{"One", "Two"}));
  // A name that was never registered is refused with an exception.
  EXPECT_THROW(sm.LoadScene("Missing"), ArgumentException);
}

TEST_F(SceneTest, LoadAllowedToActivateIsBuiltInItsFirstUpdatePass) {
  auto& sm = SceneManager::Instance();
  sm.RegisterScene("One", [](Scene&) { SceneObject::Create("FromOne"); });
  sm.RegisterScene("Two", [](Scene&) { SceneObject::Create("FromTwo"); });
  auto first = sm.LoadSceneAsync("One");
  auto second = sm.LoadSceneAsync("Two");
  EXPECT_FALSE(first->isDone()) << "never inside the call";
  engine::testing::RunFrames(1);
  // Neither load was held back, yet one frame completes only the first of them.
  EXPECT_TRUE(first->isDone());
  EXPECT_FALSE(second->isDone()) << "one load per pass, in the order they were started";
  engine::testing::RunFrames(1);
  EXPECT_TRUE(second->isDone());
  EXPECT_EQ(sm.GetActiveScene()->name(), "Two");
}

// At one frame a second, a queued load starts the next frame early (after the loop's
// quarter-period floor), where it is made; one held back from activation leaves the
// frames after that at their pace.
TEST(ScenePacingTest, AQueuedLoadStartsTheNextFrameEarlyAndAHeldOneLeavesThePace) {
  using Steady = std::chrono::steady_clock;
  using std::chrono::milliseconds;
  for (const bool allowed : {true, false}) {
    SCOPED_TRACE(allowed ? "activating" : "held back");
    // Uses its own loop instead of the fixture, since the test measures real time between frames.
    FrameLoop loop;
    FrameLoop::Installation current(&loop);
    loop.MutableTime().targetFrameRate = 1;
    auto& sm = SceneManager::Instance();
    sm.RegisterScene("Two", [](Scene&) { SceneObject::Create("FromTwo"); });
    std::vector<Steady::time_point> starts;
    std::shared_ptr<SceneLoadOperation> op;
    loop.AddHandler(Phase::Update, [&] {
      starts.push_back(Steady::now());
      // The load is queued in the first frame only, so the first gap shows its effect and the
      // second shows the normal pace.
      if (loop.Time().frameCount != 1) return;
      op = sm.LoadSceneAsync("Two");
      op->SetAllowSceneActivation(allowed);
    }, 0);
    loop.Run(3);
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(op->isDone(), allowed);
    // At one frame a second the quarter-period floor is 250 ms, and 240 leaves a little room for
    // timing error. Staying under 800 shows that the frame came clearly before its full second.
    EXPECT_GE(starts[1] - starts[0], milliseconds(240));
    EXPECT_LT(starts[1] - starts[0], milliseconds(800));
    // The pace is back to about a second in both cases. A held load that kept asking for early
    // frames would fail here.
    EXPECT_GE(starts[2] - starts[1], milliseconds(900));
  }
}

TEST_F(SceneTest, PoolReusesReturnedItemsAndRefusesADoubleReturn) {
  int made = 0, dropped = 0;
  // The factory hands out 1, 2 and so on, the fourth argument counts dropped items, and the last
  // one lets the pool keep a single spare.
  ObjectPool<int> pool([&] { return ++made; }, {}, {}, [&](int&) { ++dropped; }, 1);
  int a = pool.Take();
  int b = pool.Take();
  pool.Return(a);
  EXPECT_THROW(pool.Return(a), InvalidOperationException);
  pool.Return(b);  // over the size limit: dropped
  EXPECT_EQ(dropped, 1);
  // The spare 1 comes back, so the factory count stays at 2.
  EXPECT_EQ(pool.Take(), a);
  EXPECT_EQ(made, 2);
}

TEST(SceneNamesTest, DeclaredTypeNamesAndLayers) {
  EXPECT_EQ(TypeNameOf<Marker>(), "Test.Marker");
  EXPECT_EQ(ShortTypeNameOf<Marker>(), "Marker");
  Layers::SetName(9, "Avatar");
  EXPECT_EQ(Layers::NameToLayer("Avatar"), 9);
  EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
  // "Default" is layer 0 and "Avatar" was named as layer 9 above, so the mask is 1 + 512 = 513.
  EXPECT_EQ(Layers::GetMask({"Default", "Avatar"}), (1u << 0) | (1u << 9));
}

TEST_F(SceneTest, SubscriptionsEndWithTheirComponentAndDestroyIsObservable) {
  auto* obj = SceneObject::Create("A");
  auto* probe = obj->AddComponent<Probe>();
  Subject<int> values;
  int seen = 0, destroyed = 0;
  // AddTo ties the subscription to the probe, which disposes of it during its destroy.
  values.Subscribe([&](int v) { seen += v; }).AddTo(probe);
  probe->OnDestroyAsObservable().Subscribe([&](Unit) { ++destroyed; });
  values.OnNext(1);
  Destroy(obj);
  engine::testing::RunFrames(1);
  values.OnNext(10);
  // Had the subscription outlived its component, the later 10 would have made this 11.
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(destroyed, 1);
}

// Every look-up gives what dynamic_cast gives, for the first component of a type and
// for later ones (which take the kept answer), through bases and interfaces.
TEST_F(SceneTest, ComponentLookUpsAgreeWithDynamicCast) {
  auto* a = SceneObject::Create("A");
  auto* b = SceneObject::Create("B");
  a->AddComponent<Marker>()->value = 3;
  auto* both = a->AddComponent<Both>();
  auto* plus = b->AddComponent<MarkerPlus>();
  b->AddComponent<Both>();
  // The clones repeat the types of the originals, so the same casts are asked again on other
  // instances. Each of the four objects holds exactly one Behaviour, its Both, which the count at
  // the end of the loop relies on.
  for (SceneObject* o : {a, b, Instantiate(a), Instantiate(b)}) {
    for (const auto& c : o->components()) {
      EXPECT_EQ(ComponentCast<IFront>(c.get()), dynamic_cast<IFront*>(c.get()));
      EXPECT_EQ(ComponentCast<IBack>(c.get()), dynamic_cast<IBack*>(c.get()));
      EXPECT_EQ(ComponentCast<Behaviour>(c.get()), dynamic_cast<Behaviour*>(c.get()));
      EXPECT_EQ(ComponentCast<const Marker>(c.get()), dynamic_cast<const Marker*>(c.get()));
      EXPECT_EQ(ComponentCast<MarkerPlus>(c.get()), dynamic_cast<MarkerPlus*>(c.get()));
    }
    ASSERT_NE(o->GetComponent<IBack>(), nullptr);
    EXPECT_EQ(o->GetComponent<IBack>()->back, 2);
    EXPECT_EQ(o->GetComponent<IFront>()->front, 1);
    EXPECT_EQ(o->GetComponents<Behaviour>().size(), 1u);
  }
  // The interface part lies at a different address from the component itself, so this also checks
  // that the pointer was adjusted and not merely reinterpreted.
  EXPECT_EQ(a->GetComponent<IFront>(), static_cast<IFront*>(both));
  EXPECT_EQ(a->GetComponent<Marker>()->value, 3);
  // A search by base type finds the derived component.
  EXPECT_EQ(b->GetComponent<Marker>(), plus);
  // MarkerPlus inherits Marker's Clone, so the copy holds a plain Marker and the derived type is
  // gone.
  EXPECT_EQ(Instantiate(b)->GetComponent<MarkerPlus>(), nullptr);
  EXPECT_EQ(a->GetComponent<MarkerPlus>(), nullptr);
}
