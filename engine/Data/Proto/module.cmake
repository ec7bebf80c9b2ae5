# Protobuf JSON mapping and message equality. The test schemas in testdata/ are
# generated into the build tree and linked only into the engine's test binary.
find_package(Protobuf REQUIRED)
find_package(nlohmann_json REQUIRED)
target_link_libraries(${HV_TARGET} PUBLIC protobuf::libprotobuf nlohmann_json::nlohmann_json)

if(HV_BUILD_TESTS)
  set(HV_PROTOJSON_TESTDATA ${CMAKE_CURRENT_LIST_DIR}/testdata)
  set(HV_PROTOJSON_TESTDATA_OUT ${CMAKE_BINARY_DIR}/proto_testdata/engine)
  file(MAKE_DIRECTORY ${HV_PROTOJSON_TESTDATA_OUT})
  file(GLOB HV_PROTOJSON_TESTDATA_PROTOS CONFIGURE_DEPENDS ${HV_PROTOJSON_TESTDATA}/*.proto)
  set(HV_PROTOJSON_TESTDATA_SRCS)
  foreach(proto IN LISTS HV_PROTOJSON_TESTDATA_PROTOS)
    get_filename_component(stem ${proto} NAME_WE)
    set(cc ${HV_PROTOJSON_TESTDATA_OUT}/${stem}.pb.cc)
    set(h ${HV_PROTOJSON_TESTDATA_OUT}/${stem}.pb.h)
    list(APPEND HV_PROTOJSON_TESTDATA_SRCS ${cc} ${h})
    add_custom_command(
      OUTPUT ${cc} ${h}
      COMMAND protobuf::protoc --cpp_out=${HV_PROTOJSON_TESTDATA_OUT} -I ${HV_PROTOJSON_TESTDATA} ${proto}
      DEPENDS ${HV_PROTOJSON_TESTDATA_PROTOS} protobuf::protoc
      COMMENT "protoc ${stem}.proto (engine test schema)"
      VERBATIM)
  endforeach()

  add_library(engine_proto_testdata STATIC ${HV_PROTOJSON_TESTDATA_SRCS})
# Generated sources share file-level names (the descriptor tables): one unit each.
set_target_properties(engine_proto_testdata PROPERTIES UNITY_BUILD OFF)
  target_include_directories(engine_proto_testdata PUBLIC ${HV_PROTOJSON_TESTDATA_OUT})
  target_link_libraries(engine_proto_testdata PUBLIC protobuf::libprotobuf)
  # Generated code is not held to our warning rules, but shares the sanitizer ABI.
  if(HV_SANITIZE)
    target_compile_options(engine_proto_testdata PRIVATE ${HV_SANITIZE_FLAGS})
    target_link_options(engine_proto_testdata INTERFACE -fsanitize=address,undefined)
  endif()

  # engine_tests is made after the module files are read.
  function(hv_protojson_link_testdata)
    if(TARGET engine_tests)
      target_link_libraries(engine_tests PRIVATE engine_proto_testdata)
    endif()
  endfunction()
  cmake_language(DEFER CALL hv_protojson_link_testdata)
endif()
