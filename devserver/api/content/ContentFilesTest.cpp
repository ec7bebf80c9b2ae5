/*
 * Sends HTTP requests to the fixture's running development server and checks the status, headers
 * and body of the replies. Most tests first put files below the content directory with
 * WriteContent and then fetch them under "/content/", so path lookup, byte ranges and validators
 * are exercised through the server. Uploads, event streams and broken connections go through the
 * same server, reached by Http, by RawExchange or by a bare socket. The last test needs no server
 * and calls a static ContentFiles helper directly.
 */
#include "devserver/api/content/ContentFiles.h"

#include "devserver/testing/DevServerClients.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/socket.h>

namespace hv::devserver {
namespace {

using testing::DevServerFixture;

// An empty subclass, because TEST_F takes the suite name from the fixture class.
class ContentTest : public DevServerFixture {};

TEST_F(ContentTest, ServesFilesWithValidatorsAndAnswersHeadAndRevalidation) {
  WriteContent("worlds/novim/field.json", R"({"a":1})");

  // The client appends a cache-busting query; it names the same file.
  auto get = Http("GET", "/content/worlds/novim/field.json?hoge=20240101120000");
  ASSERT_FALSE(get.error) << get.error.message();
  EXPECT_EQ(get.Status(), 200u);
  EXPECT_EQ(get.Body(), R"({"a":1})");
  EXPECT_EQ(get.Header("Content-Type"), "application/json");
  EXPECT_EQ(get.Header("Accept-Ranges"), "bytes");
  const std::string tag = get.Header("ETag");
  EXPECT_FALSE(tag.empty());
  EXPECT_TRUE(get.Header("Last-Modified").ends_with(" GMT"));

  // HEAD must describe the same file as GET: 7 is the byte count of {"a":1}, announced although no
  // body follows.
  auto head = Http("HEAD", "/content/worlds/novim/field.json");
  EXPECT_EQ(head.Status(), 200u);
  EXPECT_EQ(head.Header("Content-Length"), "7");
  EXPECT_EQ(head.Header("ETag"), tag);
  EXPECT_TRUE(head.Body().empty());

  // Sending back the tag from the first reply asks whether that copy is still current, so the
  // answer is 304 without a body.
  auto same = Http("GET", "/content/worlds/novim/field.json", {}, {{"If-None-Match", tag}});
  EXPECT_EQ(same.Status(), 304u);
  EXPECT_TRUE(same.Body().empty());
  // A well-formed tag that is not this file's must not suppress the body.
  auto other = Http("GET", "/content/worlds/novim/field.json", {}, {{"If-None-Match", "\"0-0\""}});
  EXPECT_EQ(other.Status(), 200u);

  // A changed file gets a new tag.
  WriteContent("worlds/novim/field.json", R"({"a":22})");
  // The new text is 8 bytes instead of 7, so the size tells the two versions apart even if both
  // writes get the same timestamp.
  auto changed = Http("GET", "/content/worlds/novim/field.json", {}, {{"If-None-Match", tag}});
  EXPECT_EQ(changed.Status(), 200u);
  EXPECT_EQ(changed.Body(), R"({"a":22})");
}

TEST_F(ContentTest, ServesSingleByteRanges) {
  WriteContent("model.glb", "hello world");  // 11 bytes
  struct Case {
    const char* range;
    unsigned status;
    const char* body;
    const char* contentRange;
  };
  // Offsets run from 0 to 10 and the end of a range is inclusive. "-5" means the last five bytes,
  // so 11 - 5 = 6 gives 6-10. An end of 100 is cut to 10, and a suffix of 100 is cut to the whole
  // file, which still answers 206. "11-" starts one past the last byte and "-0" asks for no bytes,
  // so neither can be satisfied.
  const Case cases[] = {
      {"bytes=0-4", 206, "hello", "bytes 0-4/11"},
      {"bytes=6-", 206, "world", "bytes 6-10/11"},
      {"bytes=-5", 206, "world", "bytes 6-10/11"},
      {"bytes=6-100", 206, "world", "bytes 6-10/11"},
      {"bytes=-100", 206, "hello world", "bytes 0-10/11"},
      {"bytes=11-", 416, "", "bytes */11"},
      {"bytes=-0", 416, "", "bytes */11"},
      // Several ranges or a malformed header: the whole file.
      {"bytes=0-1,3-4", 200, "hello world", ""},
      {"bytes=4-2", 200, "hello world", ""},
      {"items=0-1", 200, "hello world", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range);
    auto reply = Http("GET", "/content/model.glb", {}, {{"Range", c.range}});
    ASSERT_FALSE(reply.error) << reply.error.message();
    EXPECT_EQ(reply.Status(), c.status);
    // The empty body in the 416 rows is a filler; only status and Content-Range are compared for
    // them.
    if (c.status != 416) {
      EXPECT_EQ(reply.Body(), c.body);
    }
    EXPECT_EQ(reply.Header("Content-Range"), c.contentRange);
  }
  // For a ranged HEAD, Content-Length is the size of the part (0 to 4 is 5 bytes), not the 11 of
  // the file.
  auto head = Http("HEAD", "/content/model.glb", {}, {{"Range", "bytes=0-4"}});
  EXPECT_EQ(head.Status(), 206u);
  EXPECT_EQ(head.Header("Content-Length"), "5");
}

// A resumed download names the version it holds; a range of another version would be
// spliced into it.
TEST_F(ContentTest, ServesARangeOnlyWhileIfRangeNamesTheCurrentFile) {
  WriteContent("model.glb", "hello world");
  // Both validators come from a real reply, so the matching rows below use exactly what the server
  // sends to its clients.
  auto whole = Http("GET", "/content/model.glb");
  const std::string tag = whole.Header("ETag");
  const std::string date = whole.Header("Last-Modified");
  ASSERT_FALSE(tag.empty());
  struct Case {
    std::string ifRange;
    unsigned status;
    const char* body;
  };
  // Every row asks for the same bytes 0-4; only If-Range varies, and it decides between the part
  // and the whole file.
  const Case cases[] = {
      {tag, 206, "hello"},
      {date, 206, "hello"},
      {"\"0-0\"", 200, "hello world"},                    // another version's tag
      {"W/" + tag, 200, "hello world"},                    // a weak tag never matches
      {"Mon, 01 Jan 2001 00:00:00 GMT", 200, "hello world"},  // an older version
      {"soon", 200, "hello world"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ifRange);
    auto reply = Http("GET", "/content/model.glb", {},
                      {{"Range", "bytes=0-4"}, {"If-Range", c.ifRange}});
    EXPECT_EQ(reply.Status(), c.status);
    EXPECT_EQ(reply.Body(), c.body);
    // Compares two truth values: Content-Range must be absent for a 200 and present for a 206.
    EXPECT_EQ(reply.Header("Content-Range").empty(), c.status == 200);
  }
}

TEST_F(ContentTest, KeepsRequestsInsideTheContentDirectory) {
  // Both files lie in Root(), which "escape" below links to. The .html one exists so that a
  // request for "escape/secret" would find a page if the lookup that adds the ending skipped the
  // confinement check.
  WriteFile(Root() / "secret.txt", "secret");
  WriteFile(Root() / "secret.html", "secret");
  WriteContent("sub/ok.txt", "ok");
  WriteContent("sub/x.txt", "x");
  std::filesystem::create_directory_symlink(Root(), ContentDir() / "escape");
  std::filesystem::create_symlink(ContentDir() / "sub/ok.txt", ContentDir() / "alias.txt");

  struct Case {
    const char* target;
    unsigned status;
  };
  // Refused paths answer 403 and names that lead to no file answer 404. "sub/x.txt" really exists,
  // so a server that decoded "%2f" into a separator or collapsed the double slash would answer 200
  // here instead of passing by accident with a 404.
  const Case cases[] = {
      {"/content/sub/ok.txt", 200},
      {"/content/alias.txt", 200},  // a link that stays inside is fine
      {"/content/../secret.txt", 403},
      {"/content/sub/../../secret.txt", 403},
      {"/content/%2e%2e/secret.txt", 403},
      {"/content/sub%2fx.txt", 403},
      {"/content/sub%2Fx.txt", 403},
      {"/content/sub%5cx.txt", 403},
      {"/content/sub//x.txt", 403},
      {"/content/sub/x.txt%00", 403},
      {"/content/sub/%zz", 403},
      {"/content/escape/secret.txt", 403},
      {"/content/escape/secret", 403},  // nor through a page's dropped ending
      {"/content/missing.txt", 404},
      {"/content/sub", 404},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    auto reply = Http("GET", c.target);
    ASSERT_FALSE(reply.error) << reply.error.message();
    EXPECT_EQ(reply.Status(), c.status);
    // Checked for every reply, so an error body that repeated a requested path containing this
    // word would fail as well.
    EXPECT_EQ(reply.Body().find("secret"), std::string::npos);
  }
}

TEST_F(ContentTest, ServesAPageAskedForWithoutItsEnding) {
  WriteContent("legal/terms/en.html", "<p>Terms</p>");
  WriteContent("legal/terms/raw", "raw");
  // The request has no ending, yet the type must be that of the .html file found for it.
  auto page = Http("GET", "/content/legal/terms/en");
  ASSERT_FALSE(page.error) << page.error.message();
  EXPECT_EQ(page.Status(), 200u);
  EXPECT_EQ(page.Header("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(page.Body(), "<p>Terms</p>");
  // A file that is there without an ending is served as it is.
  EXPECT_EQ(Http("GET", "/content/legal/terms/raw").Body(), "raw");
  // Neither "fr" nor "fr.html" was written, so adding the ending does not help.
  EXPECT_EQ(Http("GET", "/content/legal/terms/fr").Status(), 404u);
}

TEST_F(ContentTest, StoresUploadsOnlyAtAddressesItHandedOut) {
  // An address has to be issued by the server before a PUT to it is accepted.
  const std::string address = Server().CreateUploadAddress();
  ASSERT_TRUE(address.starts_with("/upload/"));
  const std::string png = testing::TestPng(3, 3);

  auto put = Http("PUT", address, png, {{"Content-Type", "image/png"}});
  ASSERT_FALSE(put.error) << put.error.message();
  EXPECT_EQ(put.Status(), 200u);
  auto stored = Server().UploadedFile(address);
  ASSERT_TRUE(stored.has_value());
  EXPECT_TRUE(stored->string().starts_with(DataDir().string()));
  // Reads the stored file from disk in binary, so the comparison covers the exact bytes and not
  // only the server's own reply.
  std::ifstream in(*stored, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), png);

  // This address looks plausible but was never handed out, which is answered like an unknown page.
  EXPECT_EQ(Http("PUT", "/upload/00000000000000000000000000000000", "x").Status(), 404u);
  EXPECT_EQ(Http("PUT", "/upload/../../etc/x", "x").Status(), 404u);
  EXPECT_EQ(Http("GET", address).Body(), png);  // read back where it was put
  // The address is known here, so the refusal concerns the method: 405 rather than 404.
  EXPECT_EQ(Http("POST", address, "x").Status(), 405u);
}

TEST_F(ContentTest, StreamsServerSentEvents) {
  // Each string the handler returns becomes one event, and the request body is passed in, so "end"
  // comes back as the third event.
  Server().Streams().RegisterEventStream("voxel", [](const std::string& body) {
    return std::vector<std::string>{"{\"step\":1}", "two\nlines", body};
  });

  auto echo = Http("POST", "/sse/echo", "a\nb\r\nc");
  ASSERT_FALSE(echo.error) << echo.error.message();
  EXPECT_EQ(echo.Status(), 200u);
  EXPECT_EQ(echo.Header("Content-Type"), "text/event-stream");
  // The echo stream sends one event per line of the body, and the "\r" of a "\r\n" ending must not
  // reach the data.
  EXPECT_EQ(echo.Body(), "data: a\n\ndata: b\n\ndata: c\n\n");

  auto voxel = Http("POST", "/sse/voxel", "end");
  // A line break inside one event becomes a second "data:" line; only the blank line ends the
  // event.
  EXPECT_EQ(voxel.Body(), "data: {\"step\":1}\n\ndata: two\ndata: lines\n\ndata: end\n\n");

  EXPECT_EQ(Http("GET", "/sse/nothing").Status(), 404u);
}

TEST_F(ContentTest, GarbageOrAClientLeavingMidTransferEndsOnlyThatConnection) {
  // Far larger than the 1024 bytes the client reads before it leaves, so the transfer is cut off
  // in the middle.
  WriteContent("big.bin", std::string(8 * 1024 * 1024, 'b'));
  WriteContent("small.txt", "small");

  EXPECT_TRUE(testing::RawExchange(Port(), "\x16\x03\x01 not http at all\r\n\r\n").starts_with("HTTP/1.1 400"));
  // The file exists, so the 400 can only come from the Content-Length that is not a number.
  EXPECT_TRUE(testing::RawExchange(Port(), "GET /content/small.txt HTTP/1.1\r\nHost: x\r\nContent-Length: nope\r\n\r\n")
                  .starts_with("HTTP/1.1 400"));

  {
    // Ask for a large file, take a few bytes and vanish with a reset.
    boost::asio::io_context io;
    testing::tcp::socket socket(io);
    socket.connect(testing::Loopback(Port()));
    const std::string request = "GET /content/big.bin HTTP/1.1\r\nHost: x\r\n\r\n";
    boost::asio::write(socket, boost::asio::buffer(request));
    std::array<char, 1024> some{};
    // Waiting for the first bytes ensures that the server has begun its reply before the
    // connection is dropped.
    socket.read_some(boost::asio::buffer(some));
    // Lingering with a timeout of zero makes close() send a reset instead of an orderly shutdown.
    socket.set_option(boost::asio::socket_base::linger(true, 0));
    socket.close();
  }

  // A new connection must still be served after the bad requests and the reset.
  auto reply = Http("GET", "/content/small.txt");
  EXPECT_EQ(reply.Status(), 200u);
  EXPECT_EQ(reply.Body(), "small");
}

// The comparison is weak, so the "W/" prefix is ignored; an empty header lists nothing and matches
// nothing.
TEST(ContentFilesHelpers, MatchesIfNoneMatchLists) {
  EXPECT_TRUE(ContentFiles::MatchesNoneMatch("\"a\", \"b\"", "\"b\""));
  EXPECT_TRUE(ContentFiles::MatchesNoneMatch("W/\"b\"", "\"b\""));
  EXPECT_TRUE(ContentFiles::MatchesNoneMatch("*", "\"b\""));
  EXPECT_FALSE(ContentFiles::MatchesNoneMatch("\"a\"", "\"b\""));
  EXPECT_FALSE(ContentFiles::MatchesNoneMatch("", "\"b\""));
}

}  // namespace
}  // namespace hv::devserver
