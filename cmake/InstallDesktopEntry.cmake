# Writes the desktop entry at install time, when the prefix is known (`cmake --install
# --prefix` may change it): its Exec is the installed launcher's absolute path.
set(launcher "${CMAKE_INSTALL_PREFIX}/bin/kelva")
if(launcher MATCHES "[ \t\"'\\\\`$]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" launcher "${launcher}")
  set(launcher "\"${launcher}\"")
  string(REPLACE "\\" "\\\\" launcher "${launcher}")
endif()
file(READ ${CMAKE_CURRENT_LIST_DIR}/../packaging/kelva.desktop.in entry)
string(REPLACE "@KELVA_LAUNCHER@" "${launcher}" entry "${entry}")
set(dest "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/kelva.desktop")
message(STATUS "Installing: ${dest}")
file(WRITE "${dest}" "${entry}")
