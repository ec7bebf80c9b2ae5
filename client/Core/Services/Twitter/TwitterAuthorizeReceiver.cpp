/*
 * Receives the end of a browser login, either as a deep link from the application or as an HTTP
 * request on a loopback port. The listener accepts connections without blocking, gathers each
 * request head over several frames, answers it and passes on the target of a callback request. The
 * receiver rewrites that target into deep-link form, keeps it and reports it. Because the kept
 * link is reported again on focus gain, the login code has to call Clear once it has used it.
 */
#include "Core/Services/Twitter/TwitterAuthorizeReceiver.h"

#include "Core/Services/Twitter/TwitterSettings.h"

#include "engine/App/Application.h"
#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string_view>

namespace hv {

namespace {

constexpr std::string_view kCallbackPath = "/callback";
// 16 * 1024 is 16384 bytes. The check follows each read of up to 4096 bytes, so a head can reach
// 20480 before its client is dropped.
constexpr std::size_t kMaxHeadBytes = 16 * 1024;
constexpr int kClientFrames = 300;  // a browser that sends nothing for this long is dropped

// The loop has no exit condition of its own and holds a bare pointer, so it relies on the token
// that the listener's destructor cancels.
engine::Task<void> PollEveryFrame(LoopbackRedirectListener* listener, engine::CancellationToken ct) {
  while (true) {
    auto frame = engine::NextFrame(ct);
    co_await frame;
    listener->Poll();
  }
}

void SendAll(int fd, std::string_view text) {
  while (!text.empty()) {
    // MSG_NOSIGNAL turns a connection the browser has closed into an error return; without it the
    // process would get SIGPIPE. A send may take only part of the text, hence the loop.
    const ssize_t sent = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    if (sent <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(sent));
  }
}

}  // namespace

LoopbackRedirectListener::LoopbackRedirectListener(OnRedirect onRedirect) : onRedirect_(std::move(onRedirect)) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) throw engine::IOException("no socket for the login redirect");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port; getsockname below reads back which one it was.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listenFd_, 8) != 0 ||
      ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(listenFd_);
    // The destructor does not run when the constructor throws, so the socket is closed by hand
    // first.
    throw engine::IOException("the login redirect cannot listen on the loopback address");
  }
  port_ = ntohs(address.sin_port);
  PollEveryFrame(this, polling_.Token()).Forget();
}

LoopbackRedirectListener::~LoopbackRedirectListener() {
  // Polling is stopped before the sockets it uses are closed.
  polling_.Cancel();
  for (Client& c : clients_) ::close(c.fd);
  ::close(listenFd_);
}

// "GET /callback?code=a HTTP/1.1" gives "/callback?code=a". The path must match exactly, so
// "/callback2" or a browser's "/favicon.ico" gives none. Without a '?' the find returns npos and
// the whole target is the path.
std::optional<std::string> LoopbackRedirectListener::CallbackTarget(std::string_view head) {
  if (!head.starts_with("GET ")) return std::nullopt;
  head.remove_prefix(4);
  const std::size_t end = head.find(' ');
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view target = head.substr(0, end);
  const std::string_view path = target.substr(0, target.find('?'));
  if (path != kCallbackPath) return std::nullopt;
  return std::string(target);
}

void LoopbackRedirectListener::Answer(Client& client) {
  const std::optional<std::string> target = CallbackTarget(client.head);
  const std::string body = target ? "<!doctype html><title>Signed in</title><p>You can return to the app now.</p>\n"
                                  : "<!doctype html><title>Not found</title><p>Nothing here.</p>\n";
  SendAll(client.fd, std::string(target ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found") +
                         "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nConnection: "
                         "close\r\nContent-Length: " +
                         std::to_string(body.size()) + "\r\n\r\n" + body);
  // Reported after the page is sent, so the browser has its answer before the login goes on.
  if (target) onRedirect_(*target);
}

void LoopbackRedirectListener::Poll() {
  while (true) {
    // The listening socket does not block, so accept4 fails once no connection waits, and that
    // ends the loop.
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) break;
    clients_.push_back({fd, {}, 0});
  }
  for (std::size_t i = 0; i < clients_.size();) {
    Client& c = clients_[i];
    char buffer[4096];
    bool done = false;
    while (true) {
      const ssize_t got = ::recv(c.fd, buffer, sizeof buffer, 0);
      if (got > 0) {
        c.head.append(buffer, static_cast<std::size_t>(got));
        if (c.head.find("\r\n\r\n") != std::string::npos) {
          // Copied out first: the report may start a login that polls this listener again.
          Client finished = c;
          clients_.erase(clients_.begin() + static_cast<std::ptrdiff_t>(i));
          Answer(finished);
          ::close(finished.fd);
          // The erase has left c dangling and moved the next client into slot i, so the loop goes
          // on without touching c or raising i.
          done = true;
          break;
        }
        if (c.head.size() > kMaxHeadBytes) break;
        continue;
      }
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      c.head.clear();  // closed or failed before a whole request
      // Setting the count to the limit makes the increment below exceed it, so this client is
      // closed and erased in the same pass.
      c.frames = kClientFrames;
      break;
    }
    if (done) continue;
    if (++c.frames > kClientFrames || c.head.size() > kMaxHeadBytes) {
      ::close(c.fd);
      clients_.erase(clients_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
}

TwitterAuthorizeReceiver::TwitterAuthorizeReceiver(Report report) : report_(std::move(report)) {
  auto& app = engine::Application::Instance();
  // A link the app was started with may be the end of a login.
  deeplinkUrl_ = app.absoluteURL();
  deepLinks_ = app.AddDeepLinkListener([this](const std::string& url) { OnActivatedDeepLink(url); });
  focus_ = app.AddFocusListener([this](bool focused) { OnFocus(focused); });
}

TwitterAuthorizeReceiver::~TwitterAuthorizeReceiver() {
  deepLinks_.Dispose();
  focus_.Dispose();
}

void TwitterAuthorizeReceiver::OnFocus(bool focused) {
  // The listeners registered above capture this, which is why the destructor disposes of them.
  if (focused) report_(deeplinkUrl_);
}

std::string TwitterAuthorizeReceiver::RedirectUri() {
  if (!listener_) {
    listener_ = std::make_unique<LoopbackRedirectListener>([this](const std::string& target) {
      // Kept here only: the app's other link handlers have no use for login codes.
      OnActivatedDeepLink(TwitterSettings::GetCallbackUrl().value_or("twitter-://") + target.substr(1));
      report_(deeplinkUrl_);
    });
  }
  return "http://127.0.0.1:" + std::to_string(listener_->Port()) + std::string(kCallbackPath);
}

}  // namespace hv
