/*
 * Turns a page's text into a command word and one argument string. Read first swaps each marked
 * segment for a placeholder, then splits the rest at blanks, and last joins the pieces after the
 * word with single blanks, putting the segments back in order. That way runs of blanks collapse
 * outside segments but survive inside them.
 */
#include "Core/Services/WebView/WebViewCommandLine.h"

#include <vector>

namespace hv {

std::optional<WebViewCommandLine::Line> WebViewCommandLine::Read(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // Segments, left to right, each as short as possible and never across a line feed.
  std::vector<std::string_view> segments;
  std::string replaced;
  replaced.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find(SegmentOpen, at);
    if (open == std::string_view::npos) break;
    const size_t contentStart = open + SegmentOpen.size();
    const size_t close = text.find(SegmentClose, contentStart);
    const size_t feed = text.find('\n', contentStart);
    if (close == std::string_view::npos) break;
    // Without a line feed, feed is npos, the largest size_t, so this test is false and the segment
    // stands.
    if (feed < close) {
      // Not a segment from this opening; a later opening may still start one.
      replaced.append(text.substr(at, contentStart - at));
      at = contentStart;
      continue;
    }
    replaced.append(text.substr(at, open - at));
    replaced.append(Placeholder);
    segments.push_back(text.substr(contentStart, close - contentStart));
    at = close + SegmentClose.size();
  }
  replaced.append(text.substr(at));

  std::vector<std::string_view> pieces;
  std::string_view rest(replaced);
  while (!rest.empty()) {
    const size_t blank = rest.find(' ');
    std::string_view piece = rest.substr(0, blank);
    // Two blanks in a row give an empty piece, which is dropped here.
    if (!piece.empty()) pieces.push_back(piece);
    if (blank == std::string_view::npos) break;
    rest.remove_prefix(blank + 1);
  }
  if (pieces.empty()) return std::nullopt;

  Line line;
  line.word = std::string(pieces[0]);
  line.type = WebViewReceiveCommand::GetType(pieces[0]);
  size_t nextSegment = 0;
  for (size_t i = 1; i < pieces.size(); ++i) {
    // The blank is added even when the piece turns out empty, so an argument can end in one.
    if (i > 1) line.argument += ' ';
    if (pieces[i] == Placeholder) {
      if (nextSegment < segments.size()) line.argument.append(segments[nextSegment++]);
    } else {
      line.argument.append(pieces[i]);
    }
  }
  return line;
}

}  // namespace hv
