#pragma once
// CustomizeDrawingStatisticsView: the customise window's label of how heavy the avatar
// is to draw — "tri: " and ", ver: " with the triangle-index and vertex counts of the
// skin (the avatar without its item) or of the item, the first child of the avatar
// root's first child. An update waits until the frame's drawn triangles changed, so it
// counts what the change put on screen (the item object is taken then, not before).
//
//   view->SetParts(label, avatarRoot);
//   auto updating = view->UpdateStatisticsCount(hv::AvatarType::Skin);
//
// Main thread only.

#include "Core/Records/Avatar/PlayerAvatarAddress.h"

#include "engine/Async/Task.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Label.h"

#include <cstdint>
#include <functional>

namespace hv {

class CustomizeDrawingStatisticsView : public engine::Behaviour {
 public:
  // How long an update waits for the drawn triangles to change (a second at 30 fps).
  static constexpr int kMaxWaitFrames = 30;

  CustomizeDrawingStatisticsView() = default;
  CustomizeDrawingStatisticsView(const CustomizeDrawingStatisticsView& other)
      : engine::Behaviour(other), trianglesText_(other.trianglesText_), avatarRoot_(other.avatarRoot_) {}
  HV_CLONEABLE(CustomizeDrawingStatisticsView)

  // Fails (the label unchanged) when a renderer has no mesh, and for Item when there is
  // no item object (the skin then counts the whole avatar).
  engine::Task<void> UpdateStatisticsCount(AvatarType type);
  // Triangle indices (three per triangle) and vertices of the object's meshes, inactive
  // parts included; a mesh shared by several renderers counts once per renderer.
  // The same wait, then the figures of the object `subject` names at that moment (the
  // worn skin, the item just put on); fails when it names none.
  engine::Task<void> UpdateStatisticsCountOf(std::function<engine::SceneObject*()> subject);
  static int32_t ReturnTriValue(const engine::SceneObject& object);
  static int32_t ReturnVerValue(const engine::SceneObject& object);

  /* TEMPLATE PARTS */
  void SetParts(engine::Label* trianglesText, engine::Transform* avatarRoot) {
    trianglesText_ = trianglesText;
    avatarRoot_ = avatarRoot;
  }
  void SetAvatarRoot(engine::Transform* avatarRoot) { avatarRoot_ = avatarRoot; }
  engine::Transform* avatarRoot() const { return avatarRoot_.Get(); }
  engine::Label* TrianglesText() const { return trianglesText_.Get(); }

 protected:
  void OnEnable() override;
  // The recorder: one sample of the drawn triangles per frame while enabled.
  void OnLateUpdate() override;

 private:
  engine::Ref<engine::Label> trianglesText_;
  engine::Ref<engine::Transform> avatarRoot_;
  int64_t lastTriangles_ = 0;
};

}  // namespace hv
