#pragma once
// DataDirectoryCheck: whether this launch can use its data directories, asked once
// before the scenes start. A client that cannot keep its token or its cache would sit
// at the first scene on every run; a launch that knows it stops with one line instead.
//
//   if (auto problem = hv::CheckDataDirectories()) { std::cerr << *problem; return 3; }
//
// Checks the persistent and cache directories of engine::Application: each is created
// when missing and a probe file is created, written, synced and removed in it; the
// preference store is really opened and written. Main thread only.

#include <optional>
#include <string>

namespace hv {

// The problem in one line for the user ("the preference store ... cannot be opened:
// ..."), or none when both directories can be used.
std::optional<std::string> CheckDataDirectories();

}  // namespace hv
