#include "Core/Services/User/UploadProfileIconService.h"

#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/Services/Network/WebRequestError.h"
#include "Core/Services/User/SessionTestSupport.h"

#include "engine/Core/FrameLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace hv {
namespace {

using namespace hv::testing;

std::shared_ptr<engine::Texture2D> Picture(int w, int h) {
  auto texture = engine::Texture2D::Create(w, h);
  std::vector<engine::Color8> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = {static_cast<uint8_t>(i % 251), 40, 200, 255};
  texture->SetPixels32(pixels);
  return texture;
}

// The service against the development server, signed in as a fresh account.
class UploadProfileIconServiceTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    Await(AreaInformationService::GetUserInfo());
  }
  int Puts() {
    int n = 0;
    for (const auto& entry : Server().Requests().Entries()) n += entry.method == "PUT" ? 1 : 0;
    return n;
  }
  // Frames on the wall clock whose engine clock barely moves (RunUntilReal's frames
  // let engine time run far ahead of the wall clock).
  static bool RunWithClockStill(const std::function<bool()>& pred) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!pred() && std::chrono::steady_clock::now() < deadline) {
      engine::testing::RunFrames(1, 1e-4);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
  }
  // The image the server serves at `url`, decoded.
  std::shared_ptr<engine::Texture2D> Served(const std::string& url) {
    auto reply = Http("GET", url.substr(Server().BaseUrl().size()));
    EXPECT_EQ(reply.Status(), 200u);
    const std::string& body = reply.Body();
    return engine::Texture2D::Decode({reinterpret_cast<const uint8_t*>(body.data()), body.size()});
  }
};

TEST_F(UploadProfileIconServiceTest, PutsThePngWaitsForTheServerAndReturnsTheAddressItServes) {
  auto icon = Picture(500, 500);
  const double start = engine::Time::time();
  auto answer = Await(UploadProfileIconService::UpdateProfileIconAsync(icon));
  ASSERT_TRUE(answer.has_value());
  EXPECT_TRUE(answer->success());
  EXPECT_GE(engine::Time::time() - start, UploadProfileIconService::ProcessingWaitSeconds);
  EXPECT_EQ(Puts(), 1);
  EXPECT_TRUE(icon->IsAlive());  // the caller's texture is left to the caller

  auto served = Served(answer->profileimageurl());
  ASSERT_NE(served, nullptr);
  EXPECT_EQ(served->width(), 500);
  EXPECT_EQ(served->GetPixels32()[250].r, icon->GetPixels32()[250].r);
}

TEST_F(UploadProfileIconServiceTest, AnUploadAddressAnswerWithoutAnAddressIsShownAndNothingIsPut) {
  struct Case {
    const char* answer;
    std::string shown;
  };
  const Case cases[] = {
      {R"({"success":false,"note":"uploads are closed"})", "uploads are closed"},
      {R"({"success":true,"uploadUrl":""})", UploadProfileIconService::NoUploadAddressMessage},
      {R"({"success":true})", UploadProfileIconService::NoUploadAddressMessage},
      // Plain http to another machine: the picture would travel in the clear.
      {R"({"success":true,"uploadUrl":"http://example.test/upload/1"})",
       UploadProfileIconService::InsecureUploadAddressMessage},
      {R"({"success":true,"uploadUrl":"ftp://example.test/upload/1"})",
       UploadProfileIconService::InsecureUploadAddressMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    shown_.clear();
    Server().Api().ScriptAnswer("UserProfileImageUploadRequest", {200, c.answer});
    auto upload = UploadProfileIconService::UpdateProfileIconAsync(Picture(64, 64));
    ASSERT_TRUE(engine::testing::RunUntilReal([&] { return upload.IsCompleted(); }));
    EXPECT_THROW(upload.Result(), UploadAddressError);
    EXPECT_EQ(shown_, std::vector<std::string>{c.shown});
  }
  EXPECT_EQ(Puts(), 0);
  EXPECT_EQ(CountOf("UserProfileImageGetRequest"), 0);
}

TEST_F(UploadProfileIconServiceTest, AReadBackThatIsRefusedOrHasNoAddressGivesNoIcon) {
  for (const char* answer : {R"({"success":false})", R"({"success":true,"profileImageUrl":""})"}) {
    SCOPED_TRACE(answer);
    Server().Api().ScriptAnswer("UserProfileImageGetRequest", {200, answer});
    auto upload = UploadProfileIconService::UpdateProfileIconAsync(Picture(64, 64));
    ASSERT_TRUE(engine::testing::RunUntilReal([&] { return upload.IsCompleted(); }));
    EXPECT_FALSE(upload.Result().has_value());
  }
}

TEST_F(UploadProfileIconServiceTest, ARefusedPutEndsTheCallAtOnceWithoutReadingTheAddresses) {
  // An address the server never handed out: the PUT gets 404.
  Server().Api().ScriptAnswer(
      "UserProfileImageUploadRequest",
      {200, R"({"success":true,"uploadUrl":")" + Server().BaseUrl() + R"(/upload/00000000000000000000000000000000"})"});
  auto upload = UploadProfileIconService::UpdateProfileIconAsync(Picture(64, 64));
  // Ends while the clock stands nearly still: no 3 s wait came first.
  ASSERT_TRUE(RunWithClockStill([&] { return upload.IsCompleted(); }));
  EXPECT_THROW(upload.Result(), WebRequestError);
  EXPECT_EQ(CountOf("UserProfileImageGetRequest"), 0);
}

TEST_F(UploadProfileIconServiceTest, ATimedOutAttemptIsRepeatedUntilTheLimit) {
  struct Case {
    double engineSecondsDuringFirstAttempt;
    bool answered;
  };
  for (const Case c : {Case{100, true}, Case{181, false}}) {
    SCOPED_TRACE(c.engineSecondsDuringFirstAttempt);
    // The first request of the address stalls past the client's time-out; later ones answer.
    auto calls = std::make_shared<std::atomic<int>>(0);
    const std::string base = Server().BaseUrl();
    auto* server = &Server();
    Server().Api().RegisterCommand("UserProfileImageUploadRequest", [calls, base, server](const devserver::Json&) {
      if (calls->fetch_add(1) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      return devserver::Json{{"success", true}, {"uploadUrl", base + server->CreateUploadAddress()}};
    });
    ServiceLocator::Get<ProtoAPIService>()->SetTimeoutSeconds(1.0);
    // The stand-in addresses are no account's: the read-back names the icon itself.
    if (c.answered) {
      Server().Api().ScriptAnswer("UserProfileImageGetRequest",
                                  {200, R"({"success":true,"profileImageUrl":")" + base + R"(/upload/icon"})"});
    }
    auto upload = UploadProfileIconService::UpdateProfileIconAsync(Picture(64, 64));
    // Engine time passes while the first attempt waits on the wall clock; until it has
    // been retried (or given up) the clock stands nearly still.
    engine::testing::AdvanceSeconds(c.engineSecondsDuringFirstAttempt);
    RunWithClockStill([&] { return calls->load() == 2 || upload.IsCompleted(); });
    ASSERT_TRUE(engine::testing::RunUntilReal([&] { return upload.IsCompleted(); }));
    ASSERT_FALSE(upload.IsFaulted());
    EXPECT_EQ(upload.Result().has_value(), c.answered);
    EXPECT_EQ(calls->load(), c.answered ? 2 : 1);
  }
}

TEST_F(UploadProfileIconServiceTest, TheAddressVariantUploadsTheImageAsDownloaded) {
  EXPECT_FALSE(Await(UploadProfileIconService::UpdateProfileIconAsync(std::string())).has_value());
  EXPECT_EQ(CountOf("UserProfileImageUploadRequest"), 0);

  const std::vector<uint8_t> png = Picture(64, 48)->EncodeToPNG();
  WriteContent("twitter/me.png", std::string(png.begin(), png.end()));
  auto answer = Await(UploadProfileIconService::UpdateProfileIconAsync(Server().BaseUrl() + "/content/twitter/me.png"));
  ASSERT_TRUE(answer.has_value());
  auto served = Served(answer->profileimageurl());
  ASSERT_NE(served, nullptr);
  EXPECT_EQ(served->width(), 64);  // neither cut nor scaled
  EXPECT_EQ(served->height(), 48);

  // No image behind the address: none, at once, without an upload.
  EXPECT_FALSE(Await(UploadProfileIconService::UpdateProfileIconAsync(Server().BaseUrl() + "/content/none.png"))
                   .has_value());
  EXPECT_EQ(CountOf("UserProfileImageUploadRequest"), 1);
}

}  // namespace
}  // namespace hv
