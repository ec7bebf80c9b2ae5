/*
 * Drives dependency-injection scopes through build, resolve and teardown on a small scene and
 * checks what comes out. Each test passes its registrations as a lambda, which the test scope runs
 * when it is asked to configure itself, either on creation or through an explicit build call.
 * Helper classes write their construction-ordered ids, lifecycle calls and destruction to one
 * shared log, so a test can compare exact sequences. Destruction of scene objects takes effect at
 * the end of a frame, so tests run frames before reading the log. Error tests compare part of the
 * exception message, since naming the missing type and its needer is part of the contract.
 */
#include "engine/DI/LifetimeScope.h"

#include "engine/Core/Testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
using ::testing::HasSubstr;

namespace di_test {

// Points at the running fixture's log from SetUp to TearDown and is null otherwise.
std::vector<std::string>* g_log = nullptr;
void Log(const std::string& s) {
  // Objects that end after TearDown find null here and their lines are dropped. That matters
  // because the fixture's log is destroyed before its loop, members being destroyed in reverse
  // order of declaration.
  if (g_log) g_log->push_back(s);
}

// A scope whose registrations the test gives.
class TestScope : public LifetimeScope {
 public:
  using Fn = std::function<void(ScopeBuilder&)>;
  // Both settings come in through the constructor because adding the component to an active object
  // builds it at once; a setter called afterwards would be too late. Pass false to call Build by
  // hand.
  explicit TestScope(Fn fn = {}, bool buildOnCreate = true) : configure_(std::move(fn)) {
    SetBuildOnCreate(buildOnCreate);
  }
  // Lets Instantiate copy a template that carries this scope. The copy constructor takes
  // configure_ along, so the copy runs the same registrations against its own hierarchy.
  HV_CLONEABLE(TestScope)

 protected:
  void Configure(ScopeBuilder& b) override {
    // Calling an empty std::function throws, so a scope given {} builds with no registrations and
    // relies on its parent.
    if (configure_) configure_(b);
  }

 private:
  Fn configure_;
};

// No test registers this type, so each request for it must fail.
struct IMissing {
  virtual ~IMissing() = default;
};

// A plain class that logs its disposal and its destruction.
struct Tracked : IScopeDisposable {
  // Ids count from 1 in order of construction, so an id in an expected log also pins down when the
  // object was made.
  Tracked() { id = ++next; }
  // Logged apart from Dispose, so that tests can tell disposal from release and check that a scope
  // finishes the first before it begins the second.
  ~Tracked() override { Log("~Tracked" + std::to_string(id)); }
  void Dispose() override { Log("dispose Tracked" + std::to_string(id)); }
  int id;
  static inline int next = 0;
};

// The order of the list matters: dependencies are resolved left to right, so a Tracked already
// exists when IMissing fails, and the failed build has something to clean up.
struct NeedsMissing {
  using Dependencies = Deps<Tracked, IMissing>;
  NeedsMissing(Tracked*, IMissing*) {}
};

// Puts the failure two levels down. The message has to name NeedsMissing, which asked for the type
// directly, and not this entry point.
struct MissingEntry : IStartEntry {
  using Dependencies = Deps<NeedsMissing>;
  explicit MissingEntry(NeedsMissing*) {}
  void Start() override { Log("start MissingEntry"); }
};

// The component counterpart of NeedsMissing: here the failure comes while the arguments for
// Construct are resolved.
class NeedyView : public Behaviour, public Injectable {
 public:
  HV_INJECT(IMissing)
  void Construct(IMissing*) {}
};

// Logs every entry-point call with its name.
template <int N>
struct Entry : IInitialiseEntry, IStartEntry, ITickEntry, ILateTickEntry, IFixedTickEntry, IScopeDisposable {
  // Each N is a separate class, so one scope can hold several entry points whose log lines differ
  // by name, such as "tick E1" and "tick E2".
  std::string name = "E" + std::to_string(N);
  void Initialise() override { Log("init " + name); }
  void Start() override { Log("start " + name); }
  void Tick() override { Log("tick " + name); }
  void LateTick() override { Log("late " + name); }
  void FixedTick() override { Log("fixed " + name); }
  void Dispose() override { Log("dispose " + name); }
};

struct IArt {
  virtual ~IArt() = default;
  virtual std::string Id() const = 0;
};
struct PictureArt : IArt {
  using Interfaces = Implements<IArt>;
  std::string Id() const override { return "picture"; }
};
// IArt is the second base, so an IArt* to this object generally differs in address from a
// FrameArt*. The registration's cast has to go through FrameArt; reading the raw pointer as IArt
// would break Id(). With no Dependencies and no Injectable base, it can be registered but gets no
// Construct call.
class FrameArt : public Component, public IArt {
 public:
  using Interfaces = Implements<IArt>;
  explicit FrameArt(std::string id = "") : id_(std::move(id)) {}
  std::string Id() const override { return id_; }

 private:
  std::string id_;
};
struct ArtHub {
  using Dependencies = Deps<All<IArt>>;
  explicit ArtHub(std::vector<IArt*> a) : arts(std::move(a)) {}
  std::vector<IArt*> arts;
};

// The label can be bound from a string literal because BindParameter stores text as std::string,
// which is the exact type this parameter looks up.
struct PlayerModel {
  using Dependencies = Deps<Param<bool, "isLocalPlayer">, Param<std::string, "label">>;
  PlayerModel(bool local, std::string l) : isLocal(local), label(std::move(l)) {}
  bool isLocal;
  std::string label;
};

// A view that takes a service by interface, a model and a bound value.
class HpView : public Behaviour, public Injectable {
 public:
  HV_CLONEABLE(HpView)
  HV_INJECT(IArt, Tracked, Param<int, "digits">)
  void Construct(IArt* a, Tracked* t, int d) {
    art = a;
    tracked = t;
    digits = d;
    // Counted so that tests can show a view was injected exactly once, not merely at least once.
    ++constructs;
  }
  IArt* art = nullptr;
  Tracked* tracked = nullptr;
  int digits = 0;
  int constructs = 0;
};

// Holds its art in a Ref-free pointer; injected only as a listed object's component.
class ArtUser : public Behaviour, public Injectable {
 public:
  HV_INJECT(IArt)
  void Construct(IArt* a) { art = a; }
  // Stays null until Construct runs, which is how tests recognise a component that was left alone.
  IArt* art = nullptr;
};

class DisposingEntry : public IScopeDisposable {
 public:
  using Dependencies = Deps<Tracked>;
  explicit DisposingEntry(Tracked* t) : tracked_(t) {}
  // Uses its dependency while it is disposed: that must still be alive.
  void Dispose() override { Log("dispose entry using Tracked" + std::to_string(tracked_->id)); }

 private:
  // Not owned. It is usable in Dispose because a scope releases its objects only after it has
  // disposed them.
  Tracked* tracked_;
};

// CycleB lists CycleA before that class is defined; the incomplete type is enough, as dependencies
// are passed as pointers.
struct CycleA;
struct CycleB {
  using Dependencies = Deps<CycleA>;
  explicit CycleB(CycleA*) {}
};
struct CycleA {
  using Dependencies = Deps<CycleB>;
  explicit CycleA(CycleB*) {}
};

// Found by a base class: the first one in the hierarchy may be of a derived class.
class Marker : public Component {};
class SpecialMarker : public Marker {};
template <int N>
class Tag : public Component {};

class ScopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log = &log;
    // The counter is static and would otherwise carry on from the previous test, making the
    // expected ids depend on test order.
    Tracked::next = 0;
  }
  void TearDown() override { g_log = nullptr; }

  // An active object with a scope built by its OnCreate.
  static TestScope* ScopeOn(const std::string& name, TestScope::Fn fn, SceneObject* parent = nullptr) {
    return SceneObject::Create(name, parent)->AddComponent<TestScope>(std::move(fn));
  }
  // Returns the failure message, or "built" on success, so one string comparison covers both
  // outcomes. Another exception type is not caught and fails the test. Use it with scopes that do
  // not build on create, since OnCreate logs a failure instead of throwing it.
  static std::string BuildError(TestScope& scope) {
    try {
      scope.Build();
    } catch (const InvalidOperationException& e) {
      return e.Message();
    }
    return "built";
  }

  // Outlives the standalone scopes, which are locals of a test body and so are gone before the
  // fixture's members are destroyed.
  engine::testing::TestLoop loop;
  std::vector<std::string> log;
};

}  // namespace di_test

// A declared name takes precedence over the demangled one, so messages say Test.IMissing, while
// types without a declaration appear as di_test::NeedsMissing and the like.
HV_DECLARE_TYPE_NAME(di_test::IMissing, "Test.IMissing", "IMissing")

using namespace di_test;

TEST_F(ScopeTest, MissingRegistrationFailsTheBuildNamingTheTypeAndWhoNeededIt) {
  TestScope byEntry([](ScopeBuilder& b) {
    b.Add<Tracked>(InstanceLifetime::Singleton);
    b.Add<NeedsMissing>(InstanceLifetime::Scoped);
    // This line is what makes the build fail. Scoped classes are not constructed by the build
    // itself, but an entry point is, and it pulls in NeedsMissing, then Tracked1, then the absent
    // IMissing.
    b.AddEntryPoint<MissingEntry>();
  });
  std::string message = BuildError(byEntry);
  EXPECT_THAT(message, HasSubstr("no registration of Test.IMissing, needed by di_test::NeedsMissing"));
  EXPECT_FALSE(byEntry.IsBuilt());
  // What the failed build made is disposed and released; no entry point started.
  EXPECT_EQ(log, (std::vector<std::string>{"dispose Tracked1", "~Tracked1"}));

  auto* obj = SceneObject::Create("Hud");
  auto* view = obj->AddComponent<NeedyView>();
  TestScope byComponent([&](ScopeBuilder& b) { b.AddComponent(view); });
  EXPECT_THAT(BuildError(byComponent), HasSubstr("no registration of Test.IMissing, needed by di_test::NeedyView"));

  // A scope built by OnCreate logs the failure and stays unbuilt.
  auto* scope = ScopeOn("Scene", [&](ScopeBuilder& b) { b.AddComponent(view); });
  EXPECT_FALSE(scope->IsBuilt());
}

TEST_F(ScopeTest, UnsetOrAbsentComponentsFailTheBuild) {
  auto* root = SceneObject::Create("Root");
  // Sits outside Root, so the search under the scope in the second case must miss it although the
  // scene does contain an HpView.
  SceneObject::Create("Elsewhere")->AddComponent<HpView>();
  struct Case {
    TestScope::Fn fn;
    const char* message;
  };
  // The null case fails inside Configure, at registration; the two found cases fail later, when
  // the build looks the components up. The cast on nullptr is needed to deduce the component
  // class.
  Case cases[] = {
      {[](ScopeBuilder& b) { b.AddComponent(static_cast<HpView*>(nullptr)); }, "HpView is not set"},
      {[](ScopeBuilder& b) { b.AddComponentFound<HpView>(); }, "no di_test::HpView found under"},
      {[](ScopeBuilder& b) { b.AddComponentFound<FrameArt>(ComponentSearch::WholeScene); }, "FrameArt found in"},
  };
  for (auto& c : cases) {
    // Building is left to BuildError, because a build from OnCreate would swallow the exception
    // this test wants to read.
    auto* scope = root->AddComponent<TestScope>(c.fn, false);
    EXPECT_THAT(BuildError(*scope), HasSubstr(c.message));
  }
}

TEST_F(ScopeTest, EntryPointsStartOnceInOrderTickEachFrameAndDisposeInReverse) {
  auto* scope = ScopeOn("Scene", [](ScopeBuilder& b) {
    b.AddEntryPoint<Entry<1>>();
    b.AddEntryPoint<Entry<2>>();
  });
  ASSERT_TRUE(scope->IsBuilt());
  // Initialise runs for every entry point before the first Start, so Start may rely on the others
  // being initialised.
  EXPECT_EQ(log, (std::vector<std::string>{"init E1", "init E2", "start E1", "start E2"}));
  log.clear();
  engine::testing::RunFrames(1, 0.02);  // exactly one fixed step
  EXPECT_EQ(log, (std::vector<std::string>{"fixed E1", "fixed E2", "tick E1", "tick E2", "late E1", "late E2"}));
  engine::testing::RunFrames(2, 0.02);
  // The log still holds the earlier frame: 1 + 2 frames give 3 ticks. Start counts 0 because the
  // log was cleared after the build.
  EXPECT_EQ(std::count(log.begin(), log.end(), "tick E2"), 3);
  EXPECT_EQ(std::count(log.begin(), log.end(), "start E1"), 0);
  log.clear();
  Destroy(&scope->object());
  engine::testing::RunFrames(1, 0.02);
  // The frame still ticks; the destroy at its end disposes, latest first.
  EXPECT_EQ(log, (std::vector<std::string>{"fixed E1", "fixed E2", "tick E1", "tick E2", "late E1", "late E2",
                                           "dispose E2", "dispose E1"}));
  log.clear();
  engine::testing::RunFrames(1, 0.02);
  // The ended scope must have taken its handlers off the frame loop; one left behind would log
  // another tick here.
  EXPECT_TRUE(log.empty());
}

TEST_F(ScopeTest, SingletonIsSharedDownTheChainScopedIsPerScopeTransientIsPerRequest) {
  struct Single {};
  struct PerScope {};
  struct PerRequest {};
  auto* parent = ScopeOn("Scene", [](ScopeBuilder& b) {
    b.Add<Single>(InstanceLifetime::Singleton);
    b.Add<PerScope>(InstanceLifetime::Scoped);
    b.Add<PerRequest>(InstanceLifetime::Transient);
  });
  // Registers nothing itself, so what differs between parent and child below comes from the
  // lifetimes alone.
  auto* child = ScopeOn("Player", {}, &parent->object());
  ASSERT_EQ(child->Parent(), parent);

  EXPECT_EQ(parent->Resolve<Single>(), child->Resolve<Single>());
  EXPECT_EQ(parent->Resolve<PerScope>(), parent->Resolve<PerScope>());
  EXPECT_NE(parent->Resolve<PerScope>(), child->Resolve<PerScope>());
  EXPECT_EQ(child->Resolve<PerScope>(), child->Resolve<PerScope>());
  // Comparing addresses is meaningful because the scope keeps the first transient alive; a
  // released one could have its address reused by the second.
  EXPECT_NE(child->Resolve<PerRequest>(), child->Resolve<PerRequest>());
}

TEST_F(ScopeTest, ScopedInstancesDieWithTheirScopeAndChildScopesEndFirst) {
  auto* parent = ScopeOn("Scene", [](ScopeBuilder& b) {
    b.Add<Tracked>(InstanceLifetime::Scoped);
  });
  parent->Resolve<Tracked>();  // Tracked1, the scene's
  // The registration is the scene's, but the request comes from the player's scope. Building the
  // entry point therefore makes Tracked2, owned by the player, instead of sharing Tracked1.
  auto* player = ScopeOn("Player", [](ScopeBuilder& b) { b.AddEntryPoint<DisposingEntry>(); }, &parent->object());
  auto* other = ScopeOn("Other", {}, &parent->object());
  other->Resolve<Tracked>();  // Tracked3, Other's own
  EXPECT_EQ(player->Resolve<Tracked>()->id, 2);

  // Destroying a child's object disposes that scope's instances only.
  Destroy(&other->object());
  engine::testing::RunFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"dispose Tracked3", "~Tracked3"}));
  log.clear();

  // Destroying the scene's object ends the player's scope before the scene's; each
  // disposes latest made first and releases only after every disposal.
  Destroy(&parent->object());
  engine::testing::RunFrames(1);
  // The player's entry was made after Tracked2, so it is disposed first and can still read the id.
  // Only then is Tracked2 disposed and released, and the scene's Tracked1 follows once the child
  // has ended.
  EXPECT_EQ(log, (std::vector<std::string>{"dispose entry using Tracked2", "dispose Tracked2", "~Tracked2",
                                           "dispose Tracked1", "~Tracked1"}));
}

TEST_F(ScopeTest, ParentIsTheExplicitOneElseTheNearestUpTheHierarchyElseTheAppRoot) {
  // Hides the component di_test::Marker within this test. The number tells which scope answered: 1
  // the app root, 2 the scene, 3 a scope's own registration.
  struct Marker {
    int n = 0;
  };
  TestScope root([](ScopeBuilder& b) { b.AddInstance(std::make_shared<Marker>(Marker{1})); });
  // Built before it becomes the app root, as a parent has to be built before the scopes that
  // attach to it.
  root.Build();
  LifetimeScope::SetAppRoot(&root);
  auto* scene = ScopeOn("Scene", [](ScopeBuilder& b) { b.AddInstance(std::make_shared<Marker>(Marker{2})); });
  // The object between has no scope, so the search for a parent must continue past it.
  auto* deep = SceneObject::Create("Deep", SceneObject::Create("Plain", &scene->object()));
  auto* nested = deep->AddComponent<TestScope>();
  EXPECT_EQ(scene->Parent(), &root);
  EXPECT_EQ(nested->Parent(), scene);
  EXPECT_EQ(nested->Resolve<Marker>()->n, 2);

  // Building on create would attach this scope to the scene before SetParent could run. With the
  // explicit parent it resolves 1, where the hierarchy would have given 2.
  auto* other = SceneObject::Create("Other", &scene->object())->AddComponent<TestScope>(TestScope::Fn{}, false);
  other->SetParent(&root);
  other->Build();
  EXPECT_EQ(other->Resolve<Marker>()->n, 1);

  // A scope's own registration answers before its parent's.
  auto* own = ScopeOn("Own", [](ScopeBuilder& b) { b.AddInstance(std::make_shared<Marker>(Marker{3})); },
                      &scene->object());
  EXPECT_EQ(own->Resolve<Marker>()->n, 3);
  EXPECT_EQ(scene->Resolve<Marker>()->n, 2);

  // An unbuilt parent is an error, not a silent skip.
  auto* later = SceneObject::Create("Later")->AddComponent<TestScope>(TestScope::Fn{}, false);
  auto* below = SceneObject::Create("Below", &later->object())->AddComponent<TestScope>(TestScope::Fn{}, false);
  // The nearest scope above is the unbuilt one. Falling through to the app root would hide a wrong
  // build order, so an error is expected.
  EXPECT_THAT(BuildError(*below), HasSubstr("is not built yet"));
}

TEST_F(ScopeTest, CollectionHoldsEveryRegistrationOfTheInterfaceInTheNearestScopeThatHasAny) {
  auto* obj = SceneObject::Create("Frames");
  auto* a = obj->AddComponent<FrameArt>("a");
  auto* b = obj->AddComponent<FrameArt>("b");
  auto* parent =
      ScopeOn("Scene", [](ScopeBuilder& bld) { bld.Add<PictureArt>(InstanceLifetime::Singleton).As<IArt>(); });
  auto* hubScope = ScopeOn("Hub", [&](ScopeBuilder& bld) {
    // Any As…() call replaces the default of being found under the class itself, so this component
    // is reachable as IArt but not as FrameArt.
    bld.AddComponent(a).AsInterfaces();
    bld.Add<PictureArt>(InstanceLifetime::Transient).AsInterfaces();
    bld.AddComponent(b).AsInterfaces().AsSelf();
    bld.Add<ArtHub>(InstanceLifetime::Scoped);
  }, &parent->object());
  auto ids = [](const std::vector<IArt*>& arts) {
    std::vector<std::string> out;
    for (auto* x : arts) out.push_back(x->Id());
    return out;
  };
  // Three entries, in registration order. The scene's own picture is absent because the nearest
  // scope with a registration answers alone; collections are not merged along the chain.
  EXPECT_EQ(ids(hubScope->Resolve<ArtHub>()->arts), (std::vector<std::string>{"a", "picture", "b"}));
  // A single request gets the latest registration; the class is found only where asked.
  EXPECT_EQ(hubScope->Resolve<IArt>()->Id(), "b");
  EXPECT_EQ(hubScope->Resolve<FrameArt>(), b);
  // A scope without registrations of its own takes the parent's collection.
  auto* empty = ScopeOn("Empty", {}, &parent->object());
  EXPECT_EQ(ids(empty->ResolveAll<IArt>()), (std::vector<std::string>{"picture"}));
  // A collection with no registration up the chain is empty, whereas a single Resolve of the same
  // type would throw.
  EXPECT_TRUE(SceneObject::Create("Alone")->AddComponent<TestScope>()->ResolveAll<ArtHub>().empty());
}

TEST_F(ScopeTest, NamedParametersAreBoundPerRegistration) {
  auto* local = ScopeOn("Local", [](ScopeBuilder& b) {
    b.Add<PlayerModel>(InstanceLifetime::Scoped).BindParameter("isLocalPlayer", true).BindParameter("label", "me");
  });
  auto* online = ScopeOn("Online", [](ScopeBuilder& b) {
    b.Add<PlayerModel>(InstanceLifetime::Scoped).BindParameter("isLocalPlayer", false).BindParameter("label", "them");
  });
  EXPECT_TRUE(local->Resolve<PlayerModel>()->isLocal);
  EXPECT_EQ(local->Resolve<PlayerModel>()->label, "me");
  EXPECT_FALSE(online->Resolve<PlayerModel>()->isLocal);

  struct Case {
    TestScope::Fn fn;
    const char* message;
  };
  Case cases[] = {
      {[](ScopeBuilder& b) { b.Add<PlayerModel>(InstanceLifetime::Scoped).BindParameter("label", "x"); },
       "no value is bound to parameter 'isLocalPlayer' (bool) of di_test::PlayerModel"},
      {[](ScopeBuilder& b) {
         // The 1 is stored as an int, and the lookup needs the exact type, so it is not converted
         // to bool.
         b.Add<PlayerModel>(InstanceLifetime::Scoped).BindParameter("isLocalPlayer", 1).BindParameter("label", "x");
       },
       "the value bound to parameter 'isLocalPlayer' of di_test::PlayerModel is not a bool"},
  };
  for (auto& c : cases) {
    // These scopes build without error: a scoped class is not made until asked for, so a bad
    // binding shows up at the first Resolve.
    auto* scope = ScopeOn("Bad", c.fn);
    try {
      scope->Resolve<PlayerModel>();
      // Without this, a Resolve that wrongly succeeds would let the test pass with nothing
      // checked.
      ADD_FAILURE() << "resolved";
    } catch (const InvalidOperationException& e) {
      EXPECT_THAT(e.Message(), HasSubstr(c.message));
    }
  }
}

TEST_F(ScopeTest, ComponentsFoundUnderTheScopeInactiveIncludedGetTheirConstructCall) {
  auto* parent = ScopeOn("Scene", [](ScopeBuilder& b) {
    b.Add<PictureArt>(InstanceLifetime::Singleton).As<IArt>();
  });
  // A template-like tree: its object is inactive until set up, the view sits on an
  // inactive child.
  auto* player = SceneObject::Create("Player", &parent->object());
  // Must come before the scope is added: it holds back OnCreate, which leaves time to list the
  // injected object.
  player->SetActive(false);
  auto* hidden = SceneObject::Create("Hud", player);
  hidden->SetActive(false);
  auto* view = hidden->AddComponent<HpView>();
  auto* listed = SceneObject::Create("Listed", player)->AddComponent<ArtUser>();
  auto* unlisted = SceneObject::Create("Unlisted", player)->AddComponent<ArtUser>();
  auto* scope = player->AddComponent<TestScope>([](ScopeBuilder& b) {
    b.Add<Tracked>(InstanceLifetime::Scoped);
    b.AddComponentFound<HpView>().BindParameter("digits", 3);
  });
  scope->AddInjectedObject(&listed->object());
  player->SetActive(true);  // OnCreate builds
  ASSERT_TRUE(scope->IsBuilt());
  EXPECT_EQ(view->constructs, 1);
  // One Construct call draws on three sources: the art from the parent's singleton, Tracked from
  // this scope's own registration, and the digits from the binding on the view's registration.
  EXPECT_EQ(view->art, parent->Resolve<IArt>());
  EXPECT_EQ(view->tracked, scope->Resolve<Tracked>());
  EXPECT_EQ(view->digits, 3);
  // Components of a listed object are injected too; others get nothing.
  EXPECT_EQ(listed->art, parent->Resolve<IArt>());
  EXPECT_EQ(unlisted->art, nullptr);
}

TEST_F(ScopeTest, FoundComponentIsTheFirstOfItsTypeDepthFirstInTheHierarchyOfTheBuild) {
  // Scope -> A -> A1 (special), then B (plain, special).
  auto* root = SceneObject::Create("Root");
  auto* a = SceneObject::Create("A", root);
  // Tells the search orders apart: depth first reaches A1 before B, while breadth first would
  // reach B's plain Marker first.
  auto* deepSpecial = SceneObject::Create("A1", a)->AddComponent<SpecialMarker>();
  auto* b = SceneObject::Create("B", root);
  auto* plain = b->AddComponent<Marker>();
  b->AddComponent<SpecialMarker>();
  auto* wholeScene = SceneObject::Create("Elsewhere")->AddComponent<FrameArt>("elsewhere");
  // Enough found components for a scope that has many of them under it.
  auto* tags = SceneObject::Create("Tags", b);
  auto* lastTag = tags->AddComponent<Tag<5>>();
  // Adds tags 0 to 4; Tag<5> was added separately to keep its pointer. The scope below looks up
  // all six.
  [&]<int... N>(std::integer_sequence<int, N...>) { (tags->AddComponent<Tag<N>>(), ...); }(std::make_integer_sequence<int, 5>());
  auto* scope = root->AddComponent<TestScope>(
      [](ScopeBuilder& builder) {
        builder.AddComponentFound<Marker>();
        builder.AddComponentFound<SpecialMarker>();
        builder.AddComponentFound<FrameArt>(ComponentSearch::WholeScene);
        [&]<int... N>(std::integer_sequence<int, N...>) {
          (builder.AddComponentFound<Tag<N>>(), ...);
        }(std::make_integer_sequence<int, 6>());
      },
      /*buildOnCreate=*/false);
  ASSERT_EQ(BuildError(*scope), "built");
  // The special one under A comes before B's plain one, and is a Marker too.
  EXPECT_EQ(scope->Resolve<Marker>(), deepSpecial);
  EXPECT_EQ(scope->Resolve<SpecialMarker>(), deepSpecial);
  EXPECT_EQ(scope->Resolve<FrameArt>(), wholeScene);
  EXPECT_EQ(scope->Resolve<Tag<5>>(), lastTag);
  // A later build sees the hierarchy as it is then: without the special one, B's plain one.
  auto* again = root->AddComponent<TestScope>(
      [](ScopeBuilder& builder) {
        builder.AddComponentFound<Marker>();
        builder.AddComponentFound<SpecialMarker>();
        [&]<int... N>(std::integer_sequence<int, N...>) {
          (builder.AddComponentFound<Tag<N>>(), ...);
        }(std::make_integer_sequence<int, 6>());
      },
      /*buildOnCreate=*/false);
  // Takes effect at once. The deferred Destroy would leave the object in place until the end of a
  // frame, and the build on the next line might still meet it.
  DestroyNow(deepSpecial);
  ASSERT_EQ(BuildError(*again), "built");
  // B holds the plain marker ahead of its special one, so the plain one is now the first match for
  // the base class.
  EXPECT_EQ(again->Resolve<Marker>(), plain);
}

TEST_F(ScopeTest, InjectObjectReachesATreeMadeAfterTheBuildButLeavesWhatANestedScopeInjects) {
  auto* scope = ScopeOn("Scene", [](ScopeBuilder& b) { b.Add<PictureArt>(InstanceLifetime::Singleton).As<IArt>(); });
  auto* copy = SceneObject::Create("Copy");
  copy->SetActive(false);
  auto* top = copy->AddComponent<ArtUser>();
  auto* hidden = SceneObject::Create("Hidden", copy);
  hidden->SetActive(false);
  auto* deep = hidden->AddComponent<ArtUser>();
  // A part with its own (unbuilt) scope is that scope's to inject.
  auto* nested = SceneObject::Create("Nested", copy);
  auto* own = nested->AddComponent<ArtUser>();
  // Having a scope is enough to exclude this branch, even though that scope is not built and has
  // injected nothing yet.
  nested->AddComponent<TestScope>(TestScope::Fn{}, false);
  scope->InjectObject(copy);
  EXPECT_EQ(top->art, scope->Resolve<IArt>());
  EXPECT_EQ(deep->art, scope->Resolve<IArt>());
  EXPECT_EQ(own->art, nullptr);
  // A dependency the scope cannot give fails naming it.
  auto* needy = SceneObject::Create("Needy")->AddComponent<NeedyView>();
  try {
    // Unlike a build from OnCreate, which logs its failure, this call passes the exception on to
    // the caller.
    scope->InjectObject(&needy->object());
    ADD_FAILURE() << "no exception";
  } catch (const InvalidOperationException& e) {
    EXPECT_THAT(e.Message(), HasSubstr("no registration of Test.IMissing, needed by di_test::NeedyView"));
  }
}

TEST_F(ScopeTest, TemplateInstanceBuildsItsOwnScopeAndEndsItWithTheInstance) {
  auto* scene = ScopeOn("Scene", [](ScopeBuilder& b) { b.Add<PictureArt>(InstanceLifetime::Singleton).As<IArt>(); });
  // The template is kept inactive, so that its scope never builds.
  auto* tmpl = SceneObject::Create("Template");
  tmpl->SetActive(false);
  // The lambda captures nothing and looks the view up at build time, so when the copy runs it, it
  // finds the copy's HpView and not the template's.
  tmpl->AddComponent<TestScope>([](ScopeBuilder& b) {
    b.Add<Tracked>(InstanceLifetime::Scoped);
    b.AddComponentFound<HpView>().BindParameter("digits", 2);
  });
  SceneObject::Create("View", tmpl)->AddComponent<HpView>();
  auto* copy = Instantiate(tmpl, &scene->object());
  copy->SetActive(true);
  auto* view = copy->GetComponentInChildren<HpView>(true);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->constructs, 1);
  // The first id ever handed out, which shows that the template's scope made no Tracked of its
  // own.
  EXPECT_EQ(view->tracked->id, 1);
  Destroy(copy);
  engine::testing::RunFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"dispose Tracked1", "~Tracked1"}));
}

TEST_F(ScopeTest, FactoryIsCalledOncePerRequestingScopeAtItsFirstRequest) {
  int calls = 0;
  auto* parent = ScopeOn("Scene", [&](ScopeBuilder& b) {
    // The type is spelled out because it cannot be deduced from a lambda. The lifetime is left at
    // its default, Scoped.
    b.AddFactory<std::string>([&](LifetimeScope& s) {
      ++calls;
      // The factory receives the requesting scope, not the one that registered it, so the child
      // gets "Player" from a registration made in "Scene".
      return std::make_shared<std::string>(s.object().name());
    });
  });
  auto* child = ScopeOn("Player", {}, &parent->object());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(*child->Resolve<std::string>(), "Player");
  EXPECT_EQ(child->Resolve<std::string>(), child->Resolve<std::string>());
  EXPECT_EQ(*parent->Resolve<std::string>(), "Scene");
  // Four requests but two calls, one for each scope that asked.
  EXPECT_EQ(calls, 2);
}

TEST_F(ScopeTest, CircularDependencyFailsWithTheChain) {
  auto* scope = ScopeOn("Scene", [](ScopeBuilder& b) {
    // Neither class is made by the build, so the scope comes up normally and the cycle is met at
    // Resolve. Without the check, the two constructions would request each other until the stack
    // ran out.
    b.Add<CycleA>(InstanceLifetime::Singleton);
    b.Add<CycleB>(InstanceLifetime::Transient);
  });
  try {
    scope->Resolve<CycleA>();
    ADD_FAILURE() << "resolved";
  } catch (const InvalidOperationException& e) {
    EXPECT_THAT(e.Message(), HasSubstr("circular dependency: di_test::CycleA -> di_test::CycleB -> di_test::CycleA"));
  }
}
