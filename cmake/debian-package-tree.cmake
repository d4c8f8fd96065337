# Run by cpack on its staging tree, to make it what Debian wants: directories
# of mode 755 whatever the umask, man pages and the changelog compressed with
# gzip -9n, which leaves out name and time stamp, and the programs without
# the compilers' .comment notes, which the strip of CPACK_STRIP_FILES keeps.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")

set(files "")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${entry}")
    file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
         GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  else()
    list(APPEND files "${entry}")
  endif()
endforeach()

set(compressed ${files})
list(FILTER compressed INCLUDE REGEX
     "/man/man[1-9]/[^/]+\\.[1-9]$|/doc/[^/]+/changelog$")
foreach(file IN LISTS compressed)
  execute_process(COMMAND gzip -9n "${file}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

if(NOT CPACK_MAPPER_OBJCOPY)
  message(FATAL_ERROR "objcopy is missing (Debian package binutils)")
endif()
set(programs ${files})
list(FILTER programs INCLUDE REGEX "/bin/[^/]+$")
foreach(program IN LISTS programs)
  execute_process(
    COMMAND "${CPACK_MAPPER_OBJCOPY}" --remove-section=.comment "${program}"
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
