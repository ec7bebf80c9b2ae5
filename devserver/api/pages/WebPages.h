#pragma once
// WebPages: the game's web pages the client opens in its web view, under "/web" (the
// web domain of the system information): the official and information page, a
// player's profile, a gacha's detail, the friends, clan and message pages, and
// "/web/qk2/bridge-test", which sends every bridge command, and "/web/qk2/frame-test",
// which embeds "/web/qk2/framed" from another origin (this server as "localhost") that
// tries the app's message handler from inside the frame. Every page but the framed one
// asks for the basic information and reports "initialized-webpage" once it has drawn;
// none shows the access token, only whether it has one.
//
//   auto page = hv::devserver::WebPages::Render("/web/qk2/profile", "userId=7", nameOf);
//   if (page) Send(200, page->html, "text/html; charset=utf-8");
//
// Thread-safe (pure functions of their arguments).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hv::devserver {

class WebPages {
 public:
  WebPages() = delete;
  static constexpr std::string_view kPrefix = "/web";

  struct Page {
    std::string html;
  };
  using NameOf = std::function<std::optional<std::string>(std::int32_t userId)>;

  // None for a path that is no page (404).
  static std::optional<Page> Render(std::string_view path, std::string_view query, const NameOf& nameOf);
  // The value of `key` in a query text, percent-decoding not applied; "" when absent.
  static std::string QueryValue(std::string_view query, std::string_view key);
  // `text` safe inside HTML text and attribute values.
  static std::string Escape(std::string_view text);
};

}  // namespace hv::devserver
