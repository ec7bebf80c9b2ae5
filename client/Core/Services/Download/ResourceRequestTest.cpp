/*
 * Checks the addresses built for storage files and what the result holders receive. The address
 * test calls the overload with explicit storage and time, so it needs no services. The holder test
 * registers a fixed clock, points the storage address at a recording server and runs real
 * requests, one that succeeds and two for files the server was not given.
 */
#include "Core/Services/Download/ResourceResults.h"
#include "Base/ServiceLocatorTestScope.h"

#include "Base/Network/ContentServerTestSupport.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Services/Download/IUnixtimeService.h"

#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

namespace {

// A clock that stands still, so the timestamp in an address can be compared as text. Its seconds
// and milliseconds name the same moment.
class FixedClock : public hv::IUnixtimeService {
 public:
  int64_t UnixtimeSecOnServer() const override { return 1700000000; }
  int64_t UnixtimeMsecOnServer() const override { return 1700000000'000; }
  int64_t DiffServerTimeMsec() const override { return 0; }
  std::shared_ptr<const hv::ServerTimeReading> Reading() const override { return reading_; }

 private:
  std::shared_ptr<hv::ServerTimeReading> reading_ = std::make_shared<hv::ServerTimeReading>();
};

TEST(ResourceRequestTest, AddressesCarryTheGivenPairsAndTheServerTimeInPlaceOfAnyQuery) {
  struct Case {
    std::string path;
    hv::QueryParameters parameters;
    std::string expected;
  };
  const std::string s = "https://storage.test/env";
  // The rows cover a bare path, an old query that is dropped, a fragment that moves behind the
  // query while the value is form-encoded, and a caller's "timestamp" joined with the server's by
  // a comma.
  for (const Case& c : {
           Case{"/animation/emote/emote.json", {}, s + "/animation/emote/emote.json?timestamp=1700000000"},
           Case{"/a.json?old=1", {}, s + "/a.json?timestamp=1700000000"},
           Case{"/a.json#top", {{"q", "a b\xC3\xA9"}}, s + "/a.json?q=a+b%C3%A9&timestamp=1700000000#top"},
           Case{"/a.json", {{"timestamp", "5"}}, s + "/a.json?timestamp=5,1700000000"},
       }) {
    EXPECT_EQ(hv::ResourceRequestBase::GetRequestUri(s, c.path, c.parameters, 1700000000), c.expected) << c.path;
  }
}

TEST(ResourceRequestTest, HoldersReceiveTheDownloadedListOrNoneWhenItFails) {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  hv::testing::RecordingContentServer server;
  server.Set("/animation/emote/emote.json", R"({"emotes":[{"id":1},{"id":2}]})");
  hv::ServiceLocator::Get<hv::DomainService>()->Initialize(hv::AppEnvironment::Develop);
  // Domain() gives read-only access, so the cast opens it for the test. The dynamic_cast to a
  // reference throws std::bad_cast if the object is not editable.
  auto& editor = const_cast<hv::IReaderDomain&>(hv::ServiceLocator::Get<hv::DomainService>()->Domain());
  dynamic_cast<hv::IEditorDomain&>(editor).SetResourceStorage(server.Url(""));
  // Must be registered before the first RequestAsync, which asks it for the time while building
  // the address.
  hv::ServiceLocator::Add<hv::IUnixtimeService>(new FixedClock());

  auto emotes = std::make_shared<hv::ResourceRequest<hv::ResultAnimationEmoteEmoteList, hv::EmoteIdData>>(
      "/animation/emote/emote.json", std::make_shared<hv::ResultAnimationEmoteEmoteList>());
  auto task = emotes->RequestAsync();
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return task.IsCompleted(); }));
  ASSERT_TRUE(emotes->Result()->Data);
  ASSERT_TRUE(emotes->Result()->Data->emotes);
  EXPECT_EQ(emotes->Result()->Data->emotes->size(), 2u);
  // The recorded target shows that the timestamp was really sent, not only put into the address.
  EXPECT_EQ(server.Targets().back(), "/animation/emote/emote.json?timestamp=1700000000");

  auto motions = std::make_shared<hv::ResourceRequest<hv::ResultAnimationMotionMotionList, hv::MotionIdData>>(
      "/animation/motion/motion.json", std::make_shared<hv::ResultAnimationMotionMotionList>());
  auto missing = motions->RequestAsync();
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return missing.IsCompleted(); }));
  // The holder is told of the failure with no text, so neither the text nor a parsed record is
  // there.
  EXPECT_FALSE(motions->Result()->Json);
  EXPECT_FALSE(motions->Result()->Data);

  // The texture request fails the same way: its holder ends up with a null texture.
  auto texture = hv::ServerTextureRequest::GetTexture("/none.png");
  auto noTexture = texture->RequestAsync();
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return noTexture.IsCompleted(); }));
  EXPECT_EQ(texture->Result()->Data, nullptr);
}

}  // namespace
