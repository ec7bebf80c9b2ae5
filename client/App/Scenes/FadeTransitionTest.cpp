#include "App/Scenes/FadeTransition.h"

#include "Core/Records/Scenes/FadeTransitionSceneData.h"
#include "GameFramework/GameFrameworkServiceBindings.h"

#include "View/Scenes/SceneTestSupport.h"

#include "engine/Render/Camera.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace hvtest {
namespace {

class FadeTransitionTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    hv::BindGameFrameworkServices();  // a transition waits on the app-update check
    for (const char* name : {"Old", "New"}) {
      AddScene(name, [] { AddCamera(Root())->object().AddComponent<LoggingScene>(); });
    }
  }
  static engine::Camera* AddCamera(engine::SceneObject* root) { return root->AddComponent<engine::Camera>(); }
  hv::FadeTransition* Transition() {
    return dynamic_cast<hv::FadeTransition*>(Service().FindSceneScript(hv::FadeTransitionSceneData::Name));
  }
};

TEST_F(FadeTransitionTest, CoversTheSwapUpToTheSceneAlphaAndUncoversBeforeTheNewSceneIsTold) {
  struct Case {
    float duration;
    float coverAlpha;
    bool gradual;
  };
  for (const Case c : {Case{1.f, 0.6f, true}, Case{0.f, 1.f, false}}) {
    hv::FadeTransition::RegisterScene(engine::Color(0.1f, 0.2f, 0.3f, c.coverAlpha), c.duration);
    Replace("Old");
    SceneLog().clear();
    engine::Ref<engine::Image> cover;
    auto alpha = [&] { return cover && cover->enabled() ? cover->color().a : 0.f; };
    float alphaWhenOldWent = -1;
    float alphaWhenCoverWent = -1;
    const engine::Disposable unloaded = Manager().AddSceneUnloaded([&](engine::Scene* scene) {
      if (scene->name() == "Old") alphaWhenOldWent = alpha();
    });
    // Taken as soon as the transition scene is in: a swap without fade time may end in one frame.
    const engine::Disposable loaded = Manager().AddSceneLoaded([&](engine::Scene* scene, engine::LoadSceneMode) {
      if (scene->name() != hv::FadeTransitionSceneData::Name || !Transition()) return;
      cover = Transition()->FadeObject();
      cover->OnDestroyed([&, image = cover.Get()] { alphaWhenCoverWent = image->color().a; });
    });

    auto replacing = Service().ReplaceSceneAsync(std::make_shared<SceneData>("New"),
                                                 std::make_shared<hv::FadeTransitionSceneData>());
    float peak = 0;
    bool intermediate = false;
    ASSERT_TRUE(engine::testing::RunUntil(
        [&] {
          const float a = alpha();
          peak = std::max(peak, a);
          if (a > 0.01f && a < c.coverAlpha - 0.01f) intermediate = true;
          return Loaded("New") && !Loaded(hv::FadeTransitionSceneData::Name);
        },
        200))
        << c.duration;
    engine::testing::RunFrames(2);  // the frame in which the transition scene's unload resumes
    unloaded.Dispose();
    loaded.Dispose();

    EXPECT_NEAR(peak, c.coverAlpha, 1e-4) << c.duration;
    EXPECT_NEAR(alphaWhenOldWent, c.coverAlpha, 1e-4) << c.duration;  // the old scene went while covered
    EXPECT_EQ(intermediate, c.gradual) << c.duration;
    // The transition scene goes, and the new scene is told, only once the cover is clear.
    EXPECT_NEAR(alphaWhenCoverWent, 0.f, 1e-4) << c.duration;
    EXPECT_EQ(SceneLog(), (std::vector<std::string>{"exit:Old", "unload:Old", "enter:New"})) << c.duration;
    EXPECT_TRUE(unobserved.empty()) << c.duration;
  }
}

// A scene change during the fade takes the transition away: the transition ends as
// cancelled, reports no error and touches nothing of itself afterwards.
TEST_F(FadeTransitionTest, AReplacementDuringTheFadeEndsTheTransitionQuietly) {
  hv::FadeTransition::RegisterScene(engine::Color(0, 0, 0, 1), 1.f);
  for (int fadeFrames : {3, 20}) {  // while covering, and while uncovering
    Replace("Old");
    Service().ReplaceSceneAsync(std::make_shared<SceneData>("New"), std::make_shared<hv::FadeTransitionSceneData>())
        .Forget();
    ASSERT_TRUE(engine::testing::RunUntil([&] { return Transition() != nullptr; }, 50));
    engine::testing::RunFrames(fadeFrames);
    ASSERT_NE(Transition(), nullptr) << fadeFrames;
    Replace("Old");
    engine::testing::RunFrames(60);
    EXPECT_FALSE(Loaded(hv::FadeTransitionSceneData::Name)) << fadeFrames;
    EXPECT_TRUE(Loaded("Old")) << fadeFrames;
    EXPECT_FALSE(Loaded("New")) << fadeFrames;
    EXPECT_TRUE(unobserved.empty()) << fadeFrames << ": " << (unobserved.empty() ? "" : unobserved.front());
  }
}

}  // namespace
}  // namespace hvtest
