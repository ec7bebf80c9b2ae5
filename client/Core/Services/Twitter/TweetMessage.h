#pragma once
// TweetMessage: one tweet as it travels through the app: text, hash tags, an address,
// the account to credit, and up to four images (files or encoded bytes) or one video
// file. TwitterMediaUploader uploads a message's media with the user's OAuth 1.0a
// tokens before the tweet is posted.
//
//   auto shot = TweetMessage::CreateImageTweetMessage("Hello", pngBytes, tags, "", "");
//   shot.ToStatus();                                   // "Hello #tag"
//   auto uploading = TwitterMediaUploader::UploadMedia(shot, tokens, ct);   // media ids, in order
//
// A message is a value; its lists are shared, and two messages are equal when their
// texts are and their lists are the same objects. Main thread only.

#include "Core/Services/Twitter/Quillmark/QuillmarkCore.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct TweetMessage {
  using Texts = std::shared_ptr<std::vector<std::string>>;
  using Images = std::shared_ptr<std::vector<Quillmark::Bytes>>;
  static constexpr std::size_t maxImageAmount = 4;

  std::optional<std::string> message;
  Texts hashTags;
  std::optional<std::string> url;
  std::optional<std::string> viaAcountName;
  Texts imageFilePaths;
  std::optional<std::string> videoFilePath;
  Images ImageFileBytes;

  TweetMessage() = default;
  // A video (even an empty path) drops the images; lists past four images are cut in place.
  TweetMessage(std::optional<std::string> message, Texts hashTags, std::optional<std::string> url,
               std::optional<std::string> viaAcountName, std::optional<std::string> videoFilePath,
               Texts imageFilePaths, Images imageFileBytes);

  static TweetMessage CreateTweetMessage(std::optional<std::string> message, Texts hashTags = nullptr,
                                         std::optional<std::string> url = std::nullopt,
                                         std::optional<std::string> viaAcountName = std::nullopt);
  static TweetMessage CreateImageTweetMessage(std::optional<std::string> message, std::string imageFilePath,
                                              Texts hashTags = nullptr, std::optional<std::string> url = std::nullopt,
                                              std::optional<std::string> viaAcountName = std::nullopt);
  static TweetMessage CreateImagesTweetMessage(std::optional<std::string> message, Texts imageFilePaths,
                                               Texts hashTags = nullptr, std::optional<std::string> url = std::nullopt,
                                               std::optional<std::string> viaAcountName = std::nullopt);
  static TweetMessage CreateImageTweetMessage(std::optional<std::string> message, Quillmark::Bytes imageFileByte,
                                              Texts hashTags = nullptr, std::optional<std::string> url = std::nullopt,
                                              std::optional<std::string> viaAcountName = std::nullopt);
  static TweetMessage CreateImagesTweetMessage(std::optional<std::string> message, Images imageFileBytes,
                                               Texts hashTags = nullptr, std::optional<std::string> url = std::nullopt,
                                               std::optional<std::string> viaAcountName = std::nullopt);

  // Text, " " address, " #tag" per non-empty tag, " via @account".
  std::string ToStatus() const;
  bool operator==(const TweetMessage& other) const;
};

class TwitterMediaUploader {
 public:
  TwitterMediaUploader() = delete;
  // A video path, or a non-empty image list (an empty list counts as none).
  static bool ShouldUploadMedia(const TweetMessage& message);
  // The video by the chunked upload ("tweet_video"), else the image files, else the
  // image bytes, side by side; the media ids in message order.
  static engine::Task<std::vector<std::int64_t>> UploadMedia(TweetMessage message,
                                                             std::shared_ptr<const Quillmark::Tokens> tokens,
                                                             engine::CancellationToken ct);
  static engine::Task<std::int64_t> UploadImage(Quillmark::Bytes image, std::shared_ptr<const Quillmark::Tokens> tokens,
                                                engine::CancellationToken ct);
  static engine::Task<std::int64_t> UploadImageFile(std::string path, std::shared_ptr<const Quillmark::Tokens> tokens,
                                                    engine::CancellationToken ct);
  static engine::Task<std::int64_t> UploadVideo(std::string path, std::shared_ptr<const Quillmark::Tokens> tokens,
                                                engine::CancellationToken ct);
};

}  // namespace hv
