# The asset address header is generated from its list and committed: it must be what the
# generator writes now.
if(HV_BUILD_TESTS AND NOT TEST AssetAddresses.Generated)
  add_test(NAME AssetAddresses.Generated COMMAND ${CMAKE_SOURCE_DIR}/scripts/generate-asset-addresses --check)
endif()
