# The installed form of the program: the four programs and the shipped data in one installation
# folder owned by root (the folder of the program's DATA, as in the build tree), a launcher link
# in bin, the menu entry, the icons, the ".wbl" type, the updater's polkit action and the manual
# pages; and the Debian package of all that (`cmake --build <dir> --target package`).

# A Debian package lives below /usr; a plain `cmake --install` may choose another prefix.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX /usr CACHE PATH "Install path prefix" FORCE)
endif()
set(TARVELLO_INSTALL_DIR "lib/tarvello" CACHE STRING "The installation folder, below the prefix")
set(TARVELLO_INSTALL_ROOT "${CMAKE_INSTALL_PREFIX}/${TARVELLO_INSTALL_DIR}")
set(TARVELLO_LAUNCH_PATH "${CMAKE_INSTALL_PREFIX}/bin/tarvello")
# The public half of the key the update tables of this build are signed with (morvady-sign
# keygen). The project ships none: whoever makes the package names the key of its update
# server or kits here, and the installation then trusts only tables signed with it.
set(TARVELLO_UPDATE_PUBLIC_KEY "" CACHE FILEPATH "The morvady.pub the installation and the build's bin folder get")
if(TARVELLO_UPDATE_PUBLIC_KEY)
  file(SIZE "${TARVELLO_UPDATE_PUBLIC_KEY}" tarvello_key_size)
  if(NOT tarvello_key_size EQUAL 32)
    message(FATAL_ERROR "${TARVELLO_UPDATE_PUBLIC_KEY} is no public key made by morvady-sign keygen (32 bytes).")
  endif()
  configure_file("${TARVELLO_UPDATE_PUBLIC_KEY}" "${CMAKE_BINARY_DIR}/bin/morvady.pub" COPYONLY)
endif()

# Nobody but the owner (root, in the package) may write anything installed.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(tarvello_file_modes OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(tarvello_program_modes ${tarvello_file_modes} OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)

install(TARGETS Tarvello morvady pelvorn strennix RUNTIME DESTINATION ${TARVELLO_INSTALL_DIR}
        PERMISSIONS ${tarvello_program_modes})
if(TARVELLO_UPDATE_PUBLIC_KEY)
  install(FILES "${TARVELLO_UPDATE_PUBLIC_KEY}" DESTINATION ${TARVELLO_INSTALL_DIR} RENAME morvady.pub
          PERMISSIONS ${tarvello_file_modes})
endif()
# The data as the build tree has it beside the programs; the polkit template goes elsewhere.
# The catalogue goes compiled (below): its text sources, which only the compile reads, stay
# out, so the installed program neither compiles at start nor writes into its root-owned folder.
set(tarvello_catalogue_sources
    "/DATA/(Keldb[^/]*|Pipedb|Localdb|Docdb|PriceDB|RedefineTab|FilterTab|LanTab|UNIVALV_[^/]*)\\.txt$")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${TARVELLO_INSTALL_DIR}
        FILE_PERMISSIONS ${tarvello_file_modes}
        DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS}
        PATTERN polkit EXCLUDE
        REGEX "${tarvello_catalogue_sources}" EXCLUDE)
# bin/tarvello: a relative link, so that the staged tree of the package holds the same link.
file(RELATIVE_PATH tarvello_link_target "${CMAKE_INSTALL_PREFIX}/bin" "${TARVELLO_INSTALL_ROOT}/Tarvello")
install(CODE "
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(CREATE_LINK \"${tarvello_link_target}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/tarvello\" SYMBOLIC)")

set(tarvello_staged ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/tarvello.desktop.in ${tarvello_staged}/tarvello.desktop @ONLY)
file(READ ${tarvello_staged}/tarvello.desktop tarvello_desktop)
# The template's first line is a comment for the tree only.
string(REGEX REPLACE "^#[^\n]*\n" "" tarvello_desktop "${tarvello_desktop}")
file(WRITE ${tarvello_staged}/tarvello.desktop "${tarvello_desktop}")
set(MORVADY_PATH "${TARVELLO_INSTALL_ROOT}/morvady")
configure_file(${CMAKE_SOURCE_DIR}/data/polkit/morvady.policy.in ${tarvello_staged}/com.norvellia.morvady.policy @ONLY)
install(FILES ${tarvello_staged}/tarvello.desktop DESTINATION share/applications PERMISSIONS ${tarvello_file_modes})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tarvello-mime.xml DESTINATION share/mime/packages RENAME tarvello.xml
        PERMISSIONS ${tarvello_file_modes})
install(FILES ${tarvello_staged}/com.norvellia.morvady.policy DESTINATION share/polkit-1/actions
        PERMISSIONS ${tarvello_file_modes})

# The icon theme's sizes, drawn by the build.
add_executable(tarvello-make-icons ${CMAKE_SOURCE_DIR}/tools/icons/make_icons.cpp)
target_link_libraries(tarvello-make-icons PRIVATE Qt6::Gui)
set_target_properties(tarvello-make-icons PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
add_custom_command(OUTPUT ${tarvello_staged}/icons.stamp
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:tarvello-make-icons> ${tarvello_staged}/icons
  COMMAND ${CMAKE_COMMAND} -E touch ${tarvello_staged}/icons.stamp
  DEPENDS tarvello-make-icons)
# The manual pages, compressed as Debian keeps them (no time stamp in the archive).
set(tarvello_man_pages)
foreach(page tarvello morvady pelvorn strennix)
  add_custom_command(OUTPUT ${tarvello_staged}/man/${page}.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${tarvello_staged}/man
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/man/${page}.1 > ${tarvello_staged}/man/${page}.1.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/man/${page}.1)
  list(APPEND tarvello_man_pages ${tarvello_staged}/man/${page}.1.gz)
endforeach()
# The binary catalogue, compiled by the program's own catalogue build from a copy of the
# sources (the source tree is not written).
add_executable(tarvello-compile-catalogue ${CMAKE_SOURCE_DIR}/tools/catcompile/compile_catalogue.cpp)
target_link_libraries(tarvello-compile-catalogue PRIVATE tarvello_app)
set_target_properties(tarvello-compile-catalogue PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
file(GLOB tarvello_catalogue_inputs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/DATA/*)
set(tarvello_catalogue ${tarvello_staged}/catalogue/DATA/KELDB.DB)
add_custom_command(OUTPUT ${tarvello_catalogue}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${tarvello_staged}/catalogue
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data/DATA ${tarvello_staged}/catalogue/DATA
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:tarvello-compile-catalogue> ${tarvello_staged}/catalogue
  DEPENDS tarvello-compile-catalogue ${tarvello_catalogue_inputs})
add_custom_target(tarvello_packaging_files ALL DEPENDS ${tarvello_staged}/icons.stamp ${tarvello_man_pages}
                  ${tarvello_catalogue})
install(FILES ${tarvello_catalogue} DESTINATION ${TARVELLO_INSTALL_DIR}/DATA PERMISSIONS ${tarvello_file_modes})
# The updater's installed program table of what the package holds, written over the staged
# folder once everything else is in it (the rules run in this order): Morvady then fetches only
# what is newer than the package, and never removes a file of it; a package upgrade brings its
# own table again.
add_executable(tarvello-file-table ${CMAKE_SOURCE_DIR}/tools/filetable/make_file_table.cpp)
target_link_libraries(tarvello-file-table PRIVATE tarvello_core)
set_target_properties(tarvello-file-table PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
install(CODE "
  execute_process(COMMAND \"${CMAKE_COMMAND}\" -E env ASAN_OPTIONS=detect_leaks=0
                          \"$<TARGET_FILE:tarvello-file-table>\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TARVELLO_INSTALL_DIR}\"
                          tarvello ${PROJECT_VERSION}
                  RESULT_VARIABLE tarvello_table_result)
  if(NOT tarvello_table_result EQUAL 0)
    message(FATAL_ERROR \"The installed file table of \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TARVELLO_INSTALL_DIR} could not be written.\")
  endif()")
install(DIRECTORY ${tarvello_staged}/icons/ DESTINATION share/icons/hicolor
        FILE_PERMISSIONS ${tarvello_file_modes}
        DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
install(FILES ${tarvello_man_pages} DESTINATION share/man/man1 PERMISSIONS ${tarvello_file_modes})

# The Debian package. Its dependencies: the libraries dpkg-shlibdeps finds, plus what the
# program loads or runs by name. The desktop, MIME and icon caches are refreshed by the triggers
# of their own packages: no maintainer scripts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvello)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Norvellia")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Design of hydronic heating and cooling installations")
set(CPACK_PACKAGE_DESCRIPTION "Tarvello selects and balances the valves, controllers, pumps and pressure maintenance
 of hydronic heating and cooling installations, computes their networks and prints the results.
 The package installs the program with its updater Morvady, its launcher Pelvorn and
 its file mover Strennix in ${CMAKE_INSTALL_PREFIX}/${TARVELLO_INSTALL_DIR}.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tarvello maintainers <maintainers@tarvello.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries the programs load at first use (platform/lazylib.h) are no link dependency that
# dpkg-shlibdeps could find: their packages are named here.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libcurl4, libsodium23, libzip4, libsecret-1-0, qt6-qpa-plugins, pkexec, fonts-liberation2, fonts-arkpandora, fonts-wine, fonts-dejavu-core, hicolor-icon-theme, shared-mime-info, desktop-file-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring")
set(CPACK_TARVELLO_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_TARVELLO_SANITIZE ${TARVELLO_SANITIZE})
set(CPACK_TARVELLO_UPDATE_PUBLIC_KEY "${TARVELLO_UPDATE_PUBLIC_KEY}")
# A release package carries programs without their debug information; a test build keeps it for
# the sanitizers' reports. A test tree's package is only checked (scripts/package-test), and its
# unstripped sanitizer programs take most of a minute to gzip: zstd at its default level does it in
# seconds. A release package keeps the usual gzip.
if(NOT TARVELLO_SANITIZE)
  set(CPACK_STRIP_FILES ON)
else()
  set(CPACK_DEBIAN_COMPRESSION_TYPE zstd)
  # zstd compresses on every core the build may use.
  set(CPACK_THREADS 0)
endif()
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package_check.cmake)
include(CPack)
