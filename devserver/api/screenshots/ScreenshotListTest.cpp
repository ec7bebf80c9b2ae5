/*
 * Drives a ScreenshotList through an ApiDispatcher, JSON commands in and parsed JSON answers out,
 * with lambdas in place of the upload store. The lambdas read the fixture's members at each call,
 * so a test can change what has arrived, or how much a picture takes, while the list is open. Open
 * must come before Call, Upload and Page, since it creates the dispatcher they use.
 */
#include "devserver/api/screenshots/ScreenshotList.h"
#include "devserver/testing/TestAccounts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace hv::devserver {
namespace {

namespace fs = std::filesystem;

class ScreenshotListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X in the buffer it is given, so the pattern has to be a mutable
    // string and is only the real directory name after the call.
    std::string pattern = (fs::temp_directory_path() / "hv-screenshots-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A list on the test's data directory, signing in "a" (1001) and "b" (1002); an
  // address counts as uploaded once the test put it in `arrived`.
  std::unique_ptr<ScreenshotList> Open() {
    auto list = std::make_unique<ScreenshotList>(dir_);
    api_ = std::make_unique<ApiDispatcher>();
    api_->SetAccountOfToken(TestAccounts());
    list->Register(
        *api_,
        {.baseUrl = [] { return std::string("http://127.0.0.1:1"); },
         .createUploadAddress = [this] { return "/upload/" + std::to_string(++made_); },
         .sealUpload = [this](std::string_view address) { return arrived_.contains(std::string(address)); },
         .storedBytes = [this](std::string_view) { return bytesEach_; }});
    return list;
  }
  Json Call(const char* command, const std::string& token, Json data = Json::object()) {
    data["basic"] = {{"atoken", token}, {"platform", "android"}, {"version", "1.0.0"}};
    return Json::parse(api_->Dispatch(Json{{"command", command}, {"data", data}}.dump()).body);
  }
  std::string Upload(const std::string& token, bool arrives = true) {
    Json answer = Call("ScreenshotUploadRequest", token);
    EXPECT_TRUE(answer.value("success", false));
    const std::string url = answer.value("uploadUrl", "");
    if (arrives) arrived_.insert(url.substr(std::string("http://127.0.0.1:1").size()));
    return url;
  }
  Json Page(const std::string& token, int pageId) { return Call("ScreenshotListRequest", token, {{"pageId", pageId}}); }

  fs::path dir_;
  std::unique_ptr<ApiDispatcher> api_;
  int made_ = 0;
  std::set<std::string> arrived_;
  std::uint64_t bytesEach_ = 100;  // what each arrived picture takes on disk
};

TEST_F(ScreenshotListTest, PagesListTheArrivedUploadsNewestFirstAndSurviveARestart) {
  auto list = Open();
  std::vector<std::string> urls;
  // One more than a page: 13 pictures fill page 1 with 12 and leave the oldest alone on page 2.
  for (int i = 0; i < ScreenshotList::PageSize + 1; ++i) urls.push_back(Upload("a"));
  Upload("a", false);  // never PUT: not listed
  Upload("b");

  Json first = Page("a", 1);
  ASSERT_TRUE(first["success"]);
  ASSERT_EQ(first["screenshots"].size(), static_cast<size_t>(ScreenshotList::PageSize));
  EXPECT_EQ(first["screenshots"][0]["l"], urls.back());
  EXPECT_EQ(first["screenshots"][0]["s"], urls.back());
  EXPECT_EQ(first["nextPageId"], 2);
  EXPECT_EQ(first["totalPhotos"], ScreenshotList::PageSize + 1);
  Json second = Page("a", 2);
  ASSERT_EQ(second["screenshots"].size(), 1u);
  EXPECT_EQ(second["screenshots"][0]["l"], urls.front());
  EXPECT_FALSE(second.contains("nextPageId"));
  EXPECT_EQ(Page("b", 1)["screenshots"].size(), 1u);  // each account its own

  EXPECT_FALSE(Page("a", 0)["success"]);
  EXPECT_FALSE(Call("ScreenshotUploadRequest", "nobody")["success"]);

  // The old list must be gone before the next one opens the same directory; assigning Open()
  // directly would keep both alive while the new one loads.
  list.reset();
  list = Open();
  EXPECT_EQ(Page("a", 1)["totalPhotos"], ScreenshotList::PageSize + 1);
}

// Ten uploads of 17 MB took 173 MB of the server's disk, with no end in sight.
TEST_F(ScreenshotListTest, AnAccountsPicturesMayTakeItsShareOfDiskAndNoMore) {
  auto list = Open();
  // Three pictures take 51 MiB, still under the 64 MiB limit, so a fourth is granted; with four
  // stored the total is 68 MiB.
  bytesEach_ = 17ull << 20;
  int taken = 0;
  while (Call("ScreenshotUploadRequest", "a").value("success", false)) {
    // made_ is the number of the address handed out last, so this marks exactly the request just
    // granted as arrived.
    arrived_.insert("/upload/" + std::to_string(made_));
    // Ends the loop with a failure if the limit never takes hold.
    ASSERT_LT(++taken, 10);
  }
  // The fifth request finds four stored, 68 MiB of its 64.
  EXPECT_EQ(taken, 4);
  EXPECT_EQ(Call("ScreenshotUploadRequest", "a")["note"], "the screenshot storage of this account is full");
  EXPECT_EQ(Page("a", 1)["totalPhotos"], 4);
  EXPECT_TRUE(Call("ScreenshotUploadRequest", "b").value("success", false)) << "another account has its own share";
}

}  // namespace
}  // namespace hv::devserver
