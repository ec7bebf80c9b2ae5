#pragma once
// ProgramModule: loads one of the program's own shared modules at its first use, so
// that a run which never needs it never maps, relocates or binds its libraries. The
// module lies beside the program (else wherever the loader's search finds it), takes
// the engine's functions from the program, which exports them to it, and hands back
// one table of entry points from an extern "C" function.
//
//   const auto* table = static_cast<const VideoDecoderModule*>(
//       engine::LoadProgramModule(kVideoDecoderModuleFile, kVideoDecoderModuleEntry, &why));
//
// Callers keep the result: a module is loaded once per process and a missing one stays
// missing. Thread-safe.

#include <string>

namespace engine {

// The entry's table, or null with the reason in `problem`.
const void* LoadProgramModule(const char* file, const char* entry, std::string* problem);

}  // namespace engine
