# Removes an installed Tessary: the files an install puts in its directories (under $DESTDIR
# when set), then the game's data directory when nothing else is left in it.
# Run as: cmake -DCMAKE_INSTALL_PREFIX=PREFIX [-DTESSARY_GAMES_DIR=...] -P cmake/uninstall.cmake,
# with the directories chosen when the game was configured.
if(NOT DEFINED CMAKE_INSTALL_PREFIX OR CMAKE_INSTALL_PREFIX STREQUAL "")
  message(FATAL_ERROR "Give the prefix to uninstall from: -DCMAKE_INSTALL_PREFIX=PREFIX")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/layout.cmake)

foreach(file ${TESSARY_INSTALLED_FILES})
  tessary_installed_path(installed "${file}")
  set(path "$ENV{DESTDIR}${installed}")
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    message(STATUS "Removing: ${path}")
    file(REMOVE "${path}")
  endif()
endforeach()

# The data directory is the game's own, but a file someone put there is theirs to remove.
tessary_installed_path(installed "${TESSARY_DATA_DIR}")
set(data "$ENV{DESTDIR}${installed}")
if(IS_DIRECTORY "${data}")
  file(GLOB left "${data}/*" "${data}/.*")
  if(left)
    message(STATUS "Keeping: ${data} (not empty)")
  else()
    message(STATUS "Removing: ${data}")
    file(REMOVE_RECURSE "${data}")
  endif()
endif()
