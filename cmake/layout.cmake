# Where an installed Tessary keeps its files: below the install prefix unless a directory is
# given as an absolute path. The defaults are the layout of Debian's games; a packager may
# choose others when configuring (Fedora and Arch, say, put games in bin). The install rules
# and the uninstall script both read these.
set(TESSARY_GAMES_DIR games CACHE STRING "Where the game is installed")
set(TESSARY_DATA_DIR share/games/tessary CACHE STRING "Where the dictionary and its licence are installed")
set(TESSARY_MAN_DIR share/man/man6 CACHE STRING "Where the manual page is installed")

# Every file an install puts in those directories.
set(TESSARY_INSTALLED_FILES
  ${TESSARY_GAMES_DIR}/tessary
  ${TESSARY_DATA_DIR}/words
  ${TESSARY_DATA_DIR}/words.LICENSE
  ${TESSARY_MAN_DIR}/tessary.6)

# Sets out to where a path of the layout lies once installed (without DESTDIR).
function(tessary_installed_path out path)
  if(IS_ABSOLUTE "${path}")
    set(${out} "${path}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${path}" PARENT_SCOPE)
  endif()
endfunction()
