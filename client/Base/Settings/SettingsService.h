#pragma once
// SettingsService: the app's typed settings (bool, 32-bit integer, float, text) in the
// preference store, each under a hashed key text, encrypted with the device cipher,
// flushed at every write and announced on a change stream.
//
//   auto* settings = hv::ServiceLocator::Get<hv::SettingsService>();
//   settings->SetInt(hv::SettingsKey::PlayerVisibility, -1);
//   int v = settings->GetInt(hv::SettingsKey::PlayerVisibility, 5);        // -1
//   settings->OnSettingsValueChangedAsObservable().Subscribe([](const auto& e) {
//     if (e.Key.Is(hv::SettingsKey::BgmVolume)) ...;
//   });
//
// Keys of other subsystems' enumerations use the general Get/Set: such an
// enumeration declares its qualified name (HV_DECLARE_TYPE_NAME) and an ADL-found
// `std::string_view MemberName(E)` returning static text, because both make the key
// text. A typed call whose type is not the key's declared type reads the default and
// writes nothing. A damaged or foreign value reads as the caller's default for bool,
// integer and float, and as the empty text for text. Main thread only; subscribers
// run inside the Set call.

#include "Base/Security/CryptoService.h"
#include "Base/ServiceLocator.h"
#include "Base/Settings/EnumExtend.h"
#include "Base/Settings/SettingsKey.h"

#include "engine/Core/TypeName.h"
#include "engine/Data/Bytes.h"
#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>

namespace hv {

template <class E>
concept SettingsKeyEnum = std::is_enum_v<E> && engine::HasDeclaredTypeName<E>() && requires(E key) {
  { MemberName(key) } -> std::convertible_to<std::string_view>;
};

// A member of any key enumeration of the store, as the change event carries it.
class AnySettingsKey {
 public:
  template <SettingsKeyEnum E>
  AnySettingsKey(E key)  // NOLINT: implicit, so events compare with plain keys
      : type_(typeid(E)),
        enumName_(engine::TypeNameOf<E>()),
        name_(MemberName(key)),
        number_(static_cast<std::int32_t>(key)) {}

  // Same enumeration and member.
  template <SettingsKeyEnum E>
  bool Is(E key) const {
    return type_ == std::type_index(typeid(E)) && number_ == static_cast<std::int32_t>(key);
  }
  std::string_view EnumName() const { return enumName_; }
  std::string_view Name() const { return name_; }
  // The member's number; equal numbers of different enumerations compare equal here.
  std::int32_t Number() const { return number_; }
  bool operator==(const AnySettingsKey& other) const { return type_ == other.type_ && number_ == other.number_; }

 private:
  std::type_index type_;
  std::string_view enumName_;
  std::string_view name_;
  std::int32_t number_;
};

using SettingsValue = std::variant<bool, std::int32_t, float, std::string>;

class SettingsService : public Service<SettingsService> {
 public:
  struct SettingsValueChangedEvent {
    AnySettingsKey Key;
    SettingsValue Value;
  };

  using Dependencies = engine::Deps<AppService<CryptoService>>;
  explicit SettingsService(CryptoService* crypto) : crypto_(crypto) {}
  ~SettingsService() override = default;

  /* SETTINGS KEYS, held to their declared types */
  bool GetBool(SettingsKey key, bool defaultValue) { return Get<bool>(key, defaultValue, EnumExtend::GetValueType(key)); }
  float GetFloat(SettingsKey key, float defaultValue) {
    return Get<float>(key, defaultValue, EnumExtend::GetValueType(key));
  }
  std::int32_t GetInt(SettingsKey key, std::int32_t defaultValue) {
    return Get<std::int32_t>(key, defaultValue, EnumExtend::GetValueType(key));
  }
  std::string GetString(SettingsKey key, std::string defaultValue) {
    return Get<std::string>(key, std::move(defaultValue), EnumExtend::GetValueType(key));
  }
  void SetBool(SettingsKey key, bool value) { Set<bool>(key, value, EnumExtend::GetValueType(key)); }
  void SetFloat(SettingsKey key, float value) { Set<float>(key, value, EnumExtend::GetValueType(key)); }
  void SetInt(SettingsKey key, std::int32_t value) { Set<std::int32_t>(key, value, EnumExtend::GetValueType(key)); }
  void SetString(SettingsKey key, std::string value) {
    Set<std::string>(key, std::move(value), EnumExtend::GetValueType(key));
  }

  /* ANY KEY ENUMERATION; enabledType is the key's declared type, or none */
  template <class T, SettingsKeyEnum E>
  T Get(E key, T defaultValue, std::optional<std::type_index> enabledType) {
    if constexpr (!kIsValueType<T>) {
      return defaultValue;
    } else {
      if (enabledType && *enabledType != std::type_index(typeid(T))) return defaultValue;
      engine::Bytes bytes;
      if (!TryGetValue(GetKeyString(key), bytes)) return defaultValue;
      return Decode(bytes, std::move(defaultValue));
    }
  }

  template <class T, SettingsKeyEnum E>
  void Set(E key, T value, std::optional<std::type_index> enabledType) {
    if constexpr (kIsValueType<T>) {
      if (enabledType && *enabledType != std::type_index(typeid(T))) return;
      const std::string keyText = GetKeyString(key);
      Save(keyText, GenerateSaveData(Encode(value)));
      onSettingsValueChangedSubject.OnNext(SettingsValueChangedEvent{AnySettingsKey(key), SettingsValue(std::move(value))});
    }
  }

  engine::Observable<SettingsValueChangedEvent> OnSettingsValueChangedAsObservable() const {
    return onSettingsValueChangedSubject.AsObservable();
  }

 private:
  template <class T>
  static constexpr bool kIsValueType = std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> ||
                                       std::is_same_v<T, float> || std::is_same_v<T, std::string>;

  template <SettingsKeyEnum E>
  static std::string GetKeyString(E key) {
    return KeyText(engine::TypeNameOf<E>(), MemberName(key));
  }
  // SHA-256 of "__hv_settings___" + enumeration + "_" + member, read as UTF-8 with
  // each ill-formed sequence as U+FFFD: bytes, NUL included, not a printable text.
  static std::string KeyText(std::string_view enumName, std::string_view memberName);
  // False when nothing is stored; true with the decrypted bytes (empty when the
  // stored text is damaged or from another device).
  bool TryGetValue(const std::string& keyText, engine::Bytes& bytes) const;
  std::string GenerateSaveData(const engine::Bytes& bytes) const;
  static void Save(const std::string& keyText, const std::string& text);

  static engine::Bytes Encode(bool value);
  static engine::Bytes Encode(std::int32_t value);
  static engine::Bytes Encode(float value);
  static engine::Bytes Encode(const std::string& value);
  static bool Decode(const engine::Bytes& bytes, bool defaultValue);
  static std::int32_t Decode(const engine::Bytes& bytes, std::int32_t defaultValue);
  static float Decode(const engine::Bytes& bytes, float defaultValue);
  static std::string Decode(const engine::Bytes& bytes, std::string defaultValue);

  CryptoService* crypto_;
  engine::Subject<SettingsValueChangedEvent> onSettingsValueChangedSubject;
};

}  // namespace hv
