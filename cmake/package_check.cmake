# Run by cpack before it builds the package: a package is made only from a tree whose every
# change is committed (its version then names what it holds) and whose staged installation
# holds the four programs. TARVELLO_PACKAGE_DIRTY=1 lets a developer try a package of work in
# progress.
find_program(tarvello_git git)
if(NOT tarvello_git OR NOT EXISTS "${CPACK_TARVELLO_SOURCE_DIR}/.git")
  message(FATAL_ERROR "The package is built from a git checkout of Tarvello: ${CPACK_TARVELLO_SOURCE_DIR} is none.")
endif()
execute_process(COMMAND ${tarvello_git} -C "${CPACK_TARVELLO_SOURCE_DIR}" status --porcelain --untracked-files=normal
                OUTPUT_VARIABLE tarvello_changes RESULT_VARIABLE tarvello_status)
if(NOT tarvello_status EQUAL 0)
  message(FATAL_ERROR "git cannot read the state of ${CPACK_TARVELLO_SOURCE_DIR}.")
endif()
if(NOT tarvello_changes STREQUAL "" AND NOT "$ENV{TARVELLO_PACKAGE_DIRTY}" STREQUAL "1")
  message(FATAL_ERROR "The tree has changes that are not committed; commit them first (or set TARVELLO_PACKAGE_DIRTY=1 for a trial package):\n${tarvello_changes}")
endif()
foreach(program Tarvello morvady pelvorn strennix)
  file(GLOB_RECURSE found "${CPACK_TEMPORARY_DIRECTORY}/*/${program}")
  if(NOT found)
    message(FATAL_ERROR "The staged installation lacks ${program}: configure and build the tree before packaging.")
  endif()
endforeach()
# Without the public key of its update tables an installation refuses every update.
if(NOT CPACK_TARVELLO_UPDATE_PUBLIC_KEY)
  message(FATAL_ERROR "The package would hold no morvady.pub and refuse every update: configure the tree with -DTARVELLO_UPDATE_PUBLIC_KEY=<the morvady.pub of your update tables> (morvady-sign keygen makes one).")
endif()
if(CPACK_TARVELLO_SANITIZE)
  message(WARNING "This package holds programs built with the sanitizers (a test build); a release package is built with -DTARVELLO_SANITIZE=OFF.")
endif()
# The menu entry and the polkit action name the programs below /usr.
if(NOT CPACK_PACKAGING_INSTALL_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR "The package installs below /usr, this tree below ${CPACK_PACKAGING_INSTALL_PREFIX}: configure it with -DCMAKE_INSTALL_PREFIX=/usr.")
endif()
