#pragma once
// Test support for faces and emotes: a small VRM 1.0 avatar (aa, blink, happy,
// surprised and sad) loaded under a pivot, the emote state's animator controller
// with its "walk" and "idle" clip slots, and a clip source that serves named clips
// without content.
//
//   hv::testing::FaceAvatar face(pivot);
//   face.vrm->GetExpressionWeight("sad");
//   emote->clipSource = hv::testing::NamedClips({"emote-wave"});

#include "Core/Players/Emote/EmotePlayer.h"

#include "engine/Core/Testing.h"
#include "engine/Model/VrmAvatar.h"
#include "engine/Model/VrmTestSupport.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace hv::testing {

struct FaceAvatar {
  explicit FaceAvatar(engine::Transform& pivot) {
    auto bytes = engine::testing::vrm::MakeVrm({}, [](nlohmann::json& doc) {
      auto& preset = doc["extensions"]["VRMC_vrm"]["expressions"]["preset"];
      preset["sad"] = {{"morphTargetBinds", {{{"node", engine::testing::vrm::BodyNode()}, {"index", 2}, {"weight", 0.5}}}}};
    });
    auto task = avatar->LoadAsync(std::move(bytes), "https://cdn.test/avatars/face.vrm", {}, {}, {});
    EXPECT_TRUE(engine::testing::RunUntilReal([&] { return task.IsCompleted(); }));
    EXPECT_TRUE(task.Result()) << avatar->error();
    vrm = avatar->Instantiate(pivot);
  }
  std::unique_ptr<engine::VrmAvatar> avatar = std::make_unique<engine::VrmAvatar>();
  engine::VrmInstance* vrm = nullptr;
};

// The emote state's controller: "Intro" plays the "walk" slot, "Emote" the "idle" slot.
inline std::shared_ptr<engine::AnimatorController> EmoteStateController() {
  auto controller = std::make_shared<engine::AnimatorController>("EmoteState");
  controller->AddState("Emote", std::make_shared<engine::AnimationClip>(EmotePlayer::DefaultClipName, 1.f, true));
  controller->AddState("Intro", std::make_shared<engine::AnimationClip>(EmotePlayer::DefaultIntroClipName, 1.f));
  controller->SetDefaultState("Emote");
  return controller;
}

// Emote ids with a loop clip named after the id; an id ending in "-intro" has an intro
// clip too ("<id>/intro"). Other ids have no clip.
inline engine::Task<EmoteResourceService::Clips> ReadyClips(EmoteResourceService::Clips clips) { co_return clips; }
inline EmotePlayer::ClipSource NamedClips(std::set<std::string> ids) {
  return [ids = std::move(ids)](std::string id) {
    EmoteResourceService::Clips clips;
    if (ids.count(id)) {
      clips.first = std::make_shared<engine::AnimationClip>(id, 2.f, true);
      if (id.size() > 6 && id.compare(id.size() - 6, 6, "-intro") == 0) {
        clips.second = std::make_shared<engine::AnimationClip>(id + "/intro", 1.f);
      }
    }
    return ReadyClips(std::move(clips));
  };
}

// The clip the animator's current state plays (through its override), or "".
inline std::string PlayingClip(const engine::Animator& animator) {
  const auto& controller = animator.controller();
  if (!controller) return {};
  const auto* state = controller->FindState(animator.GetCurrentAnimatorStateInfo(0).name);
  if (!state) return {};
  auto clip = controller->ClipFor(*state);
  return clip ? clip->name() : std::string();
}

}  // namespace hv::testing
