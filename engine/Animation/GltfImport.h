#pragma once
// GltfImport: what a glTF import made that later code reads back; for now the
// animation clips it created, in the file's animation order. The importer fills it.
//
//   engine::GltfImport import;
//   import.animationClips.push_back(std::make_shared<engine::AnimationClip>("Spin", 2.f, true));
//
// A plain value; the clips are shared with whoever plays them. Main thread only.

#include "engine/Animation/AnimationClip.h"

#include <memory>
#include <vector>

namespace engine {

struct GltfImport {
  std::vector<std::shared_ptr<AnimationClip>> animationClips;
};

}  // namespace engine
