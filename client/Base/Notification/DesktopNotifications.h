#pragma once
// DesktopNotifications: shows a notification on the desktop through the session's
// notification daemon (the freedesktop D-Bus interface org.freedesktop.Notifications),
// when there is a session bus and a daemon owns that name. Without one the caller has
// nowhere to post and says so in its own log.
//
//   if (!hv::DesktopNotifications::Post("Information", message)) engine::Debug::Log(...);
//
// Never blocks on the daemon: the call is sent without waiting for its reply. Main
// thread only.

#include <string>

struct DBusConnection;

namespace hv {

class DesktopNotifications {
 public:
  // True when the notification went to a daemon.
  static bool Post(const std::string& summary, const std::string& body);

 private:
  static bool Notify(DBusConnection* bus, const std::string& summary, const std::string& body);
};

}  // namespace hv
