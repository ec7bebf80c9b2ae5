/*
 * Derives the cache folder from the application's persistent data path.
 */
#include "Core/Records/Cache/Constants.h"

#include "engine/App/Application.h"

namespace hv::Cache {

std::string Constants::BaseDirectory() {
  return engine::Application::Instance().PersistentDataPath().generic_string() + "/cache";
}

}  // namespace hv::Cache
