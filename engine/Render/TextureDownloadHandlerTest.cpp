/*
 * Fetches a PNG and a text file from a local nginx through WebRequest, and checks the result and
 * the texture each one leaves; skipped when nginx does not start.
 */
#include "engine/Render/TextureDownloadHandler.h"

#include "engine/Core/Testing.h"
#include "engine/Net/NetTestPeers.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(TextureDownloadHandlerTest, DecodesAnImageAndRefusesABodyThatIsNone) {
  engine::testing::TestLoop loop;
  nettest::TempDir dir;
  auto tex = Texture2D::Create(3, 2);
  // The one red pixel is in the top right corner: a flip or mirror on the way would move it off
  // (2, 1).
  tex->SetPixel(2, 1, Color(1, 0, 0, 1));
  tex->Apply();
  auto png = tex->EncodeToPNG();
  dir.Write("red.png", std::string(png.begin(), png.end()));
  dir.Write("not.png", "plain text");
  nettest::NginxPeer nginx;
  if (!nginx.Start(dir.Path())) GTEST_SKIP() << nginx.Problem();

  // A new handler for each fetch, so the second cannot return the first one's texture.
  auto fetch = [](std::string url) {
    auto handler = std::make_shared<TextureDownloadHandler>();
    auto req = std::make_shared<WebRequest>(WebRequest::Get(url));
    req->SetDownloadHandler(handler);
    auto task = req->SendWebRequest();
    EXPECT_TRUE(engine::testing::RunUntilReal([&] { return task.IsCompleted(); }));
    return std::make_pair(task.Result(), handler->Texture());
  };
  auto [ok, image] = fetch(nginx.Url("/red.png"));
  EXPECT_EQ(ok, WebRequestResult::Success);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width(), 3);
  EXPECT_EQ(image->height(), 2);
  EXPECT_EQ(image->GetPixel(2, 1), Color(1, 0, 0, 1));
  auto [bad, none] = fetch(nginx.Url("/not.png"));
  EXPECT_EQ(bad, WebRequestResult::DataProcessingError);
  EXPECT_FALSE(none);
}
