#pragma once
// Two marker gimmicks that games find through GimmickService: QKTutorialGimmick marks a
// node for the fortress game's tutorial and battle by type and id; NovimRunDetector
// reports its type ("start", "goal") when a character enters it, for the race.
//
//   for (auto* d : gimmicks.GetGimmickList<hv::NovimRunDetector>())
//     d->OnEnter().Subscribe([](const std::string& type) { ... }).AddTo(this);
//
// Main thread only.

#include "Core/World/Gimmick/Contracts/CharacterDetector.h"
#include "Core/World/Gimmick/Contracts/GimmickColliders.h"
#include "Core/World/Gimmick/Contracts/IGimmick.h"

#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"

#include <cstdint>
#include <string>

namespace hv {

class QKTutorialGimmick : public engine::Behaviour, public IGimmick {
 public:
  void Init(std::string type, int32_t id) {
    type_ = std::move(type);
    id_ = id;
  }
  const std::string& Type() const { return type_; }
  void SetType(std::string type) { type_ = std::move(type); }
  int32_t Id() const { return id_; }
  void SetId(int32_t id) { id_ = id; }
  engine::Transform& Owner() override { return transform(); }

 private:
  std::string type_;
  int32_t id_ = 0;
};

class NovimRunDetector : public CharacterDetector, public IGimmick {
 public:
  void Init() { GimmickColliders::Convex(object()); }
  const std::string& Type() const { return type_; }
  void SetType(std::string type) { type_ = std::move(type); }
  engine::Observable<std::string> OnEnter() { return onEnter_.AsObservable(); }
  engine::Transform& Owner() override { return transform(); }

 protected:
  using CharacterDetector::ProcessEnterAction;
  void ProcessEnterAction(ICharacterActor& /*actor*/) override { onEnter_.OnNext(type_); }

 private:
  std::string type_;
  engine::Subject<std::string> onEnter_;
};

}  // namespace hv
