#pragma once
// Entry-point interfaces: what a class implements so that the LifetimeScope that
// registers it as an entry point runs it without anyone asking for it.
//
//   class ScorePresenter : public engine::IStartEntry, public engine::IScopeDisposable {
//    public:
//     using Dependencies = engine::Deps<ScoreModel, ScoreView>;
//     ScorePresenter(ScoreModel* model, ScoreView* view);
//     void Start() override;     // once, after the scope's build
//     void Dispose() override;   // when the scope ends
//   };
//   builder.AddEntryPoint<ScorePresenter>();
//
// Order: every Initialise of a scope's entry points runs before any Start, both once
// and in registration order right after the build; Tick, LateTick and FixedTick run
// in registration order in the frame loop's Update, LateUpdate and FixedStep phases
// from then on (after the behaviours' callbacks of that phase, before its waits);
// Dispose runs when the scope ends, latest created first. IScopeDisposable also
// applies to every other object the scope constructed (not to components or
// instances it was given). An exception in one of these calls is logged and the
// other entry points still run. Main thread only.

namespace engine {

class IInitialiseEntry {
 public:
  virtual ~IInitialiseEntry() = default;
  virtual void Initialise() = 0;
};

class IStartEntry {
 public:
  virtual ~IStartEntry() = default;
  virtual void Start() = 0;
};

class ITickEntry {
 public:
  virtual ~ITickEntry() = default;
  virtual void Tick() = 0;
};

class ILateTickEntry {
 public:
  virtual ~ILateTickEntry() = default;
  virtual void LateTick() = 0;
};

class IFixedTickEntry {
 public:
  virtual ~IFixedTickEntry() = default;
  virtual void FixedTick() = 0;
};

// Disposed by the scope that constructed it, when that scope ends.
class IScopeDisposable {
 public:
  virtual ~IScopeDisposable() = default;
  virtual void Dispose() = 0;
};

}  // namespace engine
