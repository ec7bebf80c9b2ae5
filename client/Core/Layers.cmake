# Core's layers, from the bottom, in the order the world runtime is built. Each is a
# static library (hv_core_<name>) that links the layers above it in this list
# and nothing higher, and sees only its own folders and those of the layers below
# through an include root of its own, so an upward include does not compile. Includes
# keep their spelling ("Core/Service/Player/…"): a layer is a set of Core's feature
# folders, not a folder of its own.
#
# An entry is a folder of Core (with everything below it) or a pattern of files
# directly in one ("Views/*": the files of Views but not its subfolders). Every file
# of Core belongs to exactly one layer; the configure stops on one that does not.
# A layer that has no folder yet is skipped.
set(HV_CORE_LAYERS
  # The records: data types, messages and schemas, room-channel frames; the engine
  # extension helpers they use.
  "data|Data Extensions"
  # The API client, the versioned cache and downloads, save data, accounts and the
  # function gates; the small services and the common widgets and dialogs
  # everything above uses.
  "services|Service/Network Service/Cache Service/Download Service/SaveData Service/User Service/Function Service/Shared Service/DeepLink Service/BadWord Service/Debug Service/Ads Service/Settings Service/QK Service/Reward Service/Twitter Service/Notification Service/WebView Views/WebView Service/ScreenProjector Repositories/User Repositories/InputSettings Repositories/Unit Repositories/FieldItem Models/* Models/Notification Views/* Presenters/Account Presenters/Telop Bindings/BaseService*"
  # The room channel: one WebSocket, the server clock, records by kind, presence and
  # text chat.
  "room|Socket Service/Online Service/ServerClock Service/Chat Models/Chat Bindings/RoomChannel*"
  # The world: area build and switching, model import, stage, gimmicks, media.
  "world|Area Art ModelImport Stage Gimmick Service/Area Service/Media Service/Material Service/MiniGame LifetimeScopes/Area Bindings/World*"
  # Players and avatars: the local character and its camera, remote players, avatars,
  # faces, emotes and motions.
  "players|Service/Player Service/Avatar Service/Motion Service/Emote Service/Camera Repositories/Avatar Views/Player LifetimeScopes/Player Bindings/Player*"
  # The in-world interface: HUD, chat and voice, customise, profile, dialogs; the area
  # scene's scope and the bindings of all of Core.
  "ui|Views/Chat Views/Notification Presenters/Notification Views/Customize Views/Debug Views/DevOverlay Views/Dialogs Views/Emote Views/Fade Views/Hud Views/InWorld Views/Input Views/PlayerID Views/PlayerStatus Views/Profile Views/VoiceChat Presenters/Area Presenters/Camera Presenters/Chat Presenters/Customize Presenters/Debug Presenters/DevOverlay Presenters/Dialogs Presenters/Emote Presenters/Fade Presenters/Hud Presenters/PlayerID Presenters/PlayerStatus Presenters/Profile Presenters/Twitter Presenters/VoiceChat Presenters/WebView Models/Camera Models/Customize Models/Hud Models/PlayerID Models/Profile Models/VoiceChat Service/VoiceChat LifetimeScopes/AreaBase LifetimeScopes/Customize LifetimeScopes/PlayerID LifetimeScopes/Profile LifetimeScopes/VoiceChat CoreServiceBindings* Presenters/ScreenShot Views/ScreenShot Service/ScreenShot Views/Voxel Presenters/Voxel"
  # The fortress game's shared widgets and dialogs (prices, purchase confirmation, the
  # shop entry point) and its prize display; above the in-world interface it opens in.
  "fortress|Views/QK Presenters/QK Bindings/Fortress*"
  # The shops: the avatar shop with its try-on, packages and item placement, the
  # fortress game's emote shop, worker shop and gacha, and the present box; above the
  # fortress game's prices, confirmation and prize display they use.
  "shops|Service/Shop Models/Shop Views/Shop Presenters/Shop Views/QuarryKnights Presenters/QuarryKnights Views/Present Presenters/Present Bindings/Shop*"
  # The custom-game host and the games it creates (lobby matching, battle royal, death
  # race, sheep game); above the in-world interface and the fortress game they run in.
  "games|Game")

# The layers' test binaries, for the settings they share (HV_CORE_TEST_TARGETS, also a
# global property for the other folders).
set(HV_CORE_TEST_TARGETS)

set(core_dir ${CMAKE_CURRENT_LIST_DIR})
set(core_below ${below})
set(core_claimed)
set(core_layers)
foreach(layer_line IN LISTS HV_CORE_LAYERS)
  string(REPLACE "|" ";" layer_line "${layer_line}")
  list(GET layer_line 0 name)
  list(GET layer_line 1 entries)
  separate_arguments(entries)
  set(target hv_core_${name})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  set(LAYER_SOURCES)
  set(LAYER_TESTS)
  set(mods)
  set(found FALSE)
  foreach(e IN LISTS entries)
    if(e MATCHES "\\*")
      # Files directly in a folder: each gets its own link.
      file(GLOB files LIST_DIRECTORIES false CONFIGURE_DEPENDS ${core_dir}/${e})
      get_filename_component(sub ${e} DIRECTORY)
      foreach(f IN LISTS files)
        get_filename_component(fname ${f} NAME)
        if(fname STREQUAL "module.cmake")
          list(APPEND mods ${f})
          continue()
        endif()
        file(MAKE_DIRECTORY ${root}/Core/${sub})
        file(CREATE_LINK ${f} ${root}/Core/${sub}/${fname} SYMBOLIC)
        list(APPEND core_claimed ${f})
        set(found TRUE)
      endforeach()
    else()
      if(NOT IS_DIRECTORY ${core_dir}/${e})
        continue()
      endif()
      get_filename_component(sub ${e} DIRECTORY)
      file(MAKE_DIRECTORY ${root}/Core/${sub})
      file(CREATE_LINK ${core_dir}/${e} ${root}/Core/${e} SYMBOLIC)
      file(GLOB_RECURSE files CONFIGURE_DEPENDS ${core_dir}/${e}/*)
      file(GLOB_RECURSE emods CONFIGURE_DEPENDS ${core_dir}/${e}/module.cmake)
      list(APPEND mods ${emods})
      list(APPEND core_claimed ${files})
      set(found TRUE)
    endif()
    hv_split_sources(LAYER ${files})
  endforeach()
  if(NOT found)
    continue()
  endif()
  add_library(${target} STATIC ${LAYER_SOURCES})
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${core_below} hv_options)
  list(SORT mods)
  set(HV_TARGET ${target})
  foreach(m IN LISTS mods)
    include(${m})
  endforeach()
  hv_add_test_binary(${target}_tests SOURCES ${LAYER_TESTS} LIBS ${target})
  if(TARGET ${target}_tests)
    list(APPEND HV_CORE_TEST_TARGETS ${target}_tests)
  endif()
  list(APPEND core_layers ${target})
  set(core_below ${target})
endforeach()

# Every file of Core in one layer, and in one only.
file(GLOB_RECURSE core_all LIST_DIRECTORIES false CONFIGURE_DEPENDS ${core_dir}/*)
list(REMOVE_ITEM core_all ${core_dir}/Layers.cmake)
set(core_seen)
foreach(f IN LISTS core_claimed)
  if(f IN_LIST core_seen)
    message(FATAL_ERROR "client/Core: ${f} is in two layers (HV_CORE_LAYERS in client/Core/Layers.cmake)")
  endif()
  list(APPEND core_seen ${f})
endforeach()
foreach(f IN LISTS core_all)
  if(NOT f IN_LIST core_seen)
    file(RELATIVE_PATH rel ${core_dir} ${f})
    message(FATAL_ERROR "client/Core/${rel} is in no layer: add its folder to HV_CORE_LAYERS in client/Core/Layers.cmake")
  endif()
endforeach()

set_property(GLOBAL PROPERTY HV_CORE_TEST_TARGETS ${HV_CORE_TEST_TARGETS})

# hv_core: all of Core, for the app and the tools that take the whole.
add_library(hv_core INTERFACE)
target_link_libraries(hv_core INTERFACE ${core_below})
