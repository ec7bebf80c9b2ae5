/*
 * Turns one scene node's attribute flags and option entries into gimmick components. Import
 * bundles its inputs into a Node and runs the set-up steps in a fixed order; a step picks its
 * entries with Node::Of, adds a component, configures it and then initialises it. Component work
 * runs inside Guarded, so a failing gimmick costs a log line and a count, not the rest of the
 * node. Constructor and InjectFrom have to run before Import, because the steps use the
 * collaborators they store. Images and videos are only recorded here, as target lists keyed by
 * address.
 */
#include "Core/World/Gimmick/GimmickImporter.h"

#include "Core/Records/MasterAssets/EffectMasterData.h"
#include "Core/World/Gimmick/Door/BounceGimmick.h"
#include "Core/World/Gimmick/Door/ChairGimmick.h"
#include "Core/World/Gimmick/Door/CheckPointGimmick.h"
#include "Core/World/Gimmick/Door/DoorGimmick.h"
#include "Core/World/Gimmick/Door/GameMarkerGimmicks.h"
#include "Core/World/Gimmick/Effect/EffectWhereTouchedPointGimmick.h"
#include "Core/World/Gimmick/FieldItem/FieldItemEffectGimmick.h"
#include "Core/World/Gimmick/FieldItem/FieldItemGimmick.h"
#include "Core/World/Gimmick/FieldItem/GetItemHandler.h"  // FieldItemEffectGimmick.h needs it complete
#include "Core/World/Gimmick/Launch/LaunchGimmick.h"
#include "Core/World/Gimmick/Launch/MoveGimmick.h"
#include "Core/World/Gimmick/Launch/RotateGimmick.h"
#include "Core/World/Gimmick/Markers/MarkerGimmicks.h"
#include "Core/World/Gimmick/Media/AnimationGimmick.h"
#include "Core/World/Gimmick/Media/Billboard.h"
#include "Core/World/Gimmick/Media/PlaySoundGimmick.h"
#include "Core/World/Gimmick/Movement/PhysicsGimmick.h"
#include "Core/World/Gimmick/Movement/SwingGimmick.h"
#include "Core/World/Gimmick/Movement/WarpGimmick.h"
#include "Core/World/Gimmick/Shared/GimmickService.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"
#include "Core/World/Gimmick/Status/ChangeAudibleDistanceGimmick.h"
#include "Core/World/Gimmick/Switch/SwitchGimmick.h"
#include "Core/World/Gimmick/Text/OpenURLDialogGimmick.h"
#include "Core/World/Gimmick/Text/OpenWordCheckDialogGimmick.h"
#include "Core/World/Gimmick/Text/TextBoardGimmick.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/WSClientSender.h"

#include "Base/ServiceLocator.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Scene/SceneObject.h"

#include <cmath>

namespace hv {

using Option = ExtraOptions::OptionType::Type;
using Data = ExtraOptions::OvraData::Data;

// The inputs of one Import call, passed to each step. It holds references and raw pointers into
// the caller's data, so nothing that runs after the call may keep a Node; what gimmicks need later
// is handed to them separately.
struct GimmickImporter::Node {
  engine::SceneObject& object;
  engine::Transform& part;
  const ObjectAttribute& attribute;
  const ExtraOptions* options;  // none when the node has no entries
  const AreaMasterData* area;
  // The same area as the raw pointer above, as an owner: gimmicks that read the area after the
  // import take this one.
  std::shared_ptr<const AreaMasterData> areaShared;
  engine::ReadOnlyReactiveProperty<bool> isComplete;

  bool HasEntries() const { return options != nullptr; }
  // The entries of the given codes, in array order.
  std::vector<const Data*> Of(std::initializer_list<Option> codes) const {
    // The pointers lead into the options' own array and are valid only as long as the options are.
    // Without options the result is empty, so steps can loop over it unchecked. Asking for Switch
    // and Remote_Control on a node with Switch A, Move, Remote_Control B gives A, then B.
    std::vector<const Data*> out;
    if (!options) return out;
    for (const auto& entry : options->ovra_data) {
      for (Option code : codes) {
        if (ExtraOptions::OptionType::ToEnum(entry.code) == code) {
          out.push_back(&entry.data);
          // An entry is listed once, even if the wanted codes name its kind twice.
          break;
        }
      }
    }
    return out;
  }
};

namespace {

// The switch link of a switch-driven gimmick: the last Switch or Remote_Control entry wins.
template <class G>
void ApplySwitchLink(G& gimmick, const std::vector<const Data*>& links) {
  // With no link entries the gimmick keeps the tag and condition it was created with.
  for (const Data* link : links) {
    gimmick.SetTag(link->tag);
    gimmick.SetConditionTypeString(link->type);
  }
}

// Replaces NaN and both infinities, which would otherwise spread through every later calculation;
// finite values pass unchanged, whatever their size.
float Finite(float value, float fallback = 0.f) { return std::isfinite(value) ? value : fallback; }

// Holds a node's subscriptions to the switches that show and hide it, for its lifetime.
class SwitchVisibility : public engine::Component {};

}  // namespace

// Takes the collaborators that don't come from the scope. The brain and the emote player are kept
// as component references and read with Get() when a step needs them, whereas the shared pointers
// keep their objects alive.
void GimmickImporter::Constructor(std::shared_ptr<WSClientSender> wsClientSender,
                                  std::shared_ptr<WSClientReceiver> wsClientReceiver, ILocalCharacterBrain* characterBrain,
                                  std::shared_ptr<const EffectMasterData> effectMasterData,
                                  IEmotePlayer* emoteController) {
  effectMasterData_ = std::move(effectMasterData);
  wsClientSender_ = std::move(wsClientSender);
  wsClientReceiver_ = std::move(wsClientReceiver);
  characterBrain_ = ComponentRef<ILocalCharacterBrain>(characterBrain);
  emoteController_ = ComponentRef<IEmotePlayer>(emoteController);
}

void GimmickImporter::Construct(SwitchGimmickManager* switches, GimmickService* gimmicks) {
  switches_ = switches;
  gimmicks_ = gimmicks;
}

// The scope is kept as well as the two services, because each gimmick added later is injected from
// it through Inject.
void GimmickImporter::InjectFrom(engine::LifetimeScope& scope) {
  scope_ = engine::Ref<engine::LifetimeScope>(&scope);
  Construct(engine::DependencyTraits<AppService<SwitchGimmickManager>>::Get(scope),
            engine::DependencyTraits<AppService<GimmickService>>::Get(scope));
}

// Needs InjectFrom to have run and the scope to be still there; otherwise it throws, which inside
// a Guarded step turns into a skipped gimmick.
void GimmickImporter::Inject(engine::Injectable& gimmick) {
  engine::LifetimeScope* scope = scope_.Get();
  if (!scope) throw engine::InvalidOperationException("GimmickImporter has no scope to inject its gimmicks from");
  gimmick.InjectFrom(*scope);
}

// Asks the locator again instead of using gimmicks_, since the stored pointer says nothing about
// whether the service still exists.
void GimmickImporter::OnDestroy() {
  // Optional: when the app shuts down the registry may already be gone.
  if (auto* gimmicks = ServiceLocator::TryGet<GimmickService>()) gimmicks->Reset();
}

// Catches std::exception and what derives from it; anything else passes through. It undoes
// nothing: a component added before the throw stays on the node unless the step removes it itself.
void GimmickImporter::Guarded(const Node& node, std::string_view what, const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception& e) {
    ++skipped_;
    engine::Debug::LogWarning("Gimmick import: {} of node \"{}\" skipped: {}", what, node.object.name(), e.what());
  }
}

// Not a coroutine: every step runs before this returns, which is why the attribute parameter can
// be referenced from the Node. A null part gives a failed task instead of a direct throw.
// Asynchronous Init calls may still be going on when the returned task is complete.
engine::Task<void> GimmickImporter::Import(std::shared_ptr<const AreaMasterData> areaMasterData,
                                           ObjectAttribute objectAttribute, engine::Transform* part,
                                           const ExtraOptions* extraOptions,
                                           engine::ReadOnlyReactiveProperty<bool> isCompleteReactiveProperty) {
  if (!part) return engine::FromException<void>(std::make_exception_ptr(engine::ArgumentNullException("part")));
  const Node node{part->object(), *part, objectAttribute, extraOptions,
                  areaMasterData.get(), areaMasterData, std::move(isCompleteReactiveProperty)};
  const ObjectAttribute& a = objectAttribute;
  const bool entries = node.HasEntries();

  // The flag alone isn't enough for steps that mean nothing without entries. Steps called without
  // the second check still work on a node that has none, because Of then returns an empty list.
  if (a.isDefault && entries) SetupVisibility(node);
  if (a.isMove && entries) SetupMove(node);
  if (a.isRotate && entries) SetupRotate(node);
  if (a.isSwing && entries) SetupSwing(node);
  if (a.isPhysics && entries) SetupPhysics(node);
  if (a.isDoor && entries) SetupDoor(node);
  if (a.isBillboard) Guarded(node, "Billboard", [&] { AddGimmick<Billboard>(node.object); });
  if (a.isSwitch && entries) SetupSwitches(node);
  if (a.isSitChair) SetupChair(node);
  if (a.isAnimation && entries) {
    // One component for each entry, so two Animation entries give two emotes on the same node.
    for (const Data* e : node.Of({Option::Animation})) {
      Guarded(node, "AnimationGimmick", [&] {
        auto* animation = AddGimmick<AnimationGimmick>(node.object);
        animation->SetEmoteId(e->name);
        animation->SetEmoteController(emoteController_.Get());
      });
    }
  }
  if (a.isCheckPoint) SetupCheckPoint(node);
  if (a.isWarp) SetupWarp(node);
  if (a.isLaunch && entries) SetupLaunch(node);
  if ((a.isFieldItem || a.isFieldItemEffect) && entries) SetupFieldItems(node);
  if (a.isInfo_WebSite && entries) SetupInfoWebSite(node);
  if (a.isTextBoard && entries) SetupTextBoard(node);
  if (a.isMedia && entries) SetupMedia(node);
  // The entries check is a precondition here: SetupVideo reads the options directly and not
  // through Of.
  if (a.isVideo && entries) SetupVideo(node);
  if (a.isTimerSwitch && entries) SetupTimerSwitch(node);
  if (a.isEffectTouchedPoint) SetupEffectTouchedPoint(node);
  if (a.isRandomAppearance) {
    Guarded(node, "RandomAppearanceGimmick", [&] { AddGimmick<RandomAppearanceGimmick>(node.object); });
  }
  if (a.isWordCheck) SetupWordCheck(node);
  if (a.isAudibleDistance) SetupAudibleDistance(node);
  if (a.isPlaySound) SetupPlaySound(node);
  // Called without a flag because it tests a flag of its own for each marker kind.
  SetupMarkers(node);
  return engine::CompletedTask();
}

/* STEPS */

void GimmickImporter::SetupVisibility(const Node& node) {
  auto& switches = *switches_;
  // The node carries no component of its own: the subscription lives with an anchor on it.
  auto* anchor = node.object.GetComponent<SwitchVisibility>();
  // The anchor is reused when the node already has one.
  if (!anchor) anchor = AddGimmick<SwitchVisibility>(node.object);
  for (const Data* entry : node.Of({Option::Switch})) {
    const bool showWhenOff = ExtraOptions::Switch::ToConditionType(entry->type) == ExtraOptions::Switch::ConditionType::Switch_Off;
    engine::Ref<engine::SceneObject> target(&node.object);
    // For a Switch_Off entry showWhenOff is true, so an on signal gives true != true and hides the
    // node, and an off signal shows it; for other conditions it is the reverse. With several
    // entries the switch that signalled last decides. The target is a checked reference because
    // the signal may come after the node is gone.
    switches.GetSwitchObservable(entry->tag)
        .Subscribe([target, showWhenOff](bool isOn) {
          if (target) target->SetActive(isOn != showWhenOff);
        })
        .AddTo(anchor);
  }
}

// One component per node, however many Swing entries there are: each entry overwrites the one
// before, so speeds 2 and 5 leave 5. Move, rotate and door follow the same pattern.
void GimmickImporter::SetupSwing(const Node& node) {
  Guarded(node, "SwingGimmick", [&] {
    auto* swing = AddGimmick<SwingGimmick>(node.object);
    for (const Data* e : node.Of({Option::Swing})) {
      swing->SetAxis(e->axis);
      swing->SetAngle(e->angle);
      swing->SetDelay(Finite(e->delay));
      swing->SetSpeed(Finite(e->speed));
      swing->SetStopType(e->stop_behavior);
    }
    // The link has to be set before Init, like the values above, so that the gimmick starts with
    // its complete configuration.
    ApplySwitchLink(*swing, node.Of({Option::Switch, Option::Remote_Control}));
    // The task isn't awaited, so the import goes on while the gimmick is still starting.
    swing->Init(node.isComplete).Forget();
    gimmicks_->AddGimmick(swing);
  });
}

void GimmickImporter::SetupPhysics(const Node& node) {
  // Here each entry gets its own component, and the guard sits inside the loop so that one bad
  // entry doesn't cost the others.
  for (const Data* e : node.Of({Option::Physics})) {
    Guarded(node, "PhysicsGimmick", [&] {
      auto* physics = AddGimmick<PhysicsGimmick>(node.object);
      physics->SetAxis(e->axis);
      physics->SetMass(Finite(e->mass));
      physics->SetMaxAngle(e->max_angle);
      physics->Init();
    });
  }
}

void GimmickImporter::SetupDoor(const Node& node) {
  Guarded(node, "DoorGimmick", [&] {
    auto* door = AddGimmick<DoorGimmick>(node.object);
    for (const Data* e : node.Of({Option::Door})) {
      door->SetType(e->type);
      door->SetAutoClose(e->auto_close);
      door->SetDistance(Finite(e->distance));
      door->SetAngle(e->angle);
    }
    // Both link kinds are collected in one list, so whichever stands later in the array wins,
    // regardless of its kind.
    ApplySwitchLink(*door, node.Of({Option::Switch, Option::Remote_Control}));
    door->Init();
  });
}

void GimmickImporter::SetupSwitches(const Node& node) {
  for (const Data* e : node.Of({Option::Switch})) {
    // Switch entries also serve as links for other gimmicks and for visibility. Only those whose
    // type IsSwitch accepts become an operable switch on this node; the others are passed over
    // without being counted as skipped.
    if (!ExtraOptions::Switch::IsSwitch(e->type)) continue;
    Guarded(node, "SwitchGimmick", [&] {
      auto* s = AddGimmick<SwitchGimmick>(node.object);
      s->SetTag(e->tag);
      s->SetAngle(Finite(e->toggle_angle));
      s->SetDepth(Finite(e->push_depth));
      s->SetType(e->type);
      s->SetDefaultStatus(e->default_status);
      s->SetIsSynchro(e->is_synchro);
      s->Init(wsClientSender_, wsClientReceiver_, node.isComplete).Forget();
    });
  }
}

// Works without entries too: the chair then keeps its own animation type. If there are several
// Animation entries the last one sets the pose.
void GimmickImporter::SetupChair(const Node& node) {
  Guarded(node, "ChairGimmick", [&] {
    auto* chair = AddGimmick<ChairGimmick>(node.object);
    gimmicks_->AddGimmick(chair);
    for (const Data* e : node.Of({Option::Animation})) {
      chair->SetAnimationType(ExtraOptions::CharacterAnimation::ToEnum(e->name));
    }
  });
}

void GimmickImporter::SetupCheckPoint(const Node& node) {
  Guarded(node, "CheckPointGimmick", [&] {
    auto* check = AddGimmick<CheckPointGimmick>(node.object);
    check->SetSpawnPointTemplate(assets_.playerSpawnPoint.Get());
    check->SetPlayerSpawner(playerSpawner_);
    try {
      // Guarded would leave a half-initialised component on the node, so it is removed here first.
      // The bare throw passes the original exception on, and Guarded then logs and counts it.
      check->Initialize();
    } catch (...) {
      engine::DestroyNow(check);
      throw;
    }
  });
}

void GimmickImporter::SetupWarp(const Node& node) {
  Guarded(node, "WarpGimmick", [&] {
    auto* warp = AddGimmick<WarpGimmick>(node.object);
    // Without a Warp entry the component is still added and Init decides on its default values;
    // with several the last one counts.
    for (const Data* e : node.Of({Option::Warp})) {
      warp->SetId(e->id);
      warp->SetDelay(Finite(e->delay));
      warp->SetFade(e->fade);
    }
    warp->SetPlayerSpawner(playerSpawner_);
    warp->SetLocalPlayerCharacterBrain(characterBrain_.Get());
    try {
      // Same clean-up as for the check point: a warp whose Init throws must not stay on the node.
      warp->Init();
    } catch (...) {
      engine::DestroyNow(warp);
      throw;
    }
  });
}

void GimmickImporter::SetupLaunch(const Node& node) {
  for (const Data* e : node.Of({Option::Launch})) {
    // This word selects a different component, so it is tested before the direction is converted
    // to an axis. A node may mix both: a "bounce" entry and an axis entry give one component each.
    if (e->direction == "bounce") {
      Guarded(node, "BounceGimmick", [&] { AddGimmick<BounceGimmick>(node.object)->SetPower(Finite(e->power)); });
      continue;
    }
    Guarded(node, "LaunchGimmick", [&] {
      auto* launch = AddGimmick<LaunchGimmick>(node.object);
      launch->SetDirection(ExtraOptions::Axis::ToEnum(e->direction));
      launch->SetPower(e->power);
      launch->SetTwist(e->twist);
      launch->Init(node.isComplete);
    });
  }
}

// Import calls this when the node has any entries at all, so a node flagged as moving but without
// a Move entry still gets the component, with its own defaults.
void GimmickImporter::SetupMove(const Node& node) {
  Guarded(node, "MoveGimmick", [&] {
    auto* move = AddGimmick<MoveGimmick>(node.object);
    for (const Data* e : node.Of({Option::Move})) {
      move->SetDirection(e->direction);
      move->SetType(e->type);
      move->SetDistance(e->distance);
      move->SetLoop(e->loop);
      move->SetTurn(e->turn);
      move->SetDelay(Finite(e->delay));
      move->SetSpeed(Finite(e->speed));
      move->SetStopType(e->stop_behavior);
    }
    ApplySwitchLink(*move, node.Of({Option::Switch, Option::Remote_Control}));
    move->Init(node.isComplete);
    // Registered last, so a throw from the configuration or Init means the service never hears of
    // this gimmick.
    gimmicks_->AddGimmick(move);
  });
}

void GimmickImporter::SetupRotate(const Node& node) {
  Guarded(node, "RotateGimmick", [&] {
    auto* rotate = AddGimmick<RotateGimmick>(node.object);
    for (const Data* e : node.Of({Option::Rotate})) {
      rotate->SetAxis(e->axis);
      rotate->SetLoop(e->loop);
      rotate->SetOnTouch(e->on_touch);
      rotate->SetDelay(Finite(e->delay));
      rotate->SetSpeed(Finite(e->speed));
      rotate->SetStopType(e->stop_behavior);
    }
    ApplySwitchLink(*rotate, node.Of({Option::Switch, Option::Remote_Control}));
    // Unlike the swing's Init this one returns no task to forget; the completion property tells
    // the gimmick about the load.
    rotate->Init(node.isComplete);
    gimmicks_->AddGimmick(rotate);
  });
}

void GimmickImporter::SetupFieldItems(const Node& node) {
  // A copy of a template as a child of the node, at the node's world pose.
  auto place = [&](const engine::Ref<engine::SceneObject>& templ, const char* what) -> engine::SceneObject* {
    // A missing template throws inside the caller's guard, so each entry that needed it is logged
    // and counted.
    if (!templ) throw engine::InvalidOperationException(std::string("no ") + what + " template in the gimmick assets");
    return engine::Instantiate(templ.Get(), &node.object, node.part.position(), node.part.rotation());
  };
  if (node.attribute.isFieldItem) {
    for (const Data* e : node.Of({Option::FieldItem})) {
      Guarded(node, "FieldItemGimmick", [&] {
        engine::SceneObject* copy = place(assets_.fieldItemGimmick, "field-item");
        // The number is given to the copy right after it is created, as it is the key under which
        // items are told apart.
        if (auto* item = copy->GetComponent<FieldItemGimmick>()) item->SetNumber(e->number);
        // Keyed by node, so when a node has several FieldItem entries all copies exist but the
        // table keeps the last. Effect copies below aren't entered.
        fieldItemGimmickDic_[&node.object] = engine::Ref<engine::SceneObject>(copy);
      });
    }
  }
  if (node.attribute.isFieldItemEffect) {
    for (const Data* e : node.Of({Option::FieldItemEffect})) {
      Guarded(node, "FieldItemEffectGimmick", [&] {
        engine::SceneObject* copy = place(assets_.fieldItemEffectGimmick, "field-item effect");
        if (auto* effect = copy->GetComponent<FieldItemEffectGimmick>()) effect->SetNumber(e->number);
      });
    }
  }
}

void GimmickImporter::SetupInfoWebSite(const Node& node) {
  Guarded(node, "OpenURLDialogGimmick", [&] {
    auto* dialog = AddGimmick<OpenURLDialogGimmick>(node.object);
    std::string id;
    // The last entry's id wins. It is collected first so that the dialog gets a single SetID call.
    for (const Data* e : node.Of({Option::Info_WebSite})) id = e->id;
    dialog->SetID(std::move(id));
    // The dialog shares ownership of the area, because it needs the data when it is opened and not
    // just during the import.
    dialog->SetAreaMasterData(node.areaShared);
  });
}

void GimmickImporter::SetupTextBoard(const Node& node) {
  engine::Transform* parent = node.part.parent();
  for (const Data* e : node.Of({Option::Text_Board})) {
    Guarded(node, "TextBoardGimmick", [&] {
      if (!assets_.textBoardGimmick) throw engine::InvalidOperationException("no text-board template in the gimmick assets");
      // The copy becomes a sibling of the node, not a child. That lets the node's local position
      // and rotation be reused unchanged, and keeps the board visible when the node is deactivated
      // at the end.
      engine::SceneObject* copy = engine::Instantiate(assets_.textBoardGimmick.Get(), parent ? &parent->object() : nullptr);
      copy->transform().SetLocalPosition(node.part.localPosition());
      copy->transform().SetLocalEulerDegrees(node.part.localEulerDegrees());
      copy->SetName(node.object.name());
      auto* board = copy->GetComponent<TextBoardGimmick>();
      if (!board) {
        // Without its component the copy would stay in the scene as an empty board, so it is
        // destroyed before the step gives up.
        engine::DestroyNow(copy);
        throw engine::InvalidOperationException("the text-board template has no TextBoardGimmick");
      }
      // The size comes from the node's x and z scale, doubled: a scale of (1.5, 1, 0.5) gives a
      // board 3 wide and 1 high.
      board->SetWidth(2 * node.part.localScale().x);
      board->SetHeight(2 * node.part.localScale().z);
      board->SetColor(ExtraOptions::ColorData::ToColor(e->color));
      board->SetSpeed(e->speed);
      board->SetDelay(e->delay);
      board->Init().Forget();
    });
  }
  // The board replaces the node.
  node.object.SetActive(false);
}

void GimmickImporter::SetupEffectTouchedPoint(const Node& node) {
  Guarded(node, "EffectWhereTouchedPointGimmick", [&] {
    auto* effect = AddGimmick<EffectWhereTouchedPointGimmick>(node.object);
    for (const Data* e : node.Of({Option::EffectTouchedPoint})) {
      effect->SetType(e->type);
      effect->SetScale(e->scale);
    }
    // The effect table comes from Constructor and has to be set before Init.
    effect->SetEffectMasterData(effectMasterData_);
    effect->Init();
  });
}

void GimmickImporter::SetupWordCheck(const Node& node) {
  Guarded(node, "OpenWordCheckDialogGimmick", [&] {
    auto* dialog = AddGimmick<OpenWordCheckDialogGimmick>(node.object);
    dialog->SetAreaMasterData(node.areaShared);
    for (const Data* e : node.Of({Option::WordCheck})) {
      dialog->SetID(e->id);
      // Id and tag always come from the same entry, the last one.
      dialog->SetTag(e->tag);
    }
  });
}

void GimmickImporter::SetupAudibleDistance(const Node& node) {
  Guarded(node, "ChangeAudibleDistanceGimmick", [&] {
    auto* audible = AddGimmick<ChangeAudibleDistanceGimmick>(node.object);
    for (const Data* e : node.Of({Option::AudibleDistance})) audible->SetDistance(e->distance);
  });
}

void GimmickImporter::SetupPlaySound(const Node& node) {
  Guarded(node, "PlaySoundGimmick", [&] {
    auto* sound = AddGimmick<PlaySoundGimmick>(node.object);
    for (const Data* e : node.Of({Option::PlaySound})) sound->SetID(e->id);
    // A switch-linked sound plays on its switch only, not from the load.
    ApplySwitchLink(*sound, node.Of({Option::Switch}));
    // Init gets the area because the sound is known only by its id; the link must be in place by
    // then.
    sound->Init(node.areaShared).Forget();
  });
}

void GimmickImporter::SetupMedia(const Node& node) {
  // Ids are looked up in the area's option data, so without it there is nothing to register.
  if (!node.area || !node.area->optionMasterData) return;
  for (const Data* e : node.Of({Option::Media})) {
    if (e->id.empty()) continue;
    const OptionMasterData::Media* image = node.area->optionMasterData->GetImage(e->id);
    // An empty or unknown id is passed over silently, whereas an address that resolves to nothing
    // is logged and counted below.
    if (!image) continue;
    Guarded(node, "image target", [&] {
      std::string url = node.area->ResolveRelative_AbsolutePath(image->url);
      if (url.empty()) throw engine::FormatException("refused image address \"" + image->url + "\"");
      RegisterImageTarget(std::move(url), node.object);
    });
  }
}

// Registers the node once, after all entries have been read. The last Switch entry gives the tag
// and the last Video entry with a known id gives the address, so the order between the two kinds
// doesn't matter. If resolving throws, the address found so far is kept.
void GimmickImporter::SetupVideo(const Node& node) {
  std::string switchTag;
  std::string url;
  for (const auto& entry : node.options->ovra_data) {
    const Option code = ExtraOptions::OptionType::ToEnum(entry.code);
    if (code == Option::Switch) {
      switchTag = entry.data.tag;
    } else if (code == Option::Video && !entry.data.id.empty() && node.area && node.area->optionMasterData) {
      if (const auto* video = node.area->optionMasterData->GetVideo(entry.data.id)) {
        Guarded(node, "video address", [&] { url = node.area->ResolveRelative_AbsolutePath(video->url); });
      }
    }
  }
  RegisterVideoTarget(std::move(url), std::move(switchTag), node.object);
}

void GimmickImporter::SetupTimerSwitch(const Node& node) {
  for (const Data* e : node.Of({Option::Timer_Switch})) {
    // Same filter as for plain switches, applied to the entry kind of its own that timer switches
    // have.
    if (!ExtraOptions::Switch::IsSwitch(e->type)) continue;
    Guarded(node, "TimerSwitch", [&] {
      auto* timer = AddGimmick<TimerSwitch>(node.object);
      timer->SetAngle(Finite(e->toggle_angle));
      timer->SetDepth(Finite(e->push_depth));
      timer->SetType(e->type);
      timer->SetControlType(e->timer_control);
      timer->SetTimerType(e->timer_type);
      timer->SetTime(Finite(e->time));
      timer->Init(wsClientSender_, wsClientReceiver_, node.isComplete).Forget();
    });
  }
}

void GimmickImporter::SetupMarkers(const Node& node) {
  const ObjectAttribute& a = node.attribute;
  auto& gimmicks = *gimmicks_;
  const bool entries = node.HasEntries();
  // A component whose set-up fails leaves the node; the node's other markers stay.
  auto add = [&](std::string_view what, auto make) {
    Guarded(node, what, [&] {
      // make() runs outside the inner try: if it throws, nothing has been returned to destroy
      // here, so a maker that fails after adding its component has to remove it itself.
      auto* gimmick = make();
      try {
        gimmicks.AddGimmick(gimmick);
      } catch (...) {
        engine::DestroyNow(gimmick);
        throw;
      }
    });
  };
  if (a.isKunaiRaidSwitch && entries) {
    add("KunaiRaidSwitchGimmick", [&] { return AddGimmick<KunaiRaidSwitchGimmick>(node.object); });
  }
  if (a.isRaidKillZone && entries) {
    for (const Data* e : node.Of({Option::RaidKillZone})) {
      add("RaidBattleKillZoneGimmick", [&] {
        auto* zone = AddGimmick<RaidBattleKillZoneGimmick>(node.object);
        zone->Init();
        const float power = e->power;
        // Converting a float outside the int32_t range is undefined behaviour, hence the check
        // before the cast. The bound is 2 to the power of 31; the fraction is then cut towards
        // zero, so 12.7 gives 12 and -3.9 gives -3.
        if (!std::isfinite(power) || std::fabs(power) >= 2147483648.f) {
          // The zone was added above and add() can't see it yet, so it is removed here.
          engine::DestroyNow(zone);
          throw engine::FormatException("damage is not a 32-bit number");
        }
        zone->SetDamage(static_cast<int32_t>(std::trunc(power)));
        return zone;
      });
    }
  }
  if (a.isMatchingArea && entries) {
    for (const Data* e : node.Of({Option::MatchingArea})) {
      add("MatchingArea", [&] {
        // Read first: a bad id adds nothing.
        const int32_t room = e->id.empty() ? 0 : ParseDecimalInt32(e->id);
        auto* area = AddGimmick<MatchingArea>(node.object);
        area->Init();
        area->SetRoomNumber(room);
        return area;
      });
    }
  }
  if (a.isNovimRunDetector) {
    // No entries check is needed: an empty list adds no detector.
    for (const Data* e : node.Of({Option::NovimRunDetector})) {
      add("NovimRunDetector", [&] {
        auto* detector = AddGimmick<NovimRunDetector>(node.object);
        detector->Init();
        detector->SetType(e->type);
        return detector;
      });
    }
  }
  // The sheep markers: one component a node, Init once for each of its entries.
  // Entries whose id is no number are skipped, each on its own (a log line and a count).
  auto readable = [&](std::string_view what, Option option) {
    std::vector<const Data*> good;
    for (const Data* e : node.Of({option})) {
      Guarded(node, what, [&] {
        // Only the attempt matters and the parsed value is dropped, since Init takes the id as
        // text. Ids "12", "x", "7" leave two good entries and one skip.
        ParseDecimalInt32(e->id);
        good.push_back(e);
      });
    }
    return good;
  };
  if (a.isSheepSpawnPoint) {
    // If no entry is readable the component isn't added at all, instead of standing on the node
    // without an id.
    if (const auto good = readable("SheepSpawnPoint", Option::SheepSpawnPoint); !good.empty()) {
      add("SheepSpawnPoint", [&] {
        auto* point = AddGimmick<SheepSpawnPoint>(node.object);
        for (const Data* e : good) point->Init(e->id);
        return point;
      });
    }
  }
  if (a.isSheepShop) {
    // The shop is added even without entries; its entries carry a type and no number, so they need
    // no filter.
    add("SheepShopGimmick", [&] {
      auto* shop = AddGimmick<SheepShopGimmick>(node.object);
      for (const Data* e : node.Of({Option::SheepShop})) shop->Init(e->type);
      return shop;
    });
  }
  if (a.isSheepArea) {
    if (const auto good = readable("SheepArea", Option::SheepArea); !good.empty()) {
      add("SheepArea", [&] {
        auto* pen = AddGimmick<SheepArea>(node.object);
        for (const Data* e : good) pen->Init(e->id);
        return pen;
      });
    }
  }
  if (a.isQK_Tutorial) {
    for (const Data* e : node.Of({Option::QK_Tutorial})) {
      add("QKTutorialGimmick", [&] {
        auto* tutorial = AddGimmick<QKTutorialGimmick>(node.object);
        tutorial->Init(e->type, e->number);
        return tutorial;
      });
    }
  }
}

/* TARGETS */

void GimmickImporter::RegisterImageTarget(std::string url, engine::SceneObject& target) {
  // Nodes that show the same address share one list, which is created on first use, so an address
  // appears once in the table however many targets it has.
  imageTargetDic_[std::move(url)].emplace_back(&target);
}

// The first node registered for an address sets its switch tag. If a second node brings the same
// address with another tag, it joins the target list and its tag is dropped.
void GimmickImporter::RegisterVideoTarget(std::string url, std::string switchTag, engine::SceneObject& target) {
  auto it = videoTargetDic_.find(url);
  if (it == videoTargetDic_.end()) {
    // The address is moved only after the lookup above has used it, and emplace returns the
    // iterator that the last line needs.
    it = videoTargetDic_.emplace(std::move(url), VideoData{std::move(switchTag), {}}).first;
  }
  it->second.targetList.emplace_back(&target);
}

}  // namespace hv
