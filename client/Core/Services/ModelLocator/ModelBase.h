#pragma once
// ModelBase: base of the models that presenters of several scenes share through the
// ModelLocator. A model owns a container of disposables (its subjects and
// subscriptions); Dispose ends them, and the model object stays valid to read.
//
//   class StageModel : public hv::ModelBase { ... };
//   subject.Subscribe(...).AddTo(model->DisposableContainer());
//
// Main thread only.

#include "engine/Reactive/Disposable.h"

namespace hv {

class IModel {
 public:
  virtual ~IModel() = default;
  virtual engine::CompositeDisposable& DisposableContainer() = 0;
  virtual void Dispose() = 0;
};

class ModelBase : public IModel {
 public:
  engine::CompositeDisposable& DisposableContainer() override { return disposableContainer_; }
  void Dispose() override { disposableContainer_.Dispose(); }

 private:
  engine::CompositeDisposable disposableContainer_;
};

}  // namespace hv
