/*
 * Builds the transition scene in code and runs the scene swap behind its cover image. The
 * registered builder creates a camera, a canvas and the cover, and hands camera, cover and
 * duration to the transition component. When the transition starts, it takes the covering colour
 * from the image itself, so the colour given at registration decides how opaque the cover becomes.
 */
#include "App/Scenes/FadeTransition.h"

#include "Core/Records/Scenes/FadeTransitionSceneData.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Exception.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Tween/ValueTween.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"

namespace hv {

namespace {

// Takes no start colour: the image must already show it when the tween is made.
std::shared_ptr<engine::Tween> TweenCoverColor(engine::Image& image, engine::Color end, float duration) {
  return engine::TweenProperty(image, &engine::Graphic::color, &engine::Graphic::SetColor, end, duration);
}

}  // namespace

void FadeTransition::RegisterScene(engine::Color coverColor, float duration) {
  const std::string& name = FadeTransitionSceneData::Name;
  // Colour and duration are captured by value because the builder runs after this call has
  // returned.
  engine::SceneManager::Instance().RegisterScene(name, [coverColor, duration](engine::Scene&) {
    auto* root = engine::SceneObject::Create(FadeTransitionSceneData::Name);
    auto* transition = root->AddComponent<FadeTransition>();

    auto* cameraObject = engine::SceneObject::Create("TransitionCamera");
    cameraObject->transform().SetParent(&root->transform(), false);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // Drawn over a scene camera most of the time: it must not clear what lies below.
    camera->SetClearFlags(engine::CameraClearFlags::Depth);
    transition->SetTransitionCamera(camera);

    auto* canvasObject = engine::SceneObject::Create<engine::RectTransform>("Canvas");
    canvasObject->transform().SetParent(&root->transform(), false);
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);

    auto* coverObject = engine::SceneObject::Create<engine::RectTransform>("Fade");
    coverObject->transform().SetParent(&canvasObject->transform(), false);
    auto& rect = static_cast<engine::RectTransform&>(coverObject->transform());
    // Anchors in opposite corners with zero offsets stretch the cover over the whole canvas,
    // whatever the screen size.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    auto* cover = coverObject->AddComponent<engine::Image>();
    cover->SetColor(coverColor);
    cover->SetEnabled(false);
    transition->SetFadeObject(cover);
    transition->SetDuration(duration);
  });
  // Registering again replaces the scene's builder; its address stays.
  if (!engine::AssetRegistry::Instance().HasKey(name)) engine::AssetRegistry::Instance().RegisterSceneAddress(name, name);
}

engine::Task<void> FadeTransition::StartTransition() {
  // A later scene change can destroy this transition between any two steps: the
  // step's wait then ends it.
  auto starting = GFSceneTransition::StartTransition();
  co_await starting;

  // A local Ref, tested again after the swap: the image can be destroyed during the waits, and the
  // Ref then tests as null.
  engine::Ref<engine::Image> cover = fadeObject_;
  if (!cover) throw engine::InvalidOperationException("The fade transition has no cover image.");
  const engine::Color covering = cover->color();
  engine::Color from = covering;
  // Same colour with zero alpha, so only the opacity moves. With a cover alpha of 0.6 and a
  // duration of 1, alpha goes from 0 to 0.6 in half a second and, after the swap, back to 0 in
  // another half.
  from.a = 0.f;
  cover->SetColor(from);
  cover->SetEnabled(true);
  const float half = duration_ * 0.5f;

  auto fadeIn = TweenCoverColor(*cover, covering, half);
  auto fadingIn = fadeIn->AwaitCompletion();
  co_await fadingIn;

  // The leaving scene is unloaded only once the cover has reached its full alpha. Assets are
  // released last, when the entering scene is loaded and what it uses no longer counts as unused.
  auto unloading = UnloadOutScenesAsync();
  co_await unloading;
  auto loading = LoadInSceneAsync();
  co_await loading;
  auto releasing = UnloadUnUsedAssetsAsync();
  co_await releasing;

  if (!cover) co_return;
  auto fadeOut = TweenCoverColor(*cover, from, half);
  // Ties the fade-out to the transition's own scene object, which a scene change may take away
  // while the cover is clearing.
  fadeOut->SetLink(&object());
  auto fadingOut = fadeOut->AwaitCompletion();
  co_await fadingOut;
}

}  // namespace hv
