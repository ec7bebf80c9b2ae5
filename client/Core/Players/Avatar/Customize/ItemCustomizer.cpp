/*
 * Loads the objects of an item one by one, hangs each on a bone and keeps the whole set under the
 * item's address. TryEquipItem admits one request at a time and EquipItemAsync does the loading;
 * an item is recorded as worn only after all its objects are placed. The map of loaded objects and
 * the list of addresses change together, before observers are told. Later placement calls find an
 * object by address and index, where the index is that of its equip setting. ReAcceptShader comes
 * last for each object and re-binds the materials below it.
 */
#include "Core/Players/Avatar/Customize/ItemCustomizer.h"

#include "Core/Records/Avatar/PlayerAvatarAddress.h"
#include "Core/Records/Extensions/SceneObjectExtensions.h"
#include "Core/World/Gimmick/Status/ParentConstraint.h"
#include "Core/Players/Avatar/AvatarItemService.h"
#include "Core/Players/Avatar/AvatarMasterDataService.h"
#include "Core/Players/Avatar/Customize/AvatarLayers.h"
#include "Core/Players/Avatar/Customize/CustomizeIds.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Model/GltfModel.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Shader.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>

namespace hv {

namespace {

// Looked up once, so that the recursive material pass does not search by name for each material.
const int kAlphaClip = engine::Shader::PropertyToID("_AlphaClip");
const int kSurface = engine::Shader::PropertyToID("_Surface");

// Divides axis by axis; a zero divisor leaves the dividend as it is, so no infinity reaches a
// scale. For example (2, 3, 4) by (2, 0, 4) gives (1, 3, 1).
engine::Vector3 Divide(engine::Vector3 a, engine::Vector3 b) {
  auto safe = [](float x, float y) { return y == 0 ? x : x / y; };
  return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}

// Clears a flag however the scope is left, so that a failed step never holds back
// later requests.
struct FlagGuard {
  // Refers to a member of the customizer, which must outlive the guard. In TryEquipItem, self is
  // declared earlier than the guard and therefore released after it.
  bool& flag;
  ~FlagGuard() { flag = false; }
};

}  // namespace

ItemCustomizer::ItemCustomizer(engine::Animator* animator, std::string layerName, engine::Transform* pivotTransform,
                               engine::CancellationToken lifetime, Services services)
    : animator_(animator), layerName_(std::move(layerName)), pivotTransform_(pivotTransform),
      lifetime_(std::move(lifetime)), services_(services) {}

/* EQUIP AND REMOVE */

engine::Task<bool> ItemCustomizer::TryEquipItem(std::shared_ptr<ItemEquipData> itemData, engine::CancellationToken ct) {
  if (!itemData || !CustomizeIds::IsAvatarAddressOf(itemData->address, AvatarType::Item)) co_return false;
  const auto self = shared_from_this();
  const std::string guid = CustomizeIds::NewRequestId();
  // Each accepted request overwrites the id of the one before. If A is loading while B and then C
  // wait, the stored id is C's: B finds another id after its wait and gives false, and C goes on.
  // A is not interrupted, because the id is not compared again once loading has begun.
  latestItemLoadRequestGuid_ = guid;
  auto linked = engine::CancellationTokenSource::CreateLinkedTokenSource(ct, lifetime_);
  const engine::CancellationToken token = linked.Token();
  try {
    auto waiting = engine::WaitWhile([this] { return isLoadingItem_; }, token);
    co_await waiting;
  } catch (const engine::OperationCanceledException&) {
    co_return false;
  }
  if (latestItemLoadRequestGuid_ != guid) co_return false;
  isLoadingItem_ = true;
  // Created only after the id check, so a request turned away above cannot clear the flag of the
  // one that is loading.
  FlagGuard guard{isLoadingItem_};
  auto equipping = EquipItemAsync(itemData, token);
  co_return co_await equipping;
}

engine::Task<bool> ItemCustomizer::EquipItemAsync(std::shared_ptr<ItemEquipData> itemData,
                                                  engine::CancellationToken ct) {
  const std::string address = itemData->address;
  // Tested after the wait, so an item put on by the request that ran before counts as worn. The
  // address alone decides: other bones or offsets in itemData have no effect here.
  if (address.empty() || currentEquipItems_.contains(address)) co_return true;
  AvatarItemService* items = services_.items.Get();
  std::vector<PlayerItem> loaded;
  // Setting i asks the service for object i, which keeps both lists in step. With no settings
  // nothing is loaded, and the item is still recorded as worn, with an empty object list.
  for (size_t i = 0; i < itemData->equipSettings.size(); ++i) {
    engine::SceneObject* object = nullptr;
    try {
      auto loading = items->LoadItemAsync(address, ct, static_cast<int>(i));
      object = co_await loading;
    } catch (const engine::OperationCanceledException&) {
      ReleaseObjects(loaded);
      co_return false;
    } catch (const std::exception& e) {
      // Leaves object null, so the rollback below handles a failed load in the same way as one
      // that returned nothing.
      engine::Debug::LogWarning("item '{}' object {} did not load: {}", CustomizeIds::Printable(address), i, e.what());
    }
    // A part missing or broken: the item is not worn at all rather than half worn.
    if (!object || !pivotTransform_) {
      // This object is not in loaded yet, so ReleaseObjects would miss it.
      if (object) items->ReleaseItem(object);
      ReleaseObjects(loaded);
      co_return false;
    }
    auto& setting = itemData->equipSettings[i];
    // A model file of one node is the model itself: it gets a root of its own, so that
    // the offsets always move the root's child.
    if (object->transform().childCount() == 0) {
      engine::SceneObject* root = engine::SceneObject::Create(object->name() + "Root");
      object->transform().SetParent(&root->transform(), false);
      object = root;
    }
    PlayerItem playerItem{engine::Ref<engine::Transform>(&object->transform())};
    // Done after a root may have been added, so that it gets the layer too. SetLayerName only
    // stores the name, so a new layer reaches the items equipped afterwards.
    SceneObjectExtensions::SetLayerAllChildren(*object, AvatarLayers::Resolve(layerName_));
    AttachItemToHumanBone(playerItem, setting.bone, true);
    engine::Transform& root = object->transform();
    root.SetLocalPosition({0, 0, 0});
    root.SetLocalRotation(engine::Quaternion::Identity());
    // The attach step has made the pivot the parent, so both scales are the same and an axis that
    // is not zero gives 1: a pivot scaled by 2 gives 2 / 2.
    root.SetLocalScale(Divide(pivotTransform_->worldScale(), root.parent()->worldScale()));
    if (engine::Transform* model = root.childCount() > 0 ? root.GetChild(0) : nullptr) {
      // The defaults must be read before PlaceModel moves the model. With a default height of 0.5
      // and an offset of 0.1 the model stands at 0.6; read afterwards, 0.6 would become the
      // default and the next placement would give 0.7.
      setting.defaultPosition = model->localPosition();
      setting.defaultRotation = model->localRotation();
      setting.defaultScale = model->localScale();
      PlaceModel(*model, setting);
    }
    loaded.push_back(playerItem);
    object->SetActive(true);
    ItemMaterialApplyer::ReAcceptShader(&root);
  }
  // Both containers are updated before the event, so an observer that asks for the worn items
  // already sees this one.
  currentEquipItems_[address] = std::move(loaded);
  orderEquipment_.push_back(address);
  onUpdateCustomizeSubject_.OnNext(engine::Unit{});
  co_return true;
}

engine::Task<bool> ItemCustomizer::TryRemoveItem(std::string removeItem) {
  auto found = currentEquipItems_.find(removeItem);
  if (found == currentEquipItems_.end()) co_return false;
  const auto self = shared_from_this();
  // Must come before the erase, which destroys the vector that found->second refers to.
  ReleaseObjects(found->second);
  currentEquipItems_.erase(found);
  std::erase(orderEquipment_, removeItem);
  // Observers hear of the removal at once, while the caller gets its result only after the next
  // frame.
  onUpdateCustomizeSubject_.OnNext(engine::Unit{});
  auto waiting = engine::NextFrame(lifetime_);
  co_await waiting;
  co_return true;
}

engine::Task<void> ItemCustomizer::TryRemoveAllItems() {
  const auto self = shared_from_this();
  // The addresses are copied because each removal erases from the map and then waits a frame,
  // during which the map may change again. An item equipped meanwhile is not in the copy and stays
  // on; one already removed just gives false.
  std::vector<std::string> addresses;
  for (const auto& [address, _] : currentEquipItems_) addresses.push_back(address);
  for (const std::string& address : addresses) {
    auto removing = TryRemoveItem(address);
    co_await removing;
  }
}

void ItemCustomizer::ReleaseObjects(const std::vector<PlayerItem>& items) {
  AvatarItemService* service = services_.items.Get();
  for (const PlayerItem& item : items) {
    engine::Transform* root = item.Transform.Get();
    // When the service takes the root itself, nothing is left to do. Otherwise the root is treated
    // as one added by EquipItemAsync: its child goes back to the service first, then the root is
    // destroyed.
    if (!root || service->ReleaseItem(root->owner())) continue;
    // A root made here: the model below it is the service's.
    if (root->childCount() > 0) service->ReleaseItem(root->GetChild(0)->owner());
    engine::Destroy(root->owner());
  }
}

/* PLACEMENT */

void ItemCustomizer::AttachItemToHumanBone(const PlayerItem& playerItem, engine::HumanoidBone bone,
                                           bool worldPositionStays) {
  engine::Transform* root = playerItem.Transform.Get();
  if (!root || !pivotTransform_) return;
  root->SetParent(pivotTransform_.Get(), worldPositionStays);
  auto* constraint = root->owner()->GetComponent<ParentConstraint>();
  // An existing constraint is reused, so that changing bones several times never leaves two
  // constraints pulling at one root.
  if (!constraint) constraint = root->owner()->AddComponent<ParentConstraint>();
  constraint->SetUpdateType(ParentConstraint::UpdateType::AfterFrame);
  // Without a humanoid animator the source stays as it was, and the object still hangs under the
  // pivot.
  if (animator_ && animator_->isHuman()) constraint->SetSourceTransform(animator_->GetBoneTransform(bone));
  root->SetLocalScale(Divide(pivotTransform_->worldScale(), root->parent()->worldScale()));
  constraint->Apply();
}

void ItemCustomizer::PlaceModel(engine::Transform& model, const ItemEquipData::EquipSetting& setting) {
  // Always starts from the stored defaults and not from the current pose, so placing twice with
  // the same setting gives the same result.
  model.SetLocalPosition(setting.defaultPosition + setting.position);
  // The offset stands on the left, so it turns the model about the root's axes after the model's
  // own rotation.
  model.SetLocalRotation(engine::Quaternion::Euler(setting.rotation) * setting.defaultRotation);
  model.SetLocalScale(setting.defaultScale * setting.scale);
}

engine::Task<std::shared_ptr<ItemEquipData>> ItemCustomizer::DefaultEquipDataAsync(
    DeferredAppService<AvatarMasterDataService> masters, std::string itemAddress, engine::CancellationToken ct) {
  if (!CustomizeIds::IsAvatarAddressOf(itemAddress, AvatarType::Item)) {
    throw engine::ArgumentException("not an item address: '" + CustomizeIds::Printable(itemAddress) + "'");
  }
  // The check above has already parsed this same text without an exception, so a malformed address
  // does not get this far.
  const auto parts = PlayerAvatarAddress::GetAvatarAddressData(itemAddress);
  auto loading = masters->LoadMasterDataByCollectionInfoAsync(
      parts.CollectionId.value_or(""), ct);
  std::shared_ptr<AvatarMasterData> master = co_await loading;
  // Tested before the null check, so a cancelled load gives null and is not reported as a missing
  // collection.
  if (ct.IsCancellationRequested()) co_return nullptr;
  if (!master) throw engine::NotFoundException("no master data for '" + CustomizeIds::Printable(itemAddress) + "'");
  const ItemData* item = master->GetItemData(parts.customId.value_or(""));
  if (!item) throw engine::NotFoundException("no item entry for '" + CustomizeIds::Printable(itemAddress) + "'");
  auto equip = std::make_shared<ItemEquipData>();
  equip->address = itemAddress;
  for (const auto& attach : item->attach_settings) {
    ItemEquipData::EquipSetting setting;
    setting.bone = attach.Bone();
    setting.scale = 1;
    // A placeholder: EquipItemAsync overwrites it with the loaded model's own rotation.
    setting.defaultRotation = engine::Quaternion{0, 0, 0, 0};
    equip->equipSettings.push_back(setting);
  }
  co_return equip;
}

void ItemCustomizer::ChangeEquipBone(const ItemEquipData& itemData, engine::HumanoidBone bone, int index) {
  const auto* objects = ItemObjects(itemData.address);
  if (!objects || index < 0 || static_cast<size_t>(index) >= objects->size()) return;
  // Only the address of itemData is used; the caller has to record the new bone in its setting.
  AttachItemToHumanBone((*objects)[static_cast<size_t>(index)], bone, false);
}

void ItemCustomizer::ChangeTransform(const ItemEquipData& itemData, int index) {
  const auto* objects = ItemObjects(itemData.address);
  // The index must fit both lists, since the caller's record may differ from what is worn: with
  // two objects worn and one setting in the record, index 1 is refused.
  if (!objects || index < 0 || static_cast<size_t>(index) >= objects->size() ||
      static_cast<size_t>(index) >= itemData.equipSettings.size()) {
    return;
  }
  engine::Transform* root = (*objects)[static_cast<size_t>(index)].Transform.Get();
  if (!root || root->childCount() == 0) return;
  PlaceModel(*root->GetChild(0), itemData.equipSettings[static_cast<size_t>(index)]);
}

engine::Transform* ItemCustomizer::GetItemTransform(std::string_view itemAddress) const {
  const auto* objects = ItemObjects(itemAddress);
  if (!objects || objects->empty()) return nullptr;
  engine::Transform* root = objects->front().Transform.Get();
  return root && root->childCount() > 0 ? root->GetChild(0) : nullptr;
}

const std::vector<PlayerItem>* ItemCustomizer::ItemObjects(std::string_view itemAddress) const {
  if (itemAddress.empty()) return nullptr;
  // The map's transparent comparison lets a string_view be looked up without building a string.
  // The returned pointer aims into the map: equipping other items leaves it valid, removing this
  // one ends it.
  auto found = currentEquipItems_.find(itemAddress);
  return found == currentEquipItems_.end() ? nullptr : &found->second;
}

/* MATERIALS */

namespace {

std::shared_ptr<engine::Shader> ItemShader(const std::shared_ptr<engine::Shader>& like) {
  // Once registered, the shader is found here, so only the first material that needs it supplies
  // the properties and queue.
  if (auto found = engine::Shader::Find(ItemMaterialApplyer::HVSimpleLitShaderName)) return found;
  // Draws what the pipeline's lit shader draws when the content brought none.
  return engine::Shader::Register(ItemMaterialApplyer::HVSimpleLitShaderName, like->properties(), like->renderQueue());
}

}  // namespace

void ItemMaterialApplyer::ReAcceptShader(engine::Transform* item) {
  if (!item) return;
  // Takes one renderer per call and leaves the others to the recursion, so the same renderer can
  // be met from several levels. A repeat changes nothing: a material switched to the item shader
  // no longer has the lit shader's name and is just bound to the same shader again.
  if (auto* renderer = item->owner()->GetComponentInChildren<engine::Renderer>(false)) {
    for (const auto& material : renderer->baseMaterials()) {
      if (!material || !material->shader()) continue;
      if (material->shader()->name() == engine::GltfShaders::kLit && material->GetFloat(kAlphaClip) == 1 &&
          material->GetFloat(kSurface) == 0) {
        material->SetShader(ItemShader(material->shader()));
        continue;
      }
      // Saved and put back around the switch, so that a queue set on the material survives
      // whatever the shader brings.
      const int queue = material->renderQueue();
      if (auto shader = engine::Shader::Find(material->shader()->name())) material->SetShader(shader);
      material->SetRenderQueue(queue);
    }
  }
  for (int i = 0; i < item->childCount(); ++i) ReAcceptShader(item->GetChild(i));
}

}  // namespace hv
