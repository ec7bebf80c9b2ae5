#pragma once
// What the world's gimmicks drive of the local character beyond its body
// (ICharacterActor): its input driver, its emotes and its sit state. The players'
// classes implement them (CharacterBrain, EmoteController, CharacterStateController),
// so the world reaches the local character without seeing the players.
//
//   if (auto* emotes = actions->GetComponentInChildren<hv::IEmotePlayer>(true)) {
//     if (emotes->CurrentEmoteId() != id) emotes->Play(id, true);
//   }
//
// Main thread only.

#include "Core/Records/Area/ExtraOptions.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <string>

namespace hv {

// A weak handle to a component seen through one of its interfaces: null once the
// component is destroyed, like engine::Ref.
template <class I>
class ComponentRef {
 public:
  ComponentRef() = default;
  ComponentRef(std::nullptr_t) {}
  explicit ComponentRef(I* iface) : owner_(dynamic_cast<engine::Component*>(iface)), iface_(owner_ ? iface : nullptr) {}

  I* Get() const { return owner_ ? iface_ : nullptr; }
  I* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  engine::Ref<engine::Component> owner_;
  I* iface_ = nullptr;
};

// The local character's input driver; a warp switches it off while it moves the player.
class ILocalCharacterBrain {
 public:
  virtual void SetBrainEnabled(bool enabled) = 0;

 protected:
  ~ILocalCharacterBrain() = default;
};

// The local character's emote control.
class IEmotePlayer {
 public:
  // The emote the local user plays; empty while none plays.
  virtual const std::string& CurrentEmoteId() const = 0;
  // True when the emote started.
  virtual bool Play(const std::string& emoteId, bool ignoreCoolTime) = 0;

 protected:
  ~IEmotePlayer() = default;
};

// The sit state of the local character, as a chair sets it.
class ISitInChairState {
 public:
  using AnimationType = ExtraOptions::CharacterAnimation::AnimationType;
  virtual bool CanSit() const = 0;
  virtual void SetAnimationType(AnimationType type) = 0;
  // Whether the character may sit, and on which chair (none clears it).
  virtual void SetCanSit(bool value, engine::Component* chairGimmick) = 0;

 protected:
  ~ISitInChairState() = default;
};

// The local character's state controller, as far as chairs need it.
class ISittingCharacter {
 public:
  // The sit state; none when the character has none.
  virtual ISitInChairState* SitState() const = 0;

 protected:
  ~ISittingCharacter() = default;
};

}  // namespace hv
