#pragma once
// The scripted run of the headless client: what the command line asks the area, the
// games and the title to do by themselves is handed to their script services before
// the first scene starts. Main thread only.
//
//   hv::ApplyScriptedRun(options);   // once, after the scenes are registered

namespace hv {

struct ClientOptions;

void ApplyScriptedRun(const ClientOptions& options);

}  // namespace hv
