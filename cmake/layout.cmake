# Where an installed Tessary keeps its files, below the install prefix: the layout of
# Debian's games. The install rules and the uninstall script both read it.
set(TESSARY_GAMES_DIR games)
set(TESSARY_DATA_DIR share/games/tessary)
set(TESSARY_MAN_DIR share/man/man6)

# Every file an install puts below the prefix.
set(TESSARY_INSTALLED_FILES
  ${TESSARY_GAMES_DIR}/tessary
  ${TESSARY_DATA_DIR}/words
  ${TESSARY_DATA_DIR}/words.LICENSE
  ${TESSARY_MAN_DIR}/tessary.6)
