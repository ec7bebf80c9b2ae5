/*
 * Turns badge streams and user details into one on/off flag per menu badge. The category models
 * are plain flags that Follow wires to a received and a cleared stream of the notification
 * service, so their factory methods differ only in the streams they pass. The shop model computes
 * its flag from the latest user detail, either at once from a recent one or after a request,
 * through ShopBubbleOn in both cases. Its flag is shared with the running check, which may still
 * hold it when the model is gone.
 */
#include "Core/Services/Notification/NotificationModel.h"

#include "Core/Services/User/AreaInformationService.h"

#include "engine/Core/Exception.h"

#include <utility>

namespace hv {

namespace {
// A detail answered this recently stands for the model's own check: the area change
// that makes the HUD, and with it the shop bubble, has just asked for it.
constexpr double kRecentDetailSeconds = 10;
}  // namespace

// A recent detail sets the flag before the constructor returns, so an observer's first value is
// already the computed one and no request goes out. Otherwise the flag starts false and can change
// once the answer comes.
ShopNotificationModel::ShopNotificationModel() {
  auto detail = AreaInformationService::LatestUserInfo();
  if (AreaInformationService::UserInfoTakenWithin(kRecentDetailSeconds) && detail && detail->has_userinfo()) {
    hasNotification_->SetValue(ShopBubbleOn(*detail));
    return;
  }
  UpdateNotificationState(hasNotification_, lifetime_.Token()).Forget();
}

ShopNotificationModel::~ShopNotificationModel() { lifetime_.Cancel(); }

void ShopNotificationModel::Dispose() {
  lifetime_.Cancel();
  ModelBase::Dispose();
}

void ShopNotificationModel::ReceiveNotification() {
  UpdateNotificationState(hasNotification_, lifetime_.Token()).Forget();
}

// Without an unread part the answer is false whatever the level. A free gem at level 1 gives
// false, a free gacha at level 2 gives true.
bool ShopNotificationModel::ShopBubbleOn(const proto::UserDetail& detail) {
  if (!detail.has_unread()) return false;
  const bool freeDraw = detail.unread().gemfree() || detail.unread().gachafree();
  return freeDraw && detail.userinfo().level() > 1;
}

// Static, with the flag and token passed by value, because the coroutine can resume after the
// model is destroyed and must not touch its members.
engine::Task<void> ShopNotificationModel::UpdateNotificationState(
    std::shared_ptr<engine::ReactiveProperty<bool>> hasNotification, engine::CancellationToken ct) {
  try {
    auto getting = AreaInformationService::GetUserInfo(ct);
    co_await getting;
  } catch (const engine::OperationCanceledException&) {
    co_return;  // the model went away first
  }
  auto detail = AreaInformationService::LatestUserInfo();
  // A missing detail throws instead of writing false, so the flag keeps its former value.
  if (detail == nullptr || !detail->has_userinfo()) throw std::runtime_error("the shop bubble has no user detail");
  hasNotification->SetValue(ShopBubbleOn(*detail));
}

namespace {

// Makes a new model at each call, so two buttons of one category hold separate flags and marking
// one read leaves the other on.
std::shared_ptr<INotificationModel> Follow(engine::Observable<engine::Unit> received,
                                           engine::Observable<engine::Unit> cleared) {
  auto model = std::make_shared<NotificationModel>();
  // The model's own container ends both subscriptions, so a raw pointer is enough.
  NotificationModel* raw = model.get();
  received.Subscribe([raw](const engine::Unit&) { raw->ReceiveNotification(); }).AddTo(model->DisposableContainer());
  cleared.Subscribe([raw](const engine::Unit&) { raw->MarkAsRead(); }).AddTo(model->DisposableContainer());
  return model;
}

QKNotificationService& Notifications() { return *ServiceLocator::Get<QKNotificationService>(); }

}  // namespace

std::shared_ptr<INotificationModel> NotificationModelFactory::CreateClanChatNotificationModel() {
  return Follow(Notifications().OnClanNotificationBadgeReceived(), Notifications().OnClanNotificationBadgeClear());
}
std::shared_ptr<INotificationModel> NotificationModelFactory::CreateMessageNotificationModel() {
  return Follow(Notifications().OnMessageNotificationBadgeReceived(), Notifications().OnMessageNotificationBadgeClear());
}
std::shared_ptr<INotificationModel> NotificationModelFactory::CreateFriendNotificationModel() {
  return Follow(Notifications().OnFriendNotificationBadgeReceived(), Notifications().OnFriendNotificationBadgeClear());
}
std::shared_ptr<INotificationModel> NotificationModelFactory::CreatePresentNotificationModel() {
  return Follow(Notifications().OnPresentNotificationBadgeReceived(), Notifications().OnPresentNotificationBadgeClear());
}
std::shared_ptr<INotificationModel> NotificationModelFactory::CreateBattleNotificationModel() {
  return Follow(Notifications().OnBattleNotificationBadgeReceived(), Notifications().OnBattleNotificationBadgeClear());
}
std::shared_ptr<INotificationModel> NotificationModelFactory::CreateShopNotificationModel() {
  return std::make_shared<ShopNotificationModel>();
}

std::shared_ptr<INotificationModel> NotificationModelFactory::CreateForCategory(NotificationCategory category) {
  switch (category) {
    case socket::NOTIFICATION_CATEGORY_FRIEND:
      return CreateFriendNotificationModel();
    case socket::NOTIFICATION_CATEGORY_MESSAGE:
      return CreateMessageNotificationModel();
    case socket::NOTIFICATION_CATEGORY_PRESENT:
      return CreatePresentNotificationModel();
    case socket::NOTIFICATION_CATEGORY_BATTLE:
      return CreateBattleNotificationModel();
    default:
      return CreateClanChatNotificationModel();
  }
}

}  // namespace hv
