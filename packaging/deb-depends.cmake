# Read by cpack before it packs (CPACK_PROJECT_CONFIG_FILE): the shared libraries the game needs, from
# dpkg-shlibdeps, join the DEB's Depends. CPack's own dpkg-shlibdeps step first runs `file` on
# every installed file to find the programs, two processes for each of some two thousand pictures and
# sounds; the game is the package's only program, so it is asked about directly.
# In: CPACK_ICECREAM_PROGRAM (the game as built; stripping leaves its libraries as they are),
# CPACK_ICECREAM_SHLIBDEPS (dpkg-shlibdeps), CPACK_DEBIAN_PACKAGE_DEPENDS (what no tool can see).
if(NOT CPACK_GENERATOR STREQUAL "DEB" OR NOT CPACK_ICECREAM_SHLIBDEPS)
  return()
endif()
# dpkg-shlibdeps wants to run at the top of a source package: an empty debian/control is enough.
set(work "${CPACK_PACKAGE_DIRECTORY}")
if(NOT work)
  set(work "${CMAKE_CURRENT_BINARY_DIR}")
endif()
set(work "${work}/_CPack_Packages/shlibdeps")
file(MAKE_DIRECTORY "${work}/debian")
file(WRITE "${work}/debian/control" "")
execute_process(COMMAND "${CPACK_ICECREAM_SHLIBDEPS}" --ignore-missing-info -O "${CPACK_ICECREAM_PROGRAM}"
                WORKING_DIRECTORY "${work}"
                OUTPUT_VARIABLE found
                ERROR_VARIABLE problem
                RESULT_VARIABLE status
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0 OR NOT found MATCHES "Depends=")
  message(FATAL_ERROR "dpkg-shlibdeps could not list the libraries of ${CPACK_ICECREAM_PROGRAM}: ${problem}")
endif()
string(REGEX REPLACE "^.*Depends=" "" found "${found}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}, ${found}")
