# kestrel_layer(NAME [DEPENDS lower layers...]): builds src/NAME/*.cpp into ks_NAME.
# A layer without sources yet is an empty library, so the layers above can
# already name it.
function(kestrel_layer name)
  cmake_parse_arguments(L "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    set(empty ${CMAKE_CURRENT_BINARY_DIR}/empty_layer.cpp)
    file(WRITE ${empty} "// no sources in this layer yet\n")
    set(sources ${empty})
  endif()
  add_library(ks_${name} STATIC ${sources})
  target_include_directories(ks_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  foreach(dep IN LISTS L_DEPENDS)
    target_link_libraries(ks_${name} PUBLIC ks_${dep})
  endforeach()
endfunction()
