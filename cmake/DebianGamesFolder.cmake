# Run by CPack on the staged files before it packs them: the program moves from usr/bin to
# usr/games, where Debian keeps games. Its assets are found relative to its folder, and
# usr/games is as far from usr/share as usr/bin is, so it finds them there as well.
file(GLOB_RECURSE staged_programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/zombie-defence")
if(NOT staged_programs)
  file(GLOB_RECURSE staged_programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/bin/zombie-defence")
endif()
foreach(program IN LISTS staged_programs)
  get_filename_component(bin "${program}" DIRECTORY)
  get_filename_component(prefix "${bin}" DIRECTORY)
  file(MAKE_DIRECTORY "${prefix}/games")
  file(RENAME "${program}" "${prefix}/games/zombie-defence")
  file(GLOB left "${bin}/*")
  if(NOT left)
    file(REMOVE_RECURSE "${bin}")
  endif()
  message(STATUS "Debian package: the program is in ${prefix}/games")
endforeach()
