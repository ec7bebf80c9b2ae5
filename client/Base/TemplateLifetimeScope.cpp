#include "Base/TemplateLifetimeScope.h"

#include "Base/AppService.h"

namespace hv {

void TemplateLifetimeScope::Inject(engine::SceneObject& root) {
  // Made per copy: it holds nothing, what it hands out is the locator's.
  TemplateLifetimeScope scope;
  scope.Build();
  scope.InjectObject(&root);
}

}  // namespace hv
