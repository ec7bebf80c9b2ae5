#include "devserver/storage/UploadStore.h"
#include "devserver/testing/DevServerFixture.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <iterator>
#include <string>

namespace hv::devserver {
namespace {


// The icon commands through the HTTP API, with the PUT and the read-back in between.
class ProfileIconUploadTest : public testing::DevServerFixture {
 protected:
  Json Call(const char* command, Json data, const std::string& token) {
    data["basic"] = {{"atoken", token}, {"platform", "android"}, {"version", "1.0.0"}};
    return Json::parse(PostApi(Json{{"command", command}, {"data", data}}.dump()).Body());
  }
  // A new account on a device of its own; its token.
  std::string Account(const std::string& device) {
    Json fetched = Call("UserGetRequest", {{"uuid", device}}, "");
    return fetched["userDetail"]["userCredential"].value("atoken", "");
  }
  // The path part of an upload address the server handed to `token`.
  std::string UploadPath(const std::string& token) {
    Json answer = Call("UserProfileImageUploadRequest", Json::object(), token);
    EXPECT_TRUE(answer.value("success", false));
    const std::string url = answer.value("uploadUrl", "");
    EXPECT_TRUE(url.starts_with(Server().BaseUrl() + "/upload/")) << url;
    return url.substr(Server().BaseUrl().size());
  }
  std::string IconUrl(const std::string& token) {
    return Call("UserProfileImageGetRequest", Json::object(), token).value("profileImageUrl", "");
  }

  const std::string png_ = testing::TestPng(4, 4);
};

TEST_F(ProfileIconUploadTest, TheUploadedIconIsServedBackAtItsAddressAndCannotBeReplaced) {
  const std::string mika = Account("device-mika");
  const std::string path = UploadPath(mika);
  EXPECT_EQ(Http("GET", path).Status(), 404u);  // nothing there before the PUT

  ASSERT_EQ(Http("PUT", path, png_).Status(), 200u);
  EXPECT_EQ(IconUrl(mika), Server().BaseUrl() + path);
  auto served = Http("GET", path);
  EXPECT_EQ(served.Status(), 200u);
  EXPECT_EQ(served.Body(), png_);
  EXPECT_EQ(served.Header("Content-Type"), "image/png");
  auto head = Http("HEAD", path);
  EXPECT_EQ(head.Status(), 200u);
  EXPECT_EQ(head.Header("Content-Length"), std::to_string(png_.size()));

  // Once it is the icon, the address takes no other picture.
  EXPECT_EQ(Http("PUT", path, "other").Status(), 404u);
  EXPECT_EQ(Http("GET", path).Body(), png_);
  EXPECT_EQ(Http("DELETE", path).Status(), 405u);
}

TEST_F(ProfileIconUploadTest, AnAddressBecomesTheIconOnlyOfItsOwnAccountAndOnlyOnceFilled) {
  const std::string mika = Account("device-mika");
  const std::string ren = Account("device-ren");
  const std::string first = UploadPath(mika);
  ASSERT_EQ(Http("PUT", first, png_).Status(), 200u);
  ASSERT_EQ(IconUrl(mika), Server().BaseUrl() + first);

  // An address asked for but never filled leaves the icon as it was.
  const std::string unfilled = UploadPath(mika);
  EXPECT_EQ(IconUrl(mika), Server().BaseUrl() + first);

  // Another account's reads never pick up mika's addresses, filled or not.
  ASSERT_EQ(Http("PUT", unfilled, png_).Status(), 200u);
  EXPECT_EQ(IconUrl(ren), "");
  EXPECT_EQ(IconUrl(mika), Server().BaseUrl() + unfilled);
}

TEST_F(ProfileIconUploadTest, AnotherUsersIconIsServedAtTheProfileImagePrefixByUserId) {
  const Json user = Call("UserGetRequest", {{"uuid", "device-mika"}}, "");
  const std::string mika = user["userDetail"]["userCredential"].value("atoken", "");
  const int userId = user["userDetail"]["userInfo"].value("userId", 0);
  ASSERT_GT(userId, 0);
  const std::string address = "/" + std::to_string(userId) + "/512_c.png";
  EXPECT_EQ(Http("GET", address).Status(), 404u) << "no icon uploaded yet";

  ASSERT_EQ(Http("PUT", UploadPath(mika), png_).Status(), 200u);
  ASSERT_FALSE(IconUrl(mika).empty());
  auto served = Http("GET", address);
  EXPECT_EQ(served.Status(), 200u);
  EXPECT_EQ(served.Body(), png_);
  for (const char* other : {"/99999/512_c.png", "/x/512_c.png", "/1/512.png", "/1/2/3_c.png"}) {
    EXPECT_EQ(Http("GET", other).Status(), 404u) << other;
  }
}

// A 32 MB file that was no PNG became an icon; each request opened another address.
TEST_F(ProfileIconUploadTest, OnlyWholePngPicturesAreTakenAndAnAccountKeepsOnePendingAddress) {
  const std::string mika = Account("device-mika");
  std::string broken = testing::TestPng(4, 4);
  broken[broken.size() - 20] ^= 1;  // in the picture's data: its chunk's CRC fails
  std::string huge = testing::TestPng(1, 1);
  huge[16] = '\x7f';  // a header claiming 2 Gi pixels a row
  const std::string padded = testing::TestPng(1, 1) + std::string(100, '\0');
  std::string stuffed = testing::TestPng(1, 1);  // a tiny picture carrying a megabyte, chunks whole
  {
    const std::string typed = "tEXt" + std::string(1 << 20, 'x');
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    std::string chunk = std::string("\0\x10\0\0", 4) + typed;
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<char>((crc >> shift) & 0xFF));
    stuffed.insert(33, chunk);
  }
  struct Case {
    const char* name;
    std::string body;
  };
  const Case refused[] = {{"not a picture", std::string(32 * 1024, 'x')},
                          {"a signature and junk", std::string("\x89PNG\r\n\x1a\n", 8) + "icon"},
                          {"a bad chunk", broken},
                          {"too large a picture", huge},
                          {"bytes after its end", padded},
                          {"a chunk past the picture", stuffed},
                          // An icon of 16384 x 2048 took 130 MB in each viewer of a chat line.
                          {"wider than an icon", testing::TestPng(1025, 1)},
                          {"taller than an icon", testing::TestPng(1, 1025)}};
  const std::string path = UploadPath(mika);
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Http("PUT", path, c.body).Status(), 415u);
    EXPECT_EQ(IconUrl(mika), "");
  }
  // A later request takes the earlier address back, and its file with it.
  ASSERT_EQ(Http("PUT", path, png_).Status(), 200u);
  const std::string later = UploadPath(mika);
  EXPECT_EQ(Http("GET", path).Status(), 404u);
  EXPECT_EQ(Http("PUT", path, png_).Status(), 404u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(DataDir() / "uploads"), {}), 0);

  // The largest icon is served whole, from its file.
  const std::string large = testing::TestPng(1024, 1024);
  ASSERT_EQ(Http("PUT", later, large).Status(), 200u);
  EXPECT_EQ(IconUrl(mika), Server().BaseUrl() + later);
  auto served = Http("GET", later);
  EXPECT_EQ(served.Header("Content-Type"), "image/png");
  EXPECT_TRUE(served.Body() == large) << served.Body().size();
}

TEST_F(ProfileIconUploadTest, AStoredFileIsFoundAgainByALaterRunButNothingElseIs) {
  const std::filesystem::path dir = Root() / "store";
  std::string address;
  {
    UploadStore store(dir);
    address = store.CreateAddress();
    ASSERT_TRUE(store.Store(address, png_));
  }
  UploadStore later(dir);  // the accounts still name the address after a restart
  auto file = later.StoredFile(address);
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->parent_path(), dir / "uploads");
  EXPECT_FALSE(later.Store(address, "other"));  // but it takes no new file
  testing::DevServerFixture::WriteFile(dir / "uploads" / "notes.txt", "x");
  for (const char* other : {"/upload/notes.txt", "/upload/../uploads/x", "/upload/", "/elsewhere"}) {
    EXPECT_FALSE(later.StoredFile(other).has_value()) << other;
  }
}

}  // namespace
}  // namespace hv::devserver
