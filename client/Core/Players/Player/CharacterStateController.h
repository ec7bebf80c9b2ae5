#pragma once
// The character state machine as world objects reach it: the controller, looked up
// on the character, and its registered states by type.
//
//   auto* sit = controller->GetState<hv::SitInChair>();
//   if (sit) sit->SetCanSit(true, chair);
//
// The machine lives in Core/Players/Character/.

#include "Core/Players/Character/CharacterStateController.h"
#include "Core/Players/Character/SitInChair.h"
