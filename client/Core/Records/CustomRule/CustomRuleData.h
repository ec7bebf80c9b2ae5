#pragma once
// CustomRuleData: the parameters a world's custom game runs with (the kunai game's
// stage and timing, the raid battle's characters), plus the rule records of older
// world features (gates, owners, quizzes, NFT conditions). The custom-game host
// builds one per game it loads; `CustomRules` pairs a rule type with its data.
//
//   hv::CustomRuleData rule;
//   rule.game_id = std::string(hv::CustomRuleData::GameID_RaidBattle);
//
// Plain values. "None" is an empty optional; ids not given hold kIdNotGiven.

#include "Core/Records/Action/WeaponAttribute.h"
#include "Core/Records/Constants/AttackType.h"

#include "engine/Data/RecordJson.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

struct CustomRuleData {
  // Marks an id that was not given (the smallest int).
  static constexpr int32_t kIdNotGiven = std::numeric_limits<int32_t>::min();

  static constexpr std::string_view GameID_Kunai = "game-kunai";
  static constexpr std::string_view GameID_NovimCraft = "novim-craft";
  static constexpr std::string_view GameID_RaidBattle = "raid-battle";
  static constexpr std::string_view GameID_BattleRoyal = "battle-royal";
  static constexpr std::string_view GameID_DeathRace = "death-race";
  static constexpr std::string_view GameID_Sheep = "game-sheep";
  static constexpr std::string_view GameID_QuarryKnights = "quarry-knights";

  struct GateData {
    std::string name;
    std::string areaName;
    std::string address;
    std::string spawn;
  };

  struct OwnerData {
    int32_t place_id = kIdNotGiven;
    std::string wallet;
    int32_t token_id = kIdNotGiven;
    std::string address;
    std::string address_name;
    std::string uname;
    std::string profile_image;
  };

  struct QuizData {
    std::string object_id;
    std::string quiz_img;
    std::string correct;
    int32_t quiz_id = kIdNotGiven;
  };

  struct NFTCustomData {
    struct Condition {
      static constexpr std::string_view Type_Trait = "trait";
      static constexpr std::string_view Type_Placement = "placement";
      struct Data {
        static constexpr std::string_view Type_Character = "CHARACTER";
        std::optional<std::string> trait_type;
        std::optional<std::string> value;
      };
      std::optional<std::string> placement;
      std::optional<std::string> type;
      Data data;
    };
    struct Exec {
      static constexpr std::string_view Type_Visible = "object-visible";
      struct Data {
        std::optional<std::string> object_id;
        bool visible = false;
      };
      std::optional<std::string> type;
      Data data;
    };
    Condition condition;
    Exec exec;
  };

  struct CharacterData {
    struct AvatarParams {
      struct Collider {
        float width = 0.f;
        // A boss's body size.
        float height = 0.f;
      };
      // The raid battle picks the character whose id occurs in a player's skin address.
      std::optional<std::string> avatar_id;
      float scale = 0.f;
      Collider collider;
    };
    struct Status {
      int32_t hp = 0;
      float weak_point_damage_multiplier = 0.f;
    };
    // Built in code only: not part of the serialised form.
    struct AttackData {
      int32_t Power = 0;
      std::optional<std::string> Name;
      hv::AttackType AttackType = static_cast<hv::AttackType>(0);
      hv::WeaponAttribute WeaponAttribute = hv::WeaponAttribute::None;
    };

    std::optional<std::string> name;
    AvatarParams avatar_params;
    Status status;
    std::optional<std::vector<AttackData>> attacks;
    std::optional<std::vector<AttackData>> emotes;
  };

  std::optional<std::string> imageUrl;
  std::optional<std::string> itemId;
  // Seconds before a collected field item comes back ("collect_item" rule).
  int32_t dropIntervalSec = 0;
  std::optional<std::string> prizeId;
  std::optional<std::string> game_id;
  std::optional<std::string> slug;
  std::optional<std::vector<NFTCustomData>> customs;
  std::string area;
  std::optional<std::vector<GateData>> gates;
  std::optional<std::vector<OwnerData>> owners;
  std::optional<std::vector<QuizData>> quizzes;
  std::optional<std::vector<CharacterData>> players;
  std::optional<std::vector<CharacterData>> enemies;
  std::optional<std::string> ranking_id;
  bool is_stage_random = false;
  // One kunai-game cycle in seconds; 0 means 30.
  int32_t interval_sec = 0;
  int32_t stage_pool_count = 0;
  int32_t stage_wave_count = 0;
  int32_t bullet_shoot_distance = 0;
};
HV_RECORD(CustomRuleData::GateData, name, areaName, address, spawn)
HV_RECORD(CustomRuleData::OwnerData, place_id, wallet, token_id, address, address_name, uname, profile_image)
HV_RECORD(CustomRuleData::QuizData, object_id, quiz_img, correct, quiz_id)
HV_RECORD(CustomRuleData::NFTCustomData::Condition::Data, trait_type, value)
HV_RECORD(CustomRuleData::NFTCustomData::Condition, placement, type, data)
HV_RECORD(CustomRuleData::NFTCustomData::Exec::Data, object_id, visible)
HV_RECORD(CustomRuleData::NFTCustomData::Exec, type, data)
HV_RECORD(CustomRuleData::NFTCustomData, condition, exec)
HV_RECORD(CustomRuleData::CharacterData::AvatarParams::Collider, width, height)
HV_RECORD(CustomRuleData::CharacterData::AvatarParams, avatar_id, scale, collider)
HV_RECORD(CustomRuleData::CharacterData::Status, hp, weak_point_damage_multiplier)
HV_RECORD(CustomRuleData::CharacterData, name, avatar_params, status)
HV_RECORD(CustomRuleData, imageUrl, itemId, dropIntervalSec, prizeId, game_id, slug, customs, area, gates, owners,
          quizzes, players, enemies, ranking_id, is_stage_random, interval_sec, stage_pool_count, stage_wave_count,
          bullet_shoot_distance)

// The game ids as the custom-game host names them (the games it loads by id).
class GameID {
 public:
  GameID() = delete;
  static constexpr std::string_view Kunai = CustomRuleData::GameID_Kunai;
  static constexpr std::string_view NovimCraft = CustomRuleData::GameID_NovimCraft;
  static constexpr std::string_view RaidBattle = CustomRuleData::GameID_RaidBattle;
  static constexpr std::string_view QuarryKnights = CustomRuleData::GameID_QuarryKnights;
};

// One typed rule of a world: "collect_item" and "prize" rules feed the item handler.
struct CustomRules {
  static constexpr std::string_view Type_Gates = "gates";
  static constexpr std::string_view Type_Quiz = "quiz";
  static constexpr std::string_view Type_Owners = "owners";
  static constexpr std::string_view Type_Guides = "guides";
  static constexpr std::string_view Type_Ranking = "ranking";
  static constexpr std::string_view Type_Game = "game";

  std::optional<std::string> type;
  CustomRuleData data;
};
HV_RECORD(CustomRules, type, data)

struct CustomRuleDataParams {
  std::optional<std::string> entry_course;
  std::optional<std::vector<std::string>> courses;
};
HV_RECORD(CustomRuleDataParams, entry_course, courses)

}  // namespace hv
