#pragma once
// VoiceChatModel: derives the local player's voice state from the voice facade for the
// app's life: 0 while the mic is muted, 1 when it opens, then 2 while talking and 1
// when silent; talking events while muted change nothing. Init subscribes once; later
// calls do nothing. The facade is handed to Init, not to the constructor: the facade
// is made with this model.
//
//   model->Init(*voice);   // start-up, or the first voice scene
//
// Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Services/User/UserRepository.h"

#include "engine/Reactive/Disposable.h"

namespace hv {

class VoiceChatService;

class VoiceChatModel : public Service<VoiceChatModel>, public IDisposable {
 public:
  using Dependencies = engine::Deps<AppService<UserRepositorySlot>>;
  explicit VoiceChatModel(UserRepositorySlot* users) : users_(users) {}
  ~VoiceChatModel() override { Dispose(); }
  void Init(VoiceChatService& voice);
  bool IsInitialized() const { return initialized_; }
  void OnSwitchMutedProperty(bool isMuted);
  void OnTalkingLocalUser(bool isTalking);
  void Dispose() override;

 private:
  UserRepositorySlot* users_;
  engine::CompositeDisposable compositeDisposable_;
  bool initialized_ = false;
};

}  // namespace hv
