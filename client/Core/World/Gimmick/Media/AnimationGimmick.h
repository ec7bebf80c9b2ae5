#pragma once
// AnimationGimmick: makes the local character play the emote `EmoteId` while it
// stands in the node's trigger (the controller refuses while the player moves).

#include "Core/World/Gimmick/Contracts/CharacterDetector.h"
#include "Core/World/Gimmick/Contracts/IGimmick.h"
#include "Core/World/Gimmick/Contracts/ILocalCharacter.h"

#include "engine/Scene/Ref.h"

#include <string>

namespace hv {

class AnimationGimmick : public CharacterDetector, public IGimmick {
 public:
  AnimationGimmick() = default;
  AnimationGimmick(const AnimationGimmick& other)
      : CharacterDetector(other), emoteId_(other.emoteId_), emoteController_(other.emoteController_) {}
  HV_CLONEABLE(AnimationGimmick)

  engine::Transform& Owner() override { return transform(); }
  const std::string& EmoteId() const { return emoteId_; }
  void SetEmoteId(std::string emoteId) { emoteId_ = std::move(emoteId); }
  IEmotePlayer* GetEmoteController() const { return emoteController_.Get(); }
  void SetEmoteController(IEmotePlayer* controller) { emoteController_ = ComponentRef<IEmotePlayer>(controller); }

 protected:
  void ProcessEnterAction(ICharacterActor&) override { PlayEmote(); }
  void ProcessStayAction(ICharacterActor&) override { PlayEmote(); }

 private:
  void PlayEmote();

  std::string emoteId_;
  ComponentRef<IEmotePlayer> emoteController_;
};

}  // namespace hv
