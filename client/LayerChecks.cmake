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
  "LocalizeCannotIncludeCore|hv_localize|Core/Services/Network/NetworkService.h|hidden"
  "LocalizeIncludesViewBelowIt|hv_localize|View/UI/DecisionDialog.h|seen"
  "CoreCannotIncludeApp|hv_core|App/ClientShell.h|hidden"
  "CoreRecordsCannotIncludeCoreServices|hv_core_records|Core/Services/Network/NetworkService.h|hidden"
  "CoreServicesIncludeCoreRecords|hv_core_services|Core/Records/Address/Address.h|seen"
  "CoreServicesCannotIncludeRoomChannel|hv_core_services|Core/Room/Socket/WSClient.h|hidden"
  "CoreServicesIncludeCommonViews|hv_core_services|Core/Services/Widgets/LoadingScreen.h|seen"
  "CoreServicesCannotIncludeHudViews|hv_core_services|Core/UI/Hud/CursorLocker.h|hidden"
  "RoomChannelIncludesCoreServices|hv_core_room|Core/Services/Network/NetworkService.h|seen"
  "RoomChannelCannotIncludeWorld|hv_core_room|Core/World/Gimmick/GimmickImporter.h|hidden"
  "WorldIncludesRoomChannel|hv_core_world|Core/Room/Socket/WSClient.h|seen"
  "WorldCannotIncludePlayers|hv_core_world|Core/Players/Player/CharacterBrain.h|hidden"
  "PlayersIncludeWorld|hv_core_players|Core/World/Gimmick/GimmickImporter.h|seen"
  "PlayersCannotIncludeInWorldUI|hv_core_players|Core/UI/VoiceChat/VoiceChatService.h|hidden"
  "InWorldUIIncludesPlayers|hv_core_ui|Core/Players/Player/CharacterBrain.h|seen"
  "InWorldUICannotIncludeQuarryKnights|hv_core_ui|Core/QuarryKnights/Widgets/PriceText.h|hidden"
  "QuarryKnightsIncludesInWorldUI|hv_core_quarryknights|Core/UI/Dialogs/BlockedDialog.h|seen"
  "QuarryKnightsCannotIncludeGames|hv_core_quarryknights|Core/Games/Host/CustomGameBase.h|hidden"
  "GamesIncludeQuarryKnights|hv_core_games|Core/QuarryKnights/Widgets/PriceText.h|seen"
  "AppIncludesEveryLayerBelowIt|hv_app|Core/Services/Network/NetworkService.h|seen")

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
