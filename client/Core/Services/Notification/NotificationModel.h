#pragma once
// Notification badge models: one observable flag per menu badge. The five category
// models follow the notification service's badge streams ("received" turns the badge
// on, "clear" off); the shop model asks the server for the user's unread flags once,
// when it is made, unless a user detail was answered in the last few seconds (the area
// change that makes the HUD asks just before), which it then takes. Presenters make
// them through NotificationModelFactory, show a badge while HasNotification is true,
// call MarkAsRead on a tap and Dispose when they go.
//
//   auto model = hv::NotificationModelFactory::CreatePresentNotificationModel();
//   model->HasNotification().Subscribe([badge](bool on) { badge->SetActive(on); });
//   model->Dispose();   // detached from the service
//
// Badge state is stored nowhere: every model starts off. Main thread only.

#include "Core/Services/ModelLocator/ModelBase.h"
#include "Core/Services/Notification/QKNotificationService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/ReactiveProperty.h"

#include "qk-user.pb.h"

#include <memory>

namespace hv {

class INotificationModel {
 public:
  virtual ~INotificationModel() = default;
  virtual engine::CompositeDisposable& DisposableContainer() = 0;
  virtual void Dispose() = 0;
  // Tells a new observer the current value at once, then every change.
  virtual engine::ReadOnlyReactiveProperty<bool> HasNotification() const = 0;
  virtual void MarkAsRead() = 0;
  virtual void ReceiveNotification() = 0;
};

class NotificationModel final : public ModelBase, public INotificationModel {
 public:
  engine::CompositeDisposable& DisposableContainer() override { return ModelBase::DisposableContainer(); }
  void Dispose() override { ModelBase::Dispose(); }

  engine::ReadOnlyReactiveProperty<bool> HasNotification() const override { return hasNotification_.AsReadOnly(); }
  void MarkAsRead() override { hasNotification_.SetValue(false); }
  void ReceiveNotification() override { hasNotification_.SetValue(true); }

 private:
  engine::ReactiveProperty<bool> hasNotification_{false};
};

// The shop bubble: on while a free gem or gacha draw waits for a user above level 1.
class ShopNotificationModel final : public ModelBase, public INotificationModel {
 public:
  ShopNotificationModel();
  ~ShopNotificationModel() override;

  engine::CompositeDisposable& DisposableContainer() override { return ModelBase::DisposableContainer(); }
  // Also ends a server check still under way.
  void Dispose() override;

  engine::ReadOnlyReactiveProperty<bool> HasNotification() const override { return hasNotification_->AsReadOnly(); }
  void MarkAsRead() override { hasNotification_->SetValue(false); }
  // Asks the server again.
  void ReceiveNotification() override;

  // Whether the user's detail lights the shop bubble.
  static bool ShopBubbleOn(const proto::UserDetail& detail);

 private:
  // Gets the user and takes the answer's flags; the flag outlives the model's wait.
  static engine::Task<void> UpdateNotificationState(std::shared_ptr<engine::ReactiveProperty<bool>> hasNotification,
                                                    engine::CancellationToken ct);

  std::shared_ptr<engine::ReactiveProperty<bool>> hasNotification_ = std::make_shared<engine::ReactiveProperty<bool>>(false);
  engine::CancellationTokenSource lifetime_;
};

class NotificationModelFactory {
 public:
  NotificationModelFactory() = delete;

  static std::shared_ptr<INotificationModel> CreateClanChatNotificationModel();
  static std::shared_ptr<INotificationModel> CreateMessageNotificationModel();
  static std::shared_ptr<INotificationModel> CreateFriendNotificationModel();
  static std::shared_ptr<INotificationModel> CreatePresentNotificationModel();
  static std::shared_ptr<INotificationModel> CreateBattleNotificationModel();
  static std::shared_ptr<INotificationModel> CreateShopNotificationModel();
  // The model of a menu button of `category`: the clan model for every category
  // without its own.
  static std::shared_ptr<INotificationModel> CreateForCategory(NotificationCategory category);
};

}  // namespace hv
