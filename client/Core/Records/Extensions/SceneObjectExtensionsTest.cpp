#include "Core/Records/Extensions/SceneObjectExtensions.h"

#include "Core/Records/Extensions/CameraExtensions.h"

#include "engine/Core/Testing.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/Layers.h"
#include "engine/Scene/SceneManager.h"

#include <gtest/gtest.h>

namespace {

using engine::SceneObject;
using hv::SceneObjectExtensions;

TEST(SceneObjectExtensionsTest, TheUIRootIsTheFirstRootNamedExactlyUI) {
  engine::testing::TestLoop loop;
  EXPECT_EQ(SceneObjectExtensions::FindUIRoot(), nullptr);
  SceneObject::Create("ui");
  SceneObject::Create("Hud");
  auto* first = SceneObject::Create("UI");
  SceneObject::Create("UI");
  SceneObject::Create("Nested UI parent");
  EXPECT_EQ(SceneObjectExtensions::FindUIRoot(), first);
}

TEST(SceneObjectExtensionsTest, LayersAreSetOnTheWholeTreeAndByName) {
  engine::testing::TestLoop loop;
  engine::Layers::SetName(9, "Avatar");
  auto* root = SceneObject::Create("Root");
  auto* child = SceneObject::Create("Child", root);
  auto* grandchild = SceneObject::Create("Grandchild", child);

  SceneObjectExtensions::SetLayerAllChildren(*root, 5);
  EXPECT_EQ(root->layer(), 5);
  EXPECT_EQ(child->layer(), 5);
  EXPECT_EQ(grandchild->layer(), 5);

  SceneObjectExtensions::SetLayer(*child, "Avatar");
  EXPECT_EQ(child->layer(), 9);
  EXPECT_EQ(SceneObjectExtensions::GetLayerName(*child), "Avatar");
  EXPECT_EQ(grandchild->layer(), 5) << "SetLayer is for the one object";
  SceneObjectExtensions::SetLayer(*child, "NoSuchLayer");
  EXPECT_EQ(child->layer(), -1);
}

TEST(SceneObjectExtensionsTest, ALayerReachesTheEndOfAChainDeeperThanTheStackAllows) {
  engine::testing::TestLoop loop;
  auto* root = SceneObject::Create("Root");
  SceneObject* tip = root;
  for (int i = 0; i < 200000; ++i) tip = SceneObject::Create("Link", tip);
  SceneObjectExtensions::SetLayerAllChildren(*root, 7);
  EXPECT_EQ(tip->layer(), 7);
}

TEST(SceneObjectExtensionsTest, DestroySelfTakesEffectAtTheEndOfTheFrame) {
  engine::testing::TestLoop loop;
  engine::Ref<SceneObject> obj(SceneObject::Create("Temp"));
  SceneObjectExtensions::DestroySelf(*obj);
  EXPECT_NE(obj.Get(), nullptr);
  engine::testing::RunFrames(1);
  EXPECT_EQ(obj.Get(), nullptr);
}

TEST(CameraExtensionsTest, CullingLayersWrapAtThirtyTwoAndRemovingRestoresTheMask) {
  engine::testing::TestLoop loop;
  auto* camera = SceneObject::Create("Camera")->AddComponent<engine::Camera>();
  camera->SetCullingMask(0b1);
  EXPECT_EQ(&hv::CameraExtensions::AddCullingMask(*camera, 35), camera);
  EXPECT_EQ(camera->cullingMask(), 0b1001);
  hv::CameraExtensions::AddCullingMask(*camera, 31);
  EXPECT_EQ(static_cast<uint32_t>(camera->cullingMask()), 0x80000009u);
  hv::CameraExtensions::RemoveCullingMask(*camera, 31);
  hv::CameraExtensions::RemoveCullingMask(*camera, 3);
  EXPECT_EQ(camera->cullingMask(), 0b1);
}

}  // namespace
