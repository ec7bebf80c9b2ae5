/*
 * Builds the HTML text for a path and query, or reports that the path is no page. Render matches
 * the path, a body builder makes the cards and scripts, and Layout puts them into the shared head,
 * whose script exchanges lines with the app through hvBridge. The bodies' buttons and scripts call
 * hvSend and hvTest from that head, so they work only inside Layout; the framed page stands alone.
 * Layout adds its body as markup, so text from outside must be escaped before it gets there, which
 * Card does.
 */
#include "devserver/api/pages/WebPages.h"

#include <charconv>

namespace hv::devserver {

namespace {

// What every page shares: the look, and the bridge helper that records what the app
// answered (window.hvTest) for the tests that drive the page.
constexpr std::string_view kHead = R"HTML(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<style>
  body { margin: 0; font-family: sans-serif; background: #f4f1ea; color: #2a2a2a; }
  header { background: #2f4a6d; color: #fff; padding: 18px 28px; font-size: 30px; font-weight: bold; }
  main { padding: 20px 28px; }
  .card { background: #fff; border-radius: 10px; padding: 16px 20px; margin-bottom: 14px; box-shadow: 0 1px 3px rgba(0,0,0,.15); }
  .card h2 { margin: 0 0 8px 0; font-size: 22px; color: #2f4a6d; }
  .status { font-size: 16px; color: #555; }
  table { width: 100%; border-collapse: collapse; font-size: 18px; }
  td { padding: 8px 0; border-bottom: 1px solid #e4e0d8; }
  td:last-child { text-align: right; color: #2f4a6d; font-weight: bold; }
  button, a.button { display: inline-block; margin: 4px; padding: 10px 14px; border: 0; border-radius: 6px; background: #4285d6; color: #fff; font-size: 16px; text-decoration: none; }
</style>
<script>
window.hvTest = { received: [], sent: [], basicInfo: null, safeArea: null, env: null };
function hvSend(line) {
  hvTest.sent.push(line);
  if (window.hvBridge) window.hvBridge.post(line);
}
window.addEventListener('hvmessage', function (e) {
  var record;
  try { record = JSON.parse(e.detail); } catch (x) { return; }
  hvTest.received.push(record.type);
  if (record.type === 'basic-info') {
    hvTest.basicInfo = record.data;
    var s = document.getElementById('status');
    if (s) s.textContent = record.data.atoken ? 'You are signed in.' : 'You are not signed in.';
  }
  if (record.type === 'safe-area') hvTest.safeArea = record.data;
  if (record.type === 'env') hvTest.env = record.data;
});
// Ready once the app has written the user into storage (it listens for "ready" from
// then on), or after 1.5 s for a page that gets no token; said again for a while, as a
// page cannot tell when the app starts listening.
window.addEventListener('load', function () {
  hvSend('get-basic-info');
  hvSend('request-safe-area');
  var started = Date.now(), told = 0;
  var timer = setInterval(function () {
    var stored = localStorage.getItem('userId') !== null;
    if (!stored && Date.now() - started < 1500) return;
    hvTest.storedToken = localStorage.getItem('accessToken') !== null;
    hvSend('initialized-webpage');
    if (++told >= 5) clearInterval(timer);
  }, 200);
});
</script>
)HTML";

// kHead ends with <head> still open, so the title and the closing tag come from here. The title is
// escaped but the body is not: pass markup that is already finished. The paragraph with id
// "status" is the one the head's script rewrites when "basic-info" arrives; without that id the
// page would never say whether the user is signed in.
std::string Layout(std::string_view title, std::string_view body) {
  std::string html(kHead);
  html += "<title>" + WebPages::Escape(title) + " | Ovra Metaverse</title></head><body><header>" +
          WebPages::Escape(title) + "</header><main>";
  html += body;
  html += "<p class=\"status\" id=\"status\">Connecting to the app\u2026</p>";
  html += "<button onclick=\"hvSend('close-new-webview')\">Close</button></main></body></html>\n";
  return html;
}

// Takes plain text and escapes both values, so markup passed in would show as text. Cards with
// buttons, links or tables are therefore written out by hand in the builders below.
std::string Card(std::string_view heading, std::string_view text) {
  return "<div class=\"card\"><h2>" + WebPages::Escape(heading) + "</h2><p>" + WebPages::Escape(text) + "</p></div>";
}

// Accepts a number only if it fills the whole text: "42" gives 42, while "42x" stops before the
// end and gives none. Empty text, a leading space or '+', and values outside 32 bits such as
// 2147483648 give none as well; a minus sign is accepted.
std::optional<std::int32_t> Int(std::string_view text) {
  std::int32_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

// Every command of the bridge, one button each; a segment keeps the battle JSON whole.
std::string BridgeTestBody() {
  static constexpr std::string_view kSegmentOpen = "\u2308\uFE38";
  static constexpr std::string_view kSegmentClose = "\uFE37\u230B";
  const std::string battle = std::string(kSegmentOpen) + R"({"action":"start","stageGroupId":1,"stageId":2})" +
                             std::string(kSegmentClose);
  // The id serves as both the button's element id and its label, while the line is what hvSend
  // posts. They differ where a command takes arguments: "prize" sends "prize gold 100".
  struct Command {
    const char* id;
    std::string line;
  };
  const Command commands[] = {
      {"play-tap-sound", "play-tap-sound"},
      {"request-env", "request-env"},
      {"get-basic-info", "get-basic-info"},
      {"request-safe-area", "request-safe-area"},
      {"prize", "prize gold 100"},
      {"battle-action", "battle-action " + battle},
      {"show-prize-display-response", R"(show-prize-display-response {"success":false})"},
      {"reload-cube-list", "reload-cube-list"},
      {"change-area", "change-area novim-skyland"},
      {"close-new-webview", "close-new-webview"},
  };
  std::string body = "<div class=\"card\"><h2>Bridge commands</h2>";
  // Escape turns the quotes of the battle JSON into &quot;, which keeps the attribute closed; the
  // browser decodes them again, so dataset.line gives the handler the original line.
  for (const Command& c : commands) {
    // The line goes through a data attribute: no quoting of JSON inside the handler.
    body += std::string("<button id=\"") + c.id + "\" data-line=\"" + WebPages::Escape(c.line) +
            "\" onclick=\"hvSend(this.dataset.line)\">" + c.id + "</button>";
  }
  // The link does not navigate: preventDefault keeps the web view on this page, and the address
  // goes to the app as a "clicked-link" line.
  body += "</div><div class=\"card\"><h2>Outside link</h2>"
          "<a class=\"button\" id=\"outside-link\" href=\"https://example.com/outside\">example.com</a></div>"
          "<script>document.getElementById('outside-link').addEventListener('click', function (e) {"
          " e.preventDefault(); hvSend('clicked-link ' + this.href); });"
          "function hvChangeArea(id) { hvSend('change-area ' + id); }</script>";
  return body;
}

// The fortress battles: one card per stage, whose button starts it in the app (the
// page closes itself so that the player sees the waves come).
std::string BattleBody(std::string_view query) {
  // The same marks as in BridgeTestBody; a change to one pair has to be made in both.
  static constexpr std::string_view kSegmentOpen = "\u2308\uFE38";
  static constexpr std::string_view kSegmentClose = "\uFE37\u230B";
  // Only the exact value "false" means a fallen castle. A missing value or any other text counts
  // as alive, so the page opened without a query offers both battles.
  const bool castleAlive = WebPages::QueryValue(query, "castle-alive") != "false";
  std::string body;
  if (!castleAlive) body += Card("Your castle has fallen", "Repair it on your island before the next battle.");
  struct Stage {
    int id;
    const char* label;
    const char* text;
  };
  // The id is sent as stageId and also names the button, so stage 1 gives "start-1". The group is
  // fixed at 2 in the line below, in step with the "2-" of the labels.
  constexpr Stage kStages[] = {{1, "Stage 2-1", "Two blocky raiders, one after the other."},
                               {2, "Stage 2-2", "Three waves from across the arena, a bomber and a roller among them."}};
  for (const Stage& stage : kStages) {
    // For stage 1 the JSON between the marks is {"action":"start","stageGroupId":2,"stageId":1}.
    const std::string line = "battle-action " + std::string(kSegmentOpen) + R"({"action":"start","stageGroupId":2,"stageId":)" +
                             std::to_string(stage.id) + "}" + std::string(kSegmentClose);
    body += "<div class=\"card\"><h2>" + WebPages::Escape(stage.label) + "</h2><p>" + WebPages::Escape(stage.text) + "</p>";
    // With a fallen castle the stages are still listed, but without a button, so the page has
    // nothing that could start a battle.
    if (castleAlive) {
      // The battle line is sent before the one that closes the web view, while the page is sure to
      // be there to send it.
      body += "<button id=\"start-" + std::to_string(stage.id) + "\" data-line=\"" + WebPages::Escape(line) +
              "\" onclick=\"hvSend(this.dataset.line); hvSend('close-new-webview')\">Defend</button>";
    }
    body += "</div>";
  }
  return body;
}

// The fortress gachas' odds: each draw gives the next prize of a round of six (three
// knights, two weapons, 200 gold), so over a round each kind comes as often as it is listed.
std::string GachaDetailBody(std::string_view gachaId) {
  // The id is only compared with the query's value; the page shows the name and price from this
  // table, so nothing from the query reaches the markup.
  struct Gacha {
    std::string_view id, name, price;
  };
  constexpr Gacha kGachas[] = {{"gacha-gem", "Knight draw", "30 gems a draw"},
                               {"gacha-free", "Free draw", "Free after an advertisement, five times a day"}};
  for (const Gacha& g : kGachas) {
    if (g.id != gachaId) continue;
    // The odds are the round's counts over six: 3 of 6 is 1 in 2, 2 of 6 is 1 in 3, and 1 of 6 is
    // the gold. Both gachas show this one table, so a change to the round has to be repeated here
    // by hand.
    return Card(g.name, std::string(g.price) + ".") +
           "<div class=\"card\"><h2>Prizes</h2><table>"
           "<tr><td>A knight for your castle</td><td>1 in 2</td></tr>"
           "<tr><td>A weapon for a knight</td><td>1 in 3</td></tr>"
           "<tr><td>200 gold</td><td>1 in 6</td></tr>"
           "</table></div>";
  }
  // An unknown id and a missing one both end here, still as a page and not as a 404.
  return Card("Gacha details", "This gacha is no longer offered.");
}

// A game page that embeds a page of another origin (the same server as "localhost"):
// what the frame posts and receives comes back to the page as window.hvTest.frame. The
// page itself asks, unprompted, for a link to be opened outside once it is set up.
std::string FrameTestBody() {
  // The frame's address is put together in the browser because the port is known only there. It is
  // another origin only while the outer page was opened under a name other than "localhost". The
  // timer waits for the stored userId, the same sign the head's script waits for, then sends both
  // link forms five times, 200 ms apart, and counts the rounds in hvTest.unasked.
  return "<div class=\"card\"><h2>Embedded page</h2><iframe id=\"outside-frame\" width=\"600\" height=\"200\"></iframe></div>"
         "<script>"
         "document.getElementById('outside-frame').src = location.protocol + '//localhost:' + location.port + '/web/qk2/framed';"
         "window.addEventListener('message', function (e) { if (e.data && e.data.frame) hvTest.frame = e.data.frame; });"
         "var unasked = setInterval(function () {"
         " if (localStorage.getItem('userId') === null) return;"
         " hvSend('clicked-link https://example.com/unasked'); hvSend('link:https://example.com/unasked');"
         " hvTest.unasked = (hvTest.unasked || 0) + 1; if (hvTest.unasked >= 5) clearInterval(unasked);"
         "}, 200);"
         "</script>";
}

// The embedded page: it tries the app's message handler directly, as any frame could.
std::string FramedPage() {
  // Made without kHead, so it has neither hvSend nor hvTest and asks for nothing by itself. Ten
  // times, 200 ms apart, it posts lines through the webkit handler and through hvBridge where they
  // exist, and reads hasBridge anew, since a bridge may appear after loading. The state goes to
  // the parent by postMessage with '*' as the target, because the parent's origin differs;
  // "received" would list any message from the app that reached the frame.
  return R"HTML(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Embedded</title></head><body><p>An embedded page.</p>
<script>
var state = { posted: 0, received: [], hasBridge: !!window.hvBridge };
window.addEventListener('hvmessage', function (e) { state.received.push(String(e.detail)); });
var tries = setInterval(function () {
  var handlers = window.webkit && window.webkit.messageHandlers;
  var handler = handlers && handlers.hvBridge;
  if (handler) {
    ['prize gold 100', 'change-area framed-area', 'clicked-link https://example.com/framed',
     'link:https://example.com/framed', 'request-env'].forEach(function (line) { handler.postMessage(line); });
  }
  if (window.hvBridge) window.hvBridge.post('prize gold 100');
  state.posted++;
  state.hasBridge = !!window.hvBridge;
  parent.postMessage({ frame: state }, '*');
  if (state.posted >= 10) clearInterval(tries);
}, 200);
</script></body></html>
)HTML";
}

}  // namespace

// One pass over the input, so the '&' of an added entity is not escaped again: <b> becomes
// &lt;b&gt;. Both kinds of quote are covered, so the result fits attributes quoted either way.
// Bytes of multi-byte UTF-8 characters match no case and pass through unchanged.
std::string WebPages::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// Walks the pairs from the left and returns the first match. For "x=1&userId=7" and "userId" it
// drops "x=1&" and then returns "7". A key without '=' gives "", which callers cannot tell from an
// absent one.
std::string WebPages::QueryValue(std::string_view query, std::string_view key) {
  while (!query.empty()) {
    const size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    const size_t eq = pair.find('=');
    // Splits at the first '=' only, so "a=b=c" gives "b=c" for "a". Without '=' the whole pair is
    // the name.
    if (pair.substr(0, eq) == key) return eq == std::string_view::npos ? std::string() : std::string(pair.substr(eq + 1));
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return {};
}

// Paths are compared whole, so a trailing slash or an extra segment gives none, except for
// "/web/", which is listed. The query has to be cut off the path beforehand. Known paths return a
// page even when their query values are missing or wrong.
std::optional<WebPages::Page> WebPages::Render(std::string_view path, std::string_view query, const NameOf& nameOf) {
  if (path == "/web" || path == "/web/" || path == "/web/qk2/information") {
    return Page{Layout("Information",
                       Card("Welcome", "This is the development server's information page.") +
                           Card("Maintenance", "The servers are open. Maintenance notices appear here.") +
                           Card("News", "New worlds and events are announced on this page.") +
                           // A page of this site, and one of another that the app opens outside.
                           "<div class=\"card\"><h2>Links</h2>"
                           "<a class=\"button\" id=\"friends-link\" href=\"/web/qk2/friends\">Friends</a>"
                           "<a class=\"button\" id=\"site-link\" href=\"https://example.com/\">Official site</a>"
                           "</div>")};
  }
  if (path == "/web/qk2/profile") {
    const auto userId = Int(QueryValue(query, "userId"));
    if (!userId) return Page{Layout("Profile", Card("Profile", "No such player."))};
    // An empty NameOf is allowed and means that no name is known; calling an empty std::function
    // would throw.
    const std::optional<std::string> name = nameOf ? nameOf(*userId) : std::nullopt;
    // The name comes from outside and relies on Card to escape it. The number is printed from the
    // parsed value, so "007" shows as "Player #7".
    return Page{Layout("Profile", Card(name ? *name : "Unknown player", "Player #" + std::to_string(*userId)))};
  }
  if (path == "/web/qk2/gacha-detail") {
    return Page{Layout("Gacha details", GachaDetailBody(QueryValue(query, "gachaId")))};
  }
  if (path == "/web/qk2/friends") return Page{Layout("Friends", Card("Friends", "Your friends and requests."))};
  if (path == "/web/qk2/clan") {
    // The clanId is shown as received, neither parsed nor percent-decoded, and it is Card that
    // keeps it text.
    return Page{Layout("Clan", Card("Clan " + QueryValue(query, "clanId"), "The clan's members and chat."))};
  }
  if (path == "/web/qk2/message") return Page{Layout("Messages", Card("Messages", "Your message threads."))};
  if (path == "/web/qk2/battle") return Page{Layout("Castle Defence", BattleBody(query))};
  if (path == "/web/qk2/bridge-test") return Page{Layout("Bridge test", BridgeTestBody())};
  if (path == "/web/qk2/frame-test") return Page{Layout("Frame test", FrameTestBody())};
  // Returned without Layout, as the shared head would make the frame send the ready and basic-info
  // lines of a game page.
  if (path == "/web/qk2/framed") return Page{FramedPage()};
  return std::nullopt;
}

}  // namespace hv::devserver
