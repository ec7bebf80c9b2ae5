#include "Base/AppService.h"
#include "Base/ServiceLocatorTestScope.h"
#include "Base/TemplateLifetimeScope.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Clock : hv::Service<Clock> {};
struct Radio : hv::Service<Radio> {};
struct Tuner {};

// A component and a plain class of one scope, each taking app-wide services beside
// what the scope registers.
class Dial : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(hv::AppService<Clock>, hv::OptionalAppService<Radio>, Tuner)
  void Construct(Clock* c, Radio* r, Tuner* t) {
    clock = c;
    radio = r;
    tuner = t;
  }
  Clock* clock = nullptr;
  Radio* radio = nullptr;
  Tuner* tuner = nullptr;
};
struct Schedule {
  using Dependencies = engine::Deps<hv::AppService<Clock>>;
  explicit Schedule(Clock* c) : clock(c) {}
  Clock* clock;
};

class RadioScope : public engine::LifetimeScope {
 public:
  HV_CLONEABLE(RadioScope)
  Schedule* schedule = nullptr;

 protected:
  void Configure(engine::ScopeBuilder& b) override {
    b.AddInstance(std::make_shared<Tuner>());
    b.Add<Schedule>(engine::InstanceLifetime::Singleton);
    b.AddComponentFound<Dial>();
  }
};

TEST(AppServiceTest, ScopeHandsInAppServicesBesideItsOwnRegistrations) {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  auto* root = engine::SceneObject::Create("Radio");
  auto* dial = root->AddComponent<Dial>();
  auto* scope = root->AddComponent<RadioScope>();

  EXPECT_EQ(dial->clock, hv::ServiceLocator::TryGet<Clock>());
  EXPECT_NE(dial->clock, nullptr);
  EXPECT_EQ(dial->radio, nullptr);  // optional: never made for it
  EXPECT_EQ(dial->tuner, scope->Resolve<Tuner>());
  EXPECT_EQ(scope->Resolve<Schedule>()->clock, dial->clock);
  engine::DestroyNow(root);
}

// A step that must not make its service before it runs.
class Starter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(hv::DeferredAppService<Radio>)
  void Construct(hv::DeferredAppService<Radio> r) { radio = r; }
  hv::DeferredAppService<Radio> radio;
};

TEST(AppServiceTest, DeferredServiceIsMadeAtItsFirstUseNotAtTheInjection) {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  auto* root = engine::SceneObject::Create("Steps");
  auto* starter = hv::TemplateLifetimeScope::Inject(root->AddComponent<Starter>());
  EXPECT_EQ(hv::ServiceLocator::TryGet<Radio>(), nullptr);
  Radio* made = starter->radio.Get();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made, hv::ServiceLocator::TryGet<Radio>());
  engine::DestroyNow(root);
}

// What a template makes: it uses its service as soon as it wakes.
class Face : public engine::Behaviour, public engine::Injectable {
 public:
  HV_CLONEABLE(Face)
  HV_INJECT(hv::AppService<Clock>)
  void Construct(Clock* c) { clock = c; }
  Clock* clock = nullptr;
  Clock* seenAtCreate = nullptr;

 protected:
  void OnCreate() override { seenAtCreate = clock; }
};

TEST(AppServiceTest, TemplateCopyIsInjectedBeforeItWakesAndItsCopiesKeepWhatTheyWereHanded) {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  auto* root = engine::SceneObject::Create("Dialog");
  root->SetActive(false);
  auto* face = engine::SceneObject::Create("Face", root)->AddComponent<Face>();
  hv::TemplateLifetimeScope::Inject(*root);
  root->SetActive(true);
  ASSERT_NE(face->clock, nullptr);
  EXPECT_EQ(face->clock, hv::ServiceLocator::TryGet<Clock>());
  EXPECT_EQ(face->seenAtCreate, face->clock);
  // A row cloned from the copy at run time wakes with the same service.
  auto* row = engine::Instantiate(face, root);
  EXPECT_EQ(row->seenAtCreate, face->clock);
  // Anything beyond the app-wide services is no template's to hand in.
  auto* radio = engine::SceneObject::Create("Radio");
  radio->SetActive(false);
  radio->AddComponent<Dial>();
  EXPECT_THROW(hv::TemplateLifetimeScope::Inject(*radio), engine::InvalidOperationException);
  engine::DestroyNow(radio);
  engine::DestroyNow(root);
}

}  // namespace
