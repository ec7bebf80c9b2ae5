#pragma once
// MakeHumanoidClip: turns a clip authored on one rig (object curves by path) into a
// humanoid clip (curves by HumanoidBone), so that any animator with a bone map plays
// it on its own rig.
//
//   auto human = engine::MakeHumanoidClip(*walk, sourceRig->transform(), *sourceMap);
//   animator->SetBoneMap(targetMap);              // the target rig's bone names
//   controller->AddState("Walk", human);
//
// Retargeting is by local rotation relative to each rig's bind pose: a bone's key q
// becomes bind⁻¹·q (its turn away from the source's bind pose), and the animator
// plays it as targetBind·(bind⁻¹·q). The source rig must stand in its bind pose when
// the clip is made. This is exact when both rigs' bones share their local axes in
// the bind pose (rigs normalised to identity bind rotations, as avatar formats
// commonly are); rigs with differently oriented bone axes need a proper retargeter.
// The hips' translation keys become offsets from their bind position (not scaled by
// rig size); other translations, scales, blend-shape weights and curves of objects
// that are no mapped bone are dropped. Events, length, looping and frame rate are
// kept. A plain function; main thread only (it reads transforms).

#include "engine/Animation/AnimationClip.h"
#include "engine/Animation/HumanoidBone.h"

#include <memory>

namespace engine {

class Transform;

std::shared_ptr<AnimationClip> MakeHumanoidClip(const AnimationClip& source, const Transform& sourceRoot,
                                                const HumanoidBoneMap& sourceMap);

}  // namespace engine
