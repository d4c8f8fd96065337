# The Debian package: cpack -G DEB in the build directory.
set(CPACK_PACKAGE_CONTACT "Mapper maintainers <maintainers@mapper.invalid>"
    CACHE STRING "Maintainer of the Debian package")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "edit the maps of Corvanthule 2 mission files as text")
# Wrapped by hand: the control file keeps these line breaks.
set(CPACK_PACKAGE_DESCRIPTION
    "mapexport writes the terrain, object and vehicle layers of a mission
file's map as three ASCII maps, one character per hexagon, and keeps a
translation table of which character stands for which value. mapimport
writes the edited maps back into the mission file. mapview draws the map
as hexagons in an SVG picture, with the hexagons an import would change.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)

# CPack needs both tools to find the libraries the programs link against.
find_program(DPKG_SHLIBDEPS_COMMAND dpkg-shlibdeps)
find_program(FILE_COMMAND file)
if(DPKG_SHLIBDEPS_COMMAND AND FILE_COMMAND)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
elseif(PROGRAM_LINK_OPTIONS)
  # The C++ runtime is linked into the programs.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, zlib1g")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6, zlib1g")
endif()

# Debian's copyright file and changelog, in the same place in a plain install.
if(NOT WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/package/copyright
                ${PROJECT_SOURCE_DIR}/package/changelog
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_MAPPER_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian-package-tree.cmake)
include(CPack)
