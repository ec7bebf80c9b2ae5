#pragma once
// The client's services in the benchmark's own process, against a development server,
// as the app binds them at start: its scenes registered, the develop domain, an
// Android platform and the given access token, the user repository read.
//
//   bench::BindInProcessClient(rig.server->BaseUrl(), kToken);
//   auto* builder = bench::Find<hv::AreaBuilder>();

#include "App/ClientShell.h"
#include "Base/ServiceLocator.h"
#include "Core/Records/Server/ApiParameter.h"
#include "Core/Records/Server/Domain.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Services/User/UserRepository.h"

#include "engine/Scene/SceneManager.h"

#include <string>

namespace bench {

inline void BindInProcessClient(const std::string& baseUrl, const std::string& token) {
  hv::ClientShell::BindServices();
  hv::ClientShell::UseDevelopServer(baseUrl);
  hv::ClientShell::RegisterScenes();
  hv::ServiceLocator::Get<hv::DomainService>()->Initialize(hv::AppEnvironment::Develop);
  hv::ApiParameter::SetValue(hv::ApiParameter::PlatformKey, "android");
  hv::ApiParameter::SetValue(hv::ApiParameter::AtokenKey, token);
  hv::UserRepository::Init();
}

// The first object of type T in the loaded scenes, or none.
template <class T>
T* Find() {
  return engine::SceneManager::Instance().FindFirstObjectByType<T>();
}

}  // namespace bench
