# Run while installing: writes the menu entry with Exec set to the installed game,
# ${CMAKE_INSTALL_PREFIX}/${ICECREAM_BINDIR}/icecream (without DESTDIR, which only stages the files).
# In: ICECREAM_DESKTOP_TEMPLATE (the entry with @ICECREAM_EXEC@ left open), ICECREAM_DESKTOP_OUT,
# ICECREAM_BINDIR.
set(exe "${CMAKE_INSTALL_PREFIX}/${ICECREAM_BINDIR}/icecream")
if(NOT IS_ABSOLUTE "${exe}")
  get_filename_component(exe "${exe}" ABSOLUTE)
endif()
# A Freedesktop Exec key: a path with characters other than these goes in double quotes, inside which
# " ` $ and \ take a backslash; then the string value itself doubles every backslash. % is always doubled.
if(exe MATCHES "^[A-Za-z0-9/._+,:=@-]+$")
  set(ICECREAM_EXEC "${exe}")
else()
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" quoted "${exe}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  set(ICECREAM_EXEC "\"${quoted}\"")
endif()
string(REPLACE "%" "%%" ICECREAM_EXEC "${ICECREAM_EXEC}")
configure_file("${ICECREAM_DESKTOP_TEMPLATE}" "${ICECREAM_DESKTOP_OUT}" @ONLY)
