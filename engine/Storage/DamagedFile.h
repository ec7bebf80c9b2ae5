#pragma once
// DamagedFile: keeps a damaged file for inspection instead of deleting it. The file
// (and any of its siblings named <file><suffix>, such as a database journal) is
// renamed to "<file>.corrupt-<UTC time>" in the same directory, with "-2", "-3", …
// added when that name is taken.
//
//   const std::filesystem::path kept = engine::MoveDamagedFileAside(path, {"-journal"});
//   engine::Debug::LogError("{} was damaged; moved it to {}", path.string(), kept.string());
//
// Throws IOException when the file cannot be moved. Safe from any thread; two
// processes moving the same file race as rename() does (one of them throws).

#include <filesystem>
#include <initializer_list>

namespace engine {

std::filesystem::path MoveDamagedFileAside(const std::filesystem::path& file,
                                           std::initializer_list<const char*> siblingSuffixes = {});

}  // namespace engine
