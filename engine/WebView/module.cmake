# The browser engine of the web views (WebKitGTK), in a shared module of its own
# (BrowserEngineModule.h): BrowserWebView.cpp is its one source, and no program links
# the browser's libraries. The module takes the engine's functions from the program,
# which exports those (the engine namespace only) to it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HV_WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.1)
add_library(hv_browser_engine MODULE ${CMAKE_CURRENT_LIST_DIR}/BrowserWebView.cpp)
target_include_directories(hv_browser_engine PRIVATE $<TARGET_PROPERTY:engine,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(hv_browser_engine PRIVATE hv_options nlohmann_json::nlohmann_json PkgConfig::HV_WEBKIT
                                                PkgConfig::HV_EPOXY)
# Beside the programs, where BrowserEngine looks first.
set_target_properties(hv_browser_engine PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY} PREFIX lib)
target_link_libraries(${HV_TARGET} PRIVATE ${CMAKE_DL_LIBS})
set(HV_BROWSER_EXPORTS ${CMAKE_CURRENT_LIST_DIR}/browser-engine-exports.list)
target_link_options(${HV_TARGET} INTERFACE
  $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-Wl,--dynamic-list=${HV_BROWSER_EXPORTS}>)
set_property(TARGET ${HV_TARGET} APPEND PROPERTY INTERFACE_LINK_DEPENDS ${HV_BROWSER_EXPORTS})
add_dependencies(${HV_TARGET} hv_browser_engine)
