# kestrel_layer(NAME [DEPENDS lower layers...]): builds src/NAME/*.cpp into ks_NAME.
# A layer without sources yet is an empty library, so the layers above can
# already name it. The library file is libkestrel_NAME.a; installed, the target is
# Kestrel::NAME and its headers are found as "NAME/header.h" under include/kestrel.
function(kestrel_layer name)
  cmake_parse_arguments(L "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    set(empty ${CMAKE_CURRENT_BINARY_DIR}/empty_layer.cpp)
    file(WRITE ${empty} "// no sources in this layer yet\n")
    set(sources ${empty})
  endif()
  add_library(ks_${name} STATIC ${sources})
  add_library(Kestrel::${name} ALIAS ks_${name})
  set_target_properties(ks_${name} PROPERTIES OUTPUT_NAME kestrel_${name} EXPORT_NAME ${name})
  target_include_directories(ks_${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/kestrel>)
  foreach(dep IN LISTS L_DEPENDS)
    target_link_libraries(ks_${name} PUBLIC ks_${dep})
  endforeach()
endfunction()
