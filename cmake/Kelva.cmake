# kelva_subsystem(<name> SOURCES ... [DEPS ...])
# One static library per folder under src/, named kelva_<name>, with src/ on its include path.
function(kelva_subsystem name)
  cmake_parse_arguments(K "" "" "SOURCES;DEPS" ${ARGN})
  add_library(kelva_${name} STATIC ${K_SOURCES})
  target_include_directories(kelva_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(kelva_${name} PUBLIC ${K_DEPS})
  kelva_warnings_gate(kelva_${name})
endfunction()

# With KELVA_WERROR on, a warning in the program's own code fails its build (CI).
function(kelva_warnings_gate target)
  if(KELVA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# kelva_test(<name> SOURCES ... [LIBS ...] [DISPLAY] [TIMEOUT s])
# A QtTest executable under CTest. Plain tests run offscreen; DISPLAY ones (web views,
# real windows, terminals, drag and drop) run under xvfb-run. Each test carries the
# environment it needs, so a plain `ctest` runs it as `scripts/test` does.
function(kelva_test name)
  cmake_parse_arguments(K "DISPLAY" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${K_SOURCES})
  target_link_libraries(${name} PRIVATE kelva_testsupport ${K_LIBS} Qt5::Test)
  # Web views: the web engine's sandbox cannot start as root (CI), and the test screens
  # have no GPU. Any test may reach a web view, through the libraries it links or the
  # program it starts; the variables do nothing where none opens.
  set(env QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu)
  if(K_DISPLAY)
    add_test(NAME ${name} COMMAND xvfb-run -a -s "-screen 0 1600x1000x24" $<TARGET_FILE:${name}>)
    # On the X screen itself, even when the caller's environment asks for offscreen.
    set_tests_properties(${name} PROPERTIES LABELS display
                         ENVIRONMENT "QT_QPA_PLATFORM=xcb;${env}")
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${env}")
  endif()
  if(NOT K_TIMEOUT)
    set(K_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${K_TIMEOUT})
endfunction()
