#include "Core/Records/Extensions/CanvasExtensions.h"

#include "Core/Records/Extensions/CameraExtensions.h"

#include "engine/Core/Testing.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/RectTransform.h"

#include <gtest/gtest.h>

namespace {

using engine::SceneObject;

engine::Canvas* AddCanvas(const std::string& name, SceneObject* parent) {
  return SceneObject::Create<engine::RectTransform>(name, parent)->AddComponent<engine::Canvas>();
}

TEST(CanvasExtensionsTest, TheRootCanvasIsTheFirstActiveCanvasUnderTheUIRootAndItsCameraIsTheUICamera) {
  engine::testing::TestLoop loop;
  EXPECT_EQ(hv::CanvasExtensions::FindRootCanvas(), nullptr);
  EXPECT_EQ(hv::CameraExtensions::FindUICamera(), nullptr);

  auto* camera = SceneObject::Create("UICamera")->AddComponent<engine::Camera>();
  auto* other = SceneObject::Create("Other")->AddComponent<engine::Camera>();
  AddCanvas("HudCanvas", SceneObject::Create("Hud"))->SetWorldCamera(other);  // not under the UI root
  auto* ui = SceneObject::Create("UI");
  auto* hidden = AddCanvas("Hidden", ui);
  hidden->SetWorldCamera(other);
  hidden->object().SetActive(false);
  auto* group = SceneObject::Create("Group", ui);
  auto* deep = AddCanvas("Deep", group);
  deep->SetWorldCamera(camera);
  AddCanvas("Later", ui)->SetWorldCamera(other);

  EXPECT_EQ(hv::CanvasExtensions::FindRootCanvas(), deep) << "inactive canvases are skipped, depth first";
  EXPECT_EQ(hv::CameraExtensions::FindUICamera(), camera);

  auto* onRoot = ui->AddComponent<engine::Canvas>();
  EXPECT_EQ(hv::CanvasExtensions::FindRootCanvas(), onRoot) << "the root itself comes first";
  EXPECT_EQ(hv::CameraExtensions::FindUICamera(), nullptr) << "its canvas has no camera";
}

}  // namespace
