# Shows that the build holds the layers: each case compiles a one-line translation unit
# with one layer's own flags. An include of a higher layer, or of a layer beside it, must
# fail for want of the header; an include of a layer below must compile, so that a
# failing probe shows the layering and not a broken probe. Cheap: one header each, and
# the failures stop at the include.
if(NOT HV_BUILD_TESTS)
  return()
endif()

# name | target | header | hidden or seen
set(HV_LAYER_CHECKS
  "EngineCannotIncludeTheClient|engine|Base/ServiceLocator.h|hidden"
  "AVCannotIncludeRemoteConfigBesideIt|hv_av|RemoteConfig/ConfigValue.h|hidden"
  "LocalizeCannotIncludeCore|hv_localize|Core/Service/Network/NetworkService.h|hidden"
  "LocalizeIncludesViewBelowIt|hv_localize|View/UI/DecisionDialog.h|seen"
  "CoreCannotIncludeApp|hv_core|App/ClientShell.h|hidden"
  "CoreDataCannotIncludeCoreServices|hv_core_data|Core/Service/Network/NetworkService.h|hidden"
  "CoreServicesIncludeCoreData|hv_core_services|Core/Data/Address.h|seen"
  "CoreServicesCannotIncludeRoomChannel|hv_core_services|Core/Socket/WSClient.h|hidden"
  "CoreServicesIncludeCommonViews|hv_core_services|Core/Views/LoadingScreen.h|seen"
  "CoreServicesCannotIncludeHudViews|hv_core_services|Core/Views/Hud/CursorLocker.h|hidden"
  "RoomChannelIncludesCoreServices|hv_core_room|Core/Service/Network/NetworkService.h|seen"
  "RoomChannelCannotIncludeWorld|hv_core_room|Core/Gimmick/GimmickImporter.h|hidden"
  "WorldIncludesRoomChannel|hv_core_world|Core/Socket/WSClient.h|seen"
  "WorldCannotIncludePlayers|hv_core_world|Core/Service/Player/CharacterBrain.h|hidden"
  "PlayersIncludeWorld|hv_core_players|Core/Gimmick/GimmickImporter.h|seen"
  "PlayersCannotIncludeInWorldUI|hv_core_players|Core/Service/VoiceChat/VoiceChatService.h|hidden"
  "InWorldUIIncludesPlayers|hv_core_ui|Core/Service/Player/CharacterBrain.h|seen"
  "InWorldUICannotIncludeFortress|hv_core_ui|Core/Views/QK/PriceText.h|hidden"
  "FortressIncludesInWorldUI|hv_core_fortress|Core/Views/Dialogs/BlockedDialog.h|seen"
  "FortressCannotIncludeGames|hv_core_fortress|Core/Game/CustomGameBase.h|hidden"
  "GamesIncludeFortress|hv_core_games|Core/Views/QK/PriceText.h|seen"
  "AppIncludesEveryLayerBelowIt|hv_app|Core/Service/Network/NetworkService.h|seen")

set(dir ${CMAKE_BINARY_DIR}/layer_checks)
foreach(check IN LISTS HV_LAYER_CHECKS)
  string(REPLACE "|" ";" check "${check}")
  list(GET check 0 name)
  list(GET check 1 layer)
  list(GET check 2 header)
  list(GET check 3 expect)
  set(src ${dir}/${name}.cpp)
  file(CONFIGURE OUTPUT ${src} CONTENT "#include \"${header}\"\n")
  add_library(layer_check_${name} OBJECT EXCLUDE_FROM_ALL ${src})
  target_link_libraries(layer_check_${name} PRIVATE ${layer})
  add_test(NAME LayerIncludes.${name}
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target layer_check_${name})
  # One build at a time in the build tree.
  set_tests_properties(LayerIncludes.${name} PROPERTIES RESOURCE_LOCK hv_build_tree TIMEOUT 300)
  if(expect STREQUAL "hidden")
    string(REPLACE "." "\\." pattern "${header}: No such file or directory")
    set_tests_properties(LayerIncludes.${name} PROPERTIES PASS_REGULAR_EXPRESSION "${pattern}")
  endif()
endforeach()
