/*
 * Turns skin and scale events into one placement step. OnStart merges the two streams, so nothing
 * runs until each has delivered a value, and AdjustHeight ignores those values and reads the chest
 * afresh. Injection must come before OnStart, as a later one subscribes nothing.
 */
#include "Core/Players/Avatar/Customize/SkinHeightAdjuster.h"

#include "Core/Records/Extensions/TransformExtension.h"

#include "engine/Scene/SceneObject.h"

#include <algorithm>
#include <string>
#include <utility>

namespace hv {

void SkinHeightAdjuster::OnStart() {
  auto* customize = playerCustomize_.Get();
  if (!customize) return;
  customize->OnSkinChangedObservable()
      .CombineLatest(customize->OnUpdateScaleObservable(),
                     [](const std::string& skin, float scale) { return std::make_pair(skin, scale); })
      .Subscribe([this](const std::pair<std::string, float>&) { AdjustHeight(); })
      .AddTo(this);
}

void SkinHeightAdjuster::AdjustHeight() {
  auto* animator = targetAnimator_.Get();
  if (!animator) return;
  engine::Transform* chest = animator->isHuman() ? animator->GetBoneTransform(engine::HumanoidBone::Chest) : nullptr;
  if (!chest) chest = TransformExtension::FindDeepChild(animator->object().transform(), {"Chest", "chest"});
  if (!chest) return;
  engine::Transform& me = transform();
  // Set in world space first, so the read-back below gives the chest's height relative to the
  // parent.
  me.SetPosition(chest->position());
  me.SetLocalPosition({0.f, std::max(me.localPosition().y, kMinHeight), 0.f});
}

}  // namespace hv
