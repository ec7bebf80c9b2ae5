// The web pages the client's web view opens: which paths are pages, and the outside
// texts they show (a player's name) stay text.

#include "devserver/api/pages/WebPages.h"

#include <gtest/gtest.h>

#include <string>

namespace hv::devserver {
namespace {

TEST(WebPagesTest, KnownPathsArePagesThatReportReadyAndOthersAreNone) {
  // Only player 7 has a name, and it holds a tag and quotes, so a page that forgot to escape it
  // would contain a real <img>.
  const WebPages::NameOf names = [](std::int32_t id) -> std::optional<std::string> {
    if (id == 7) return std::string("<img src=x onerror=alert(1)>\"Ann\"");
    return std::nullopt;
  };
  // Each path is rendered with an empty query, so the pages that read a value must cope with its
  // absence. The two texts looked for come from the script in the shared head, which shows that
  // the page went through Layout.
  for (const char* path : {"/web", "/web/", "/web/qk2/information", "/web/qk2/profile", "/web/qk2/gacha-detail",
                           "/web/qk2/friends", "/web/qk2/clan", "/web/qk2/message", "/web/qk2/bridge-test",
                           "/web/qk2/frame-test", "/web/qk2/battle"}) {
    auto page = WebPages::Render(path, "", names);
    ASSERT_TRUE(page) << path;
    EXPECT_NE(page->html.find("initialized-webpage"), std::string::npos) << path;
    EXPECT_NE(page->html.find("get-basic-info"), std::string::npos) << path;
  }
  // Near misses: a page's parent path, a ".." that must not be resolved, a longer word that shares
  // the prefix, and a page with an extra segment.
  for (const char* path : {"/web/qk2", "/web/../api", "/webx", "/web/qk2/profile/7"}) {
    EXPECT_FALSE(WebPages::Render(path, "", names)) << path;
  }
  // The userId comes second, so the lookup has to step over "x=1" to find it.
  const auto profile = WebPages::Render("/web/qk2/profile", "x=1&userId=7", names);
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->html.find("<img"), std::string::npos) << "a name is text, never markup";
  EXPECT_NE(profile->html.find("&lt;img src=x onerror=alert(1)&gt;&quot;Ann&quot;"), std::string::npos);
  // An id that is no gacha and holds markup: the page answers with its fixed text and does not
  // repeat the value.
  const auto gacha = WebPages::Render("/web/qk2/gacha-detail", "gachaId=<b>", names);
  EXPECT_EQ(gacha->html.find("<b>"), std::string::npos);
  EXPECT_NE(gacha->html.find("no longer offered"), std::string::npos);
  // A gacha's page names it and its odds, never its id.
  const auto knights = WebPages::Render("/web/qk2/gacha-detail", "gachaId=gacha-gem", names);
  EXPECT_NE(knights->html.find("Knight draw"), std::string::npos);
  EXPECT_NE(knights->html.find("1 in 2"), std::string::npos);
  // The leading '>' limits the search to text that directly follows a tag.
  EXPECT_EQ(knights->html.find(">gacha-gem"), std::string::npos);
  EXPECT_NE(WebPages::Render("/web/qk2/profile", "userId=abc", names)->html.find("No such player"), std::string::npos);
  // The page framed by the frame test is no game page of its own: it asks for nothing.
  const auto framed = WebPages::Render("/web/qk2/framed", "", names);
  ASSERT_TRUE(framed);
  EXPECT_EQ(framed->html.find("get-basic-info"), std::string::npos);
}

TEST(WebPagesTest, TheBridgeTestPageHasAButtonForEveryCommand) {
  // The {} is an empty NameOf, which is enough here because only the profile page asks for a name.
  const auto page = WebPages::Render("/web/qk2/bridge-test", "", {});
  ASSERT_TRUE(page);
  for (const char* id : {"play-tap-sound", "request-env", "get-basic-info", "request-safe-area", "prize",
                         "battle-action", "show-prize-display-response", "reload-cube-list", "change-area",
                         "close-new-webview", "outside-link"}) {
    EXPECT_NE(page->html.find(std::string("id=\"") + id + "\""), std::string::npos) << id;
  }
  // The value ends at the next '&', and the bare "b" after it has no '=' and must not disturb the
  // lookup.
  EXPECT_EQ(WebPages::QueryValue("a=1&userId=42&b", "userId"), "42");
  EXPECT_EQ(WebPages::QueryValue("a=1", "userId"), "");
}

TEST(WebPagesTest, TheBattlePageStartsEachStageUnlessTheCastleHasFallen) {
  const auto page = WebPages::Render("/web/qk2/battle", "worldId=novim-raid&castle-alive=true", {});
  ASSERT_TRUE(page);
  for (int stage : {1, 2}) {
    const std::string id = "id=\"start-" + std::to_string(stage) + "\"";
    // The search for the line below starts at this button's id, so a line placed before the button
    // would not count.
    const auto at = page->html.find(id);
    ASSERT_NE(at, std::string::npos) << stage;
    // The button's bridge line: the start of that stage, its JSON whole in a segment.
    const std::string line = "battle-action \u2308\uFE38{&quot;action&quot;:&quot;start&quot;,&quot;stageGroupId&quot;:2,"
                             "&quot;stageId&quot;:" + std::to_string(stage) + "}\uFE37\u230B";
    EXPECT_NE(page->html.find(line, at), std::string::npos) << stage;
  }
  // The same path with only the castle's state changed: the page still exists, but its buttons are
  // gone and the notice takes their place.
  const auto fallen = WebPages::Render("/web/qk2/battle", "castle-alive=false", {});
  ASSERT_TRUE(fallen);
  EXPECT_EQ(fallen->html.find("id=\"start-"), std::string::npos) << "no battle without a castle";
  EXPECT_NE(fallen->html.find("Your castle has fallen"), std::string::npos);
}

}  // namespace
}  // namespace hv::devserver
