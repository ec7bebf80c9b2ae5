# Server message schemas: protoc generates C++ into the build tree at build time;
# nothing generated is committed.
find_package(Protobuf REQUIRED)

set(HV_PROTO_DIR ${CMAKE_CURRENT_LIST_DIR})
set(HV_PROTO_OUT ${CMAKE_BINARY_DIR}/proto)
file(MAKE_DIRECTORY ${HV_PROTO_OUT})
file(GLOB HV_PROTO_FILES CONFIGURE_DEPENDS ${HV_PROTO_DIR}/*.proto)
list(SORT HV_PROTO_FILES)

set(HV_PROTO_SRCS)
set(HV_PROTO_HDRS)
foreach(proto IN LISTS HV_PROTO_FILES)
  get_filename_component(stem ${proto} NAME_WE)
  set(cc ${HV_PROTO_OUT}/${stem}.pb.cc)
  set(h ${HV_PROTO_OUT}/${stem}.pb.h)
  list(APPEND HV_PROTO_SRCS ${cc})
  list(APPEND HV_PROTO_HDRS ${h})
  # Imports are resolved inside the folder, so every schema depends on all of them.
  add_custom_command(
    OUTPUT ${cc} ${h}
    COMMAND protobuf::protoc --cpp_out=${HV_PROTO_OUT} -I ${HV_PROTO_DIR} ${proto}
    DEPENDS ${HV_PROTO_FILES} protobuf::protoc
    COMMENT "protoc ${stem}.proto"
    VERBATIM)
endforeach()

add_library(hvproto STATIC ${HV_PROTO_SRCS} ${HV_PROTO_HDRS})
# Generated sources share file-level names (the descriptor tables): one unit each.
set_target_properties(hvproto PROPERTIES UNITY_BUILD OFF)
target_include_directories(hvproto PUBLIC ${HV_PROTO_OUT})
target_link_libraries(hvproto PUBLIC protobuf::libprotobuf)
# Generated code is not held to our warning rules, but it must share the sanitizer ABI.
if(HV_SANITIZE)
  target_compile_options(hvproto PRIVATE ${HV_SANITIZE_FLAGS})
  target_link_options(hvproto INTERFACE -fsanitize=address,undefined)
endif()

# Whole archive: messages are looked up by name in the generated pool, so every
# schema must register even when no code names its classes.
target_link_libraries(${HV_TARGET} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,hvproto>")
