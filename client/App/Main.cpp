/*
 * Turns the command line into options and hands them to RunClient, whose result becomes the exit
 * code; the application info is set before anything else runs.
 */
#include "App/ClientIdentity.h"
#include "App/ClientOptions.h"

#include <iostream>

int main(int argc, char** argv) {
  engine::ApplicationInfo::Set(hv::ClientApplicationInfo());
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = hv::ClientOptions::Parse(args, error);
  if (!options) {
    std::cerr << "hv-client: " << error << " (see hv-client --help)\n";
    return hv::ClientExit::BadOption;
  }
  // Tested before help, so with both set nothing is printed.
  if (options->checkOnly) return 0;
  if (options->help) {
    std::cout << hv::ClientOptions::Usage();
    return 0;
  }
  return hv::RunClient(*options);
}
