#pragma once
// NFTMasterData: the framed-art list of a world: each entry names the framed-art
// object it fills and the image or video to show, with token details that the
// client carries without interpreting.

#include "engine/Data/RecordJson.h"

#include <string>
#include <vector>

namespace hv {

struct NFTMasterData {
  struct NFTData {
    struct Detail {
      struct Contract {
        std::string address;
        std::string token_id;
        std::string chain_identifier;
        std::string schema_name;
      };
      struct Item {
        struct Trait {
          std::string trait_type;
          std::string value;
        };
        std::string name;
        std::string image_url;
        std::string link;
        // "animation_url" may hold any JSON value; nothing reads it, so it is not kept.
        std::vector<Trait> traits;
      };
      struct Collection {
        std::string name;
        std::string image_url;
        std::string slug;
      };
      // An object without fields in the file; nothing to read.
      struct Ownership {};

      Contract contract;
      Item item;
      Collection collection;
      Ownership ownership;
    };

    std::string name;
    // Relative to the world folder, or absolute.
    std::string uri;
    Detail detail;
    // Set in code: a plain image that is no token.
    bool IsNotNft = false;

    NFTData() = default;
    NFTData(std::string name_, std::string uri_, Detail detail_, bool isNotNft)
        : name(std::move(name_)), uri(std::move(uri_)), detail(std::move(detail_)), IsNotNft(isNotNft) {}
  };

  std::vector<NFTData> nfts;
};
HV_RECORD(NFTMasterData::NFTData::Detail::Contract, address, token_id, chain_identifier, schema_name)
HV_RECORD(NFTMasterData::NFTData::Detail::Item::Trait, trait_type, value)
HV_RECORD(NFTMasterData::NFTData::Detail::Item, name, image_url, link, traits)
HV_RECORD(NFTMasterData::NFTData::Detail::Collection, name, image_url, slug)
HV_RECORD(NFTMasterData::NFTData::Detail, contract, item, collection)
HV_RECORD(NFTMasterData::NFTData, name, uri, detail)
HV_RECORD(NFTMasterData, nfts)

// Two records of the same family that no client code reads yet. Their own namespace
// keeps this AudioData apart from the audio master's.
namespace area {

struct AudioData {
  std::string name;
  std::string uri;
  bool enable = false;
  float volume = 1.f;
};
HV_RECORD(AudioData, name, uri, enable, volume)

struct EventInfoData {
  std::string participant_type;
};
HV_RECORD(EventInfoData, participant_type)

}  // namespace area

}  // namespace hv
