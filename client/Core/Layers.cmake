# Core's layers, from the bottom, in the order the world runtime is built. Each is a
# top folder of Core and a static library (hv_core_<folder in lower case>) that links
# the layers before it in this list and nothing after, and sees only its own folder and
# those below through an include root of its own, so an upward include does not
# compile. Inside a layer, one folder per feature; a layer's bindings sit at its root.
# A file of Core outside these folders stops the configure.
set(HV_CORE_LAYERS Records Services Room World Players UI QuarryKnights Shops Games)

# The layers' test binaries, for the settings they share (HV_CORE_TEST_TARGETS, also a
# global property for the other folders).
set(HV_CORE_TEST_TARGETS)

set(core_dir ${CMAKE_CURRENT_LIST_DIR})
set(core_below ${below})
set(core_claimed)
set(core_layers)
foreach(folder IN LISTS HV_CORE_LAYERS)
  string(TOLOWER ${folder} name)
  set(target hv_core_${name})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/Core)
  file(CREATE_LINK ${core_dir}/${folder} ${root}/Core/${folder} SYMBOLIC)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${core_dir}/${folder}/*)
  file(GLOB_RECURSE mods CONFIGURE_DEPENDS ${core_dir}/${folder}/module.cmake)
  list(APPEND core_claimed ${files})
  set(LAYER_SOURCES)
  set(LAYER_TESTS)
  hv_split_sources(LAYER ${files})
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

# Every file of Core in a layer's folder.
file(GLOB_RECURSE core_all LIST_DIRECTORIES false CONFIGURE_DEPENDS ${core_dir}/*)
list(REMOVE_ITEM core_all ${core_dir}/Layers.cmake ${core_claimed})
foreach(f IN LISTS core_all)
  file(RELATIVE_PATH rel ${core_dir} ${f})
  message(FATAL_ERROR "client/Core/${rel} is in no layer: Core's top folders are its layers (HV_CORE_LAYERS in client/Core/Layers.cmake)")
endforeach()

set_property(GLOBAL PROPERTY HV_CORE_TEST_TARGETS ${HV_CORE_TEST_TARGETS})

# hv_core: all of Core, for the app and the tools that take the whole.
add_library(hv_core INTERFACE)
target_link_libraries(hv_core INTERFACE ${core_below})
