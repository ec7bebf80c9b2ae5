/*
 * Builds tweets and uploads the media that goes with them. The factory functions lead to one
 * constructor, which settles the media a message may carry, and ToStatus turns the other fields
 * into the posted text. UploadMedia picks the video, the image files or the image bytes, starts
 * the matching upload coroutines and yields the media ids that the tweet request needs. Files and
 * encoded images end in the same answer reader, TwitterRecords::MediaIdFrom. Upload failures leave
 * here as exceptions for the posting code to sort out.
 */
#include "Core/Services/Twitter/TweetMessage.h"

#include "Core/Services/Twitter/Quillmark/QuillmarkV1.h"
#include "Core/Services/Twitter/TwitterRecords.h"

#include "engine/Async/Waits.h"

#include <fstream>
#include <iterator>

namespace hv {

namespace {

// Reads shared bytes in place, for the chunked upload of an encoded image.
class BytesStream : public std::istream {
 public:
  // The base is built with no buffer because buffer_ does not exist yet at that point. Calling
  // rdbuf afterwards attaches it and also clears the error state left by the null buffer, without
  // which reads would fail.
  explicit BytesStream(Quillmark::Bytes bytes) : std::istream(nullptr), buffer_(std::move(bytes)) { rdbuf(&buffer_); }

 private:
  struct Buffer : std::streambuf {
    explicit Buffer(Quillmark::Bytes b) : bytes(std::move(b)) {
      // The const is cast away because setg takes char*; the bytes are shared, so nothing may
      // write through this pointer. There is no underflow override, so reading past the last byte
      // is the end of the file.
      char* start = reinterpret_cast<char*>(const_cast<std::uint8_t*>(bytes->data()));
      setg(start, start, start + bytes->size());
    }
    // Keeps the shared bytes alive as long as the stream, since the get area points straight into
    // them.
    Quillmark::Bytes bytes;
  };
  Buffer buffer_;
};

}  // namespace

TweetMessage::TweetMessage(std::optional<std::string> message_, Texts hashTags_, std::optional<std::string> url_,
                           std::optional<std::string> viaAcountName_, std::optional<std::string> videoFilePath_,
                           Texts imageFilePaths_, Images imageFileBytes_)
    : message(std::move(message_)),
      hashTags(std::move(hashTags_)),
      url(std::move(url_)),
      viaAcountName(std::move(viaAcountName_)),
      videoFilePath(std::move(videoFilePath_)) {
  // With a video set, both image lists stay null and the caller's lists are not cut.
  if (videoFilePath) return;
  imageFilePaths = std::move(imageFilePaths_);
  ImageFileBytes = std::move(imageFileBytes_);
  // The lists are shared, so a caller that passed six paths finds its own list cut to the first
  // four. The limit is applied only here; UploadMedia starts one upload per entry without counting
  // again.
  if (imageFilePaths && imageFilePaths->size() > maxImageAmount) imageFilePaths->resize(maxImageAmount);
  if (ImageFileBytes && ImageFileBytes->size() > maxImageAmount) ImageFileBytes->resize(maxImageAmount);
}

TweetMessage TweetMessage::CreateTweetMessage(std::optional<std::string> message, Texts hashTags,
                                              std::optional<std::string> url, std::optional<std::string> via) {
  return TweetMessage(std::move(message), std::move(hashTags), std::move(url), std::move(via), std::nullopt, nullptr,
                      nullptr);
}

TweetMessage TweetMessage::CreateImageTweetMessage(std::optional<std::string> message, std::string imageFilePath,
                                                   Texts hashTags, std::optional<std::string> url,
                                                   std::optional<std::string> via) {
  // One image becomes a list of one, so single and multiple images take the same way through the
  // constructor. The list is new on each call, which matters for operator==.
  return CreateImagesTweetMessage(std::move(message), std::make_shared<std::vector<std::string>>(1, std::move(imageFilePath)),
                                  std::move(hashTags), std::move(url), std::move(via));
}

TweetMessage TweetMessage::CreateImagesTweetMessage(std::optional<std::string> message, Texts imageFilePaths,
                                                    Texts hashTags, std::optional<std::string> url,
                                                    std::optional<std::string> via) {
  return TweetMessage(std::move(message), std::move(hashTags), std::move(url), std::move(via), std::nullopt,
                      std::move(imageFilePaths), nullptr);
}

TweetMessage TweetMessage::CreateImageTweetMessage(std::optional<std::string> message, Quillmark::Bytes imageFileByte,
                                                   Texts hashTags, std::optional<std::string> url,
                                                   std::optional<std::string> via) {
  // A null image is accepted here and fails only later, in UploadImage.
  return CreateImagesTweetMessage(std::move(message),
                                  std::make_shared<std::vector<Quillmark::Bytes>>(1, std::move(imageFileByte)),
                                  std::move(hashTags), std::move(url), std::move(via));
}

TweetMessage TweetMessage::CreateImagesTweetMessage(std::optional<std::string> message, Images imageFileBytes,
                                                    Texts hashTags, std::optional<std::string> url,
                                                    std::optional<std::string> via) {
  return TweetMessage(std::move(message), std::move(hashTags), std::move(url), std::move(via), std::nullopt, nullptr,
                      std::move(imageFileBytes));
}

// Each part after the message brings its own leading space, and empty parts add nothing. Message
// "Hi", address "u", tags "a", "" and "b", and account "x" give "Hi u #a #b via @x". The length is
// not checked.
std::string TweetMessage::ToStatus() const {
  std::string status;
  if (message && !message->empty()) status += *message;
  if (url && !url->empty()) status += " " + *url;
  if (hashTags) {
    for (const std::string& tag : *hashTags) {
      if (!tag.empty()) status += " #" + tag;
    }
  }
  if (viaAcountName && !viaAcountName->empty()) status += " via @" + *viaAcountName;
  return status;
}

// The lists compare by pointer. A copy of a message equals the original, but two messages built
// separately from the same image path do not. The posting code finds its running tweets with this
// operator.
bool TweetMessage::operator==(const TweetMessage& other) const {
  return message == other.message && url == other.url && viaAcountName == other.viaAcountName &&
         videoFilePath == other.videoFilePath && hashTags == other.hashTags && imageFilePaths == other.imageFilePaths &&
         ImageFileBytes == other.ImageFileBytes;
}

/* UPLOADER */

bool TwitterMediaUploader::ShouldUploadMedia(const TweetMessage& message) {
  // An empty video path counts as no video here, although the constructor has already dropped the
  // images for it.
  return (message.videoFilePath && !message.videoFilePath->empty()) ||
         (message.imageFilePaths && !message.imageFilePaths->empty()) ||
         (message.ImageFileBytes && !message.ImageFileBytes->empty());
}

// The message is taken by value, so its lists stay alive in the coroutine while the uploads run.
engine::Task<std::vector<std::int64_t>> TwitterMediaUploader::UploadMedia(
    TweetMessage message, std::shared_ptr<const Quillmark::Tokens> tokens, engine::CancellationToken ct) {
  if (message.videoFilePath && !message.videoFilePath->empty()) {
    auto uploading = UploadVideo(*message.videoFilePath, tokens, ct);
    const std::int64_t id = co_await uploading;
    co_return std::vector<std::int64_t>{id};
  }
  std::vector<engine::Task<std::int64_t>> uploads;
  // Files win over bytes when both lists are filled; an empty file list falls through to the
  // bytes.
  if (message.imageFilePaths && !message.imageFilePaths->empty()) {
    for (const std::string& path : *message.imageFilePaths) uploads.push_back(UploadImageFile(path, tokens, ct));
  } else if (message.ImageFileBytes) {
    for (const Quillmark::Bytes& image : *message.ImageFileBytes) uploads.push_back(UploadImage(image, tokens, ct));
  }
  auto all = engine::WhenAll(std::move(uploads));
  co_return co_await all;
}

engine::Task<std::int64_t> TwitterMediaUploader::UploadImage(Quillmark::Bytes image,
                                                             std::shared_ptr<const Quillmark::Tokens> tokens,
                                                             engine::CancellationToken ct) {
  // Checked before the size is read, so a null entry in an image list ends as an exception and not
  // as a null dereference.
  if (!image) throw engine::ArgumentNullException("media");
  // The limit is inclusive: an image of exactly kSegmentBytes still goes as a single upload, one
  // byte more goes in segments.
  if (image->size() <= Quillmark::V1::Media::kSegmentBytes) {
    auto uploading = Quillmark::V1::Media::UploadAsync(tokens, std::move(image), {}, ct);
    const Quillmark::V1::MediaUploadResult result = co_await uploading;
    co_return TwitterRecords::MediaIdFrom(result.Json);
  }
  // Past one segment (a full-resolution screenshot) the image goes in segments, as
  // the service takes no larger single upload.
  const auto length = static_cast<std::int64_t>(image->size());
  auto uploading = Quillmark::V1::Media::UploadChunkedAsync(tokens, std::make_shared<BytesStream>(std::move(image)),
                                                            length, Quillmark::V1::UploadMediaType::Image,
                                                            std::string("tweet_image"), {}, ct);
  const Quillmark::V1::MediaUploadResult result = co_await uploading;
  co_return TwitterRecords::MediaIdFrom(result.Json);
}

engine::Task<std::int64_t> TwitterMediaUploader::UploadImageFile(std::string path,
                                                                 std::shared_ptr<const Quillmark::Tokens> tokens,
                                                                 engine::CancellationToken ct) {
  // Binary mode and stream-buffer iterators take the bytes as they are, with no newline
  // translation or skipped blanks. The whole file is held in memory, unlike a video, which is
  // streamed.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw engine::IOException("the image file cannot be opened");
  auto bytes = std::make_shared<engine::Bytes>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  in.close();
  auto uploading = UploadImage(std::move(bytes), tokens, ct);
  co_return co_await uploading;
}

engine::Task<std::int64_t> TwitterMediaUploader::UploadVideo(std::string path,
                                                             std::shared_ptr<const Quillmark::Tokens> tokens,
                                                             engine::CancellationToken ct) {
  // Opening at the end makes tellg return the file size, 1000 for a file of 1000 bytes. The seek
  // back to 0 is needed, or the upload would start reading at the end.
  auto in = std::make_shared<std::ifstream>(path, std::ios::binary | std::ios::ate);
  if (!*in) throw engine::IOException("the video file cannot be opened");
  const std::int64_t length = static_cast<std::int64_t>(in->tellg());
  in->seekg(0);
  auto uploading = Quillmark::V1::Media::UploadChunkedAsync(tokens, in, length, Quillmark::V1::UploadMediaType::Video,
                                                            std::string("tweet_video"), {}, ct);
  const Quillmark::V1::MediaUploadResult result = co_await uploading;
  co_return TwitterRecords::MediaIdFrom(result.Json);
}

}  // namespace hv
