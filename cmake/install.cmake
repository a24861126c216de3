# What `cmake --install` puts under the prefix, in two components:
#   devel: the framework's headers (include/kestrel/<layer>/), its libraries, the CMake
#          package (find_package(Kestrel) gives Kestrel::kestrel and Kestrel::<layer>)
#          and a pkg-config file (kestrel.pc);
#   demo:  the ksdemo program with its help file, desktop entry, icon and manual page.
# Everything installed is relocatable: no file names the build machine's folders.
include(CMakePackageConfigHelpers)

# cpack packages what the build made; it does not build everything (tests and benchmarks
# included) again first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(KESTREL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Kestrel)

# The installed libraries and program (with the demonstration's own layers) are compiled
# with the source and build folders mapped to ".", so that even unstripped their
# debugging information and file names carry no folder of the build machine. (PRIVATE:
# programs built against the package do not get the option.)
set(KESTREL_FILE_PREFIX_MAPS -ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)
target_compile_options(ksdemo PRIVATE ${KESTREL_FILE_PREFIX_MAPS})
foreach(layer IN LISTS KESTREL_LAYERS)
  target_compile_options(ks_${layer} PRIVATE ${KESTREL_FILE_PREFIX_MAPS})
endforeach()

foreach(layer IN LISTS KESTREL_FRAMEWORK_LAYERS)
  target_compile_features(ks_${layer} PUBLIC cxx_std_20)
  install(DIRECTORY src/${layer}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kestrel/${layer}
          COMPONENT devel FILES_MATCHING PATTERN "*.h")
  install(TARGETS ks_${layer} EXPORT KestrelTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT devel)
endforeach()
install(TARGETS ks_kestrel EXPORT KestrelTargets COMPONENT devel)
# Stripping (cmake --install --strip, and the Debian packages) also takes the debugging
# information, with the build machine's folder names, out of the static libraries,
# which CMake itself leaves as they are.
set(strip_archives [[
  if(CMAKE_INSTALL_DO_STRIP)
    file(GLOB archives "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/@LIBDIR@/libkestrel_*.a")
    foreach(archive IN LISTS archives)
      execute_process(COMMAND "@STRIP@" --strip-debug "${archive}")
    endforeach()
  endif()
]])
string(REPLACE "@LIBDIR@" "${CMAKE_INSTALL_LIBDIR}" strip_archives "${strip_archives}")
string(REPLACE "@STRIP@" "${CMAKE_STRIP}" strip_archives "${strip_archives}")
install(CODE "${strip_archives}" COMPONENT devel)
install(EXPORT KestrelTargets NAMESPACE Kestrel:: DESTINATION ${KESTREL_CMAKE_DIR} COMPONENT devel)

configure_package_config_file(cmake/KestrelConfig.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/KestrelConfig.cmake
                              INSTALL_DESTINATION ${KESTREL_CMAKE_DIR})
# Before 1.0 a new minor version may change the interface.
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/KestrelConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/KestrelConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/KestrelConfigVersion.cmake
        DESTINATION ${KESTREL_CMAKE_DIR} COMPONENT devel)

# pkg-config: the libraries upper layer first, as a static link needs them. The prefix
# is found from the file's own place.
set(KESTREL_PC_LIBS "")
foreach(layer IN LISTS KESTREL_FRAMEWORK_LAYERS)
  set(KESTREL_PC_LIBS "-lkestrel_${layer} ${KESTREL_PC_LIBS}")
endforeach()
string(STRIP "${KESTREL_PC_LIBS}" KESTREL_PC_LIBS)
file(RELATIVE_PATH KESTREL_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" KESTREL_PC_TO_PREFIX "${KESTREL_PC_TO_PREFIX}")
configure_file(cmake/kestrel.pc.in ${CMAKE_CURRENT_BINARY_DIR}/kestrel.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/kestrel.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT devel)

# ksdemo looks for DEMOHELP.HLP beside its own file, so both live in lib/ksdemo/ and
# bin/ksdemo is a relative symbolic link to the program there.
install(TARGETS ksdemo RUNTIME DESTINATION lib/ksdemo COMPONENT demo)
install(FILES ${CMAKE_BINARY_DIR}/DEMOHELP.HLP DESTINATION lib/ksdemo COMPONENT demo)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/install-links)
file(CREATE_LINK ../lib/ksdemo/ksdemo ${CMAKE_CURRENT_BINARY_DIR}/install-links/ksdemo SYMBOLIC)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/install-links/ksdemo DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT demo)
install(FILES data/ksdemo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT demo)
install(FILES data/ksdemo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT demo)
install(FILES data/ksdemo.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT demo)

# Debian packages (cpack -G DEB): ksdemo, the demonstration, and libkestrel-dev, the
# library for developers.
set(CPACK_PACKAGE_NAME kestrel)
set(CPACK_PACKAGE_VENDOR "Kestrel project")
set(CPACK_PACKAGE_CONTACT "Kestrel developers <kestrel@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The packaged program and libraries carry no debugging information (and so no folder
# names of the build machine).
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL demo devel)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_DEMO_PACKAGE_NAME ksdemo)
set(CPACK_DEBIAN_DEMO_PACKAGE_SECTION games)
# The libraries ksdemo is linked with (readelf -d: NEEDED), by their packages.
set(CPACK_DEBIAN_DEMO_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.0.12), libpng16-16 | libpng16-16t64, libstdc++6, libgcc-s1, libc6")
set(CPACK_COMPONENT_DEMO_DESCRIPTION "Kestrel demonstration: a character-cell desktop with editor, calculator, calendar, puzzle and help\nksdemo shows the Kestrel windowing framework at work: overlapping windows, menus,\ndialogs, a text editor with file dialogs, accessories and context help, drawn\nin a 16-colour graphics screen with its own bitmap fonts.")
set(CPACK_DEBIAN_DEVEL_PACKAGE_NAME libkestrel-dev)
set(CPACK_DEBIAN_DEVEL_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVEL_PACKAGE_DEPENDS "libsdl2-dev, libpng-dev, zlib1g-dev, pkg-config")
set(CPACK_COMPONENT_DEVEL_DESCRIPTION "Kestrel: a character-cell windowing framework for C++ (development files)\nHeaders, static libraries, a CMake package (find_package(Kestrel)) and a\npkg-config file for programs built on Kestrel.")
include(CPack)
