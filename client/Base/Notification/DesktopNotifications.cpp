/*
 * Sends a Notify method call over the session D-Bus. Post borrows the shared connection, gives up
 * when it is missing or disconnected, and releases its reference once Notify is done. Notify first
 * checks that a daemon owns the service name, then appends the eight arguments in the order the
 * interface fixes. A true result means the message was handed to the bus, not that it was
 * displayed.
 */
#include "Base/Notification/DesktopNotifications.h"

#include <dbus/dbus.h>

#include <cstdint>
#include <cstdlib>

namespace hv {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kAppName = "hv-client";

// The session bus (the library keeps the one shared connection; each caller releases
// its reference); none when the session has no bus.
DBusConnection* SessionBus() {
  // No address: no session bus, and no auto-launch of one either.
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address == nullptr || *address == '\0') return nullptr;
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* bus = dbus_bus_get(DBUS_BUS_SESSION, &error);
  dbus_error_free(&error);
  // Connections from dbus_bus_get end the process on disconnect by default; without this line,
  // losing the session bus would close the client.
  if (bus != nullptr) dbus_connection_set_exit_on_disconnect(bus, false);
  return bus;
}

}  // namespace

bool DesktopNotifications::Post(const std::string& summary, const std::string& body) {
  DBusConnection* bus = SessionBus();
  if (bus == nullptr) return false;
  const bool posted = dbus_connection_get_is_connected(bus) && Notify(bus, summary, body);
  // The connection is shared within the process, so it is unreferenced here and must not be
  // closed.
  dbus_connection_unref(bus);
  return posted;
}

bool DesktopNotifications::Notify(DBusConnection* bus, const std::string& summary, const std::string& body) {
  DBusError error;
  dbus_error_init(&error);
  // The bus itself answers this, not the daemon. An error gives false, and so does a daemon that
  // could be activated but is not running.
  const bool daemon = dbus_bus_name_has_owner(bus, kService, &error);
  dbus_error_free(&error);
  if (!daemon) return false;

  DBusMessage* call = dbus_message_new_method_call(kService, kPath, kService, "Notify");
  if (call == nullptr) return false;
  // The append calls take the address of a value, for strings the address of a char pointer, hence
  // these locals.
  const char* app = kAppName;
  const std::uint32_t replaces = 0;
  const char* icon = "";
  const char* title = summary.c_str();
  const char* text = body.c_str();
  const std::int32_t expires = -1;
  DBusMessageIter args, actions, hints;
  dbus_message_iter_init_append(call, &args);
  bool ok = dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app) &&
            dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
            dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon) &&
            dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &title) &&
            dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &text);
  // Actions and hints are empty, yet both containers must be opened and closed, or the message
  // would not match the method's signature.
  ok = ok && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions) &&
       dbus_message_iter_close_container(&args, &actions);
  ok = ok && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints) &&
       dbus_message_iter_close_container(&args, &hints);
  ok = ok && dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expires);
  // Texts that are not valid UTF-8 are refused by the library before anything is sent.
  ok = ok && dbus_connection_send(bus, call, nullptr);
  // This drops only the local reference; a queued message is kept alive by the connection until it
  // is written.
  dbus_message_unref(call);
  if (ok) dbus_connection_flush(bus);
  return ok;
}

}  // namespace hv
