#pragma once
// The consent framework: a consenter holds a stored answer and says whether the question
// still has to be asked; a confirmer shows the question as a dialog and returns the
// user's answer. ConsenterExtensions ties them together (ask if needed and store the
// answer; wait for an answer and read the gate), and ConfirmWithDialog is the one
// protocol every confirmer follows.
//
//   co_await ConsenterExtensions::ConfirmDefaultAsync(consenter, &confirmer);
//   bool allowed = co_await ConsenterExtensions::HasConsentedDefaultAsync(consenter);
//
// An answer is only ever stored by the user's act (a consenter's Consent or Refuse);
// showing a stored state stores nothing. Main thread only.

#include "Base/ServiceLocator.h"
#include "View/UI/Dialog.h"
#include "View/UI/DialogService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Async/Waits.h"

#include <functional>
#include <memory>
#include <string>

namespace hv {

template <class T>
class IConsenter {
 public:
  virtual ~IConsenter() = default;
  // The last question ended without a positive answer (process memory only).
  virtual bool Canceled() const = 0;
  virtual void SetCanceled(bool canceled) = 0;
  // The question has to be asked now.
  virtual bool Needed() = 0;
  // The stored state permits what the consent guards.
  virtual bool Truthy() = 0;
  // Stores a positive answer.
  virtual void Consent() = 0;
  // An answer is stored.
  virtual bool Consented() = 0;
};

class IConfirmer {
 public:
  virtual ~IConfirmer() = default;
  virtual engine::Task<bool> ConfirmAsync() = 0;
};

class IAgreementConfirmer : public IConfirmer {
 public:
  virtual void SetAppIconTextureAddress(std::string address) = 0;
};
class IGDPRConfirmer : public IConfirmer {};
class IDataPrivacyNoticeConfirmer : public IConfirmer {};
class IRebootNoticeConfirmer : public IConfirmer {};

struct ConsenterExtensions {
  // Nothing without a confirmer (not even Canceled changes); else asks when needed,
  // storing a consent or marking the question canceled. `alive` is the consenter's life:
  // a question that ends after it (the app closing with the dialog) touches nothing.
  template <class T>
  static engine::Task<void> ConfirmDefaultAsync(IConsenter<T>& consenter, IConfirmer* confirmer,
                                                engine::CancellationToken alive) {
    if (!confirmer) co_return;
    consenter.SetCanceled(false);
    if (!consenter.Needed()) co_return;
    auto confirming = confirmer->ConfirmAsync();
    const bool ok = co_await confirming;
    alive.ThrowIfCancellationRequested();
    if (ok) {
      consenter.Consent();
    } else {
      consenter.SetCanceled(true);
    }
  }

  // The gate: the stored state when no question is open; otherwise held (tested once per
  // frame) until an answer is stored or the question is canceled.
  template <class T>
  static engine::Task<bool> HasConsentedDefaultAsync(IConsenter<T>& consenter, engine::CancellationToken alive) {
    if (!consenter.Needed()) co_return consenter.Truthy();
    if (consenter.Canceled()) co_return false;
    auto answered = engine::WaitWhile([&consenter] { return !consenter.Consented() && !consenter.Canceled(); }, alive);
    co_await answered;
    co_return consenter.Canceled() ? false : consenter.Truthy();
  }
};

// Loads D and completes with the first of: an answer set through `answer` (wired by
// `wire`), the dialog's close (closeValue), its destruction (false). False at once when
// no dialog was loaded (one of its kind is open or loading).
template <class D>
engine::Task<bool> ConfirmWithDialog(bool closeValue, std::function<void(D&, std::function<void(bool)> answer)> wire) {
  auto load = ServiceLocator::Get<DialogService>()->LoadDialogAsync<D>(nullptr, {});
  D* dialog = co_await load;
  if (!dialog) co_return false;
  auto result = std::make_shared<engine::TaskCompletionSource<bool>>();
  auto answer = [result](bool value) { result->TrySetResult(value); };
  dialog->OnClosedAsObservable().Subscribe([answer, closeValue](Dialog*) { answer(closeValue); }).AddTo(dialog);
  // Outlives the dialog's own subscriptions: the destruction itself answers.
  dialog->OnDestroyAsObservable().Subscribe([answer](const engine::Unit&) { answer(false); });
  if (wire) wire(*dialog, answer);
  dialog->Show();
  auto answered = result->GetTask();
  co_return co_await answered;
}

}  // namespace hv
