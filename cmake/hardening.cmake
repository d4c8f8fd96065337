# Hardening as Debian builds its packages (dpkg-buildflags): checked buffer
# calls, a stack protector, position-independent programs and relocations
# all bound at start-up, then made read-only. Included before any target is
# made. For ELF programs only: MinGW's checked calls and stack protector need
# its libssp besides, and -z relro and -z now are ELF's.
# HARDENED_AS_DEBIAN, a generator expression, is 1 where the programs get all
# of it, so that what lintian says of the package is worth hearing.
set(HARDENED_AS_DEBIAN 0)
if(NOT CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
  return()
endif()

add_compile_options(-fstack-protector-strong)

# The checks need the optimiser. The sanitizers check the same calls more
# closely, and would lose them behind the checked variants.
if(NOT SANITIZE AND NOT FUZZ)
  set(HARDENED_AS_DEBIAN "$<NOT:$<CONFIG:Debug>>")
  add_compile_options(
    "$<${HARDENED_AS_DEBIAN}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()

include(CheckPIESupported)
check_pie_supported(OUTPUT_VARIABLE pie_output LANGUAGES CXX)
if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
  message(WARNING "The linker cannot make position-independent programs:\n"
                  "${pie_output}")
endif()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_link_options(LINKER:-z,relro LINKER:-z,now)
