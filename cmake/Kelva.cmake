# kelva_subsystem(<name> SOURCES ... [PUBLIC ...] [PRIVATE ...])
# One static library, kelva_<name>. PUBLIC names what its headers need (their users get it
# too), PRIVATE what only its sources need.
#
# Its headers are reached as "<folder>/<file>.h" through an include directory of its own,
# build/include/kelva_<name>, which holds a link to each header of SOURCES. So a header
# compiles only where its library is linked, directly or through a PUBLIC dependency, and
# two libraries can share a source folder without seeing each other's headers.
#
# A library may use only the libraries defined before it: the subsystems are added in
# layering order, so a dependency on a later one (or a cycle) fails at configure time.
function(kelva_subsystem name)
  cmake_parse_arguments(K "" "" "SOURCES;PUBLIC;PRIVATE;DEPS" ${ARGN})
  if(K_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "kelva_subsystem(${name}): unknown arguments ${K_UNPARSED_ARGUMENTS}")
  endif()
  if(K_DEPS)
    message(FATAL_ERROR "kelva_subsystem(${name}): DEPS is gone; name under PUBLIC what its "
                        "headers need and under PRIVATE what only its sources need")
  endif()
  foreach(dep IN LISTS K_PUBLIC K_PRIVATE)
    if(dep MATCHES "^kelva_" AND NOT TARGET ${dep})
      message(FATAL_ERROR "kelva_${name} depends on ${dep}, which is not defined before it: "
                          "a subsystem uses only those before it in KELVA_SUBSYSTEMS")
    endif()
  endforeach()
  add_library(kelva_${name} STATIC ${K_SOURCES})
  set_property(GLOBAL APPEND PROPERTY KELVA_LIBRARIES kelva_${name})
  _kelva_header_links(kelva_${name} ${K_SOURCES})
  target_link_libraries(kelva_${name} PUBLIC ${K_PUBLIC} PRIVATE ${K_PRIVATE})
  kelva_warnings_gate(kelva_${name})
endfunction()

# Lays the links to the headers among <sources> (below src/) into build/include/<target>,
# dropping links of headers that have left the target, and puts that folder on its PUBLIC
# include path.
function(_kelva_header_links target)
  set(dir ${CMAKE_BINARY_DIR}/include/${target})
  set(wanted)
  foreach(src IN LISTS ARGN)
    get_filename_component(src ${src} ABSOLUTE)
    # A header named without its folder would be found beside the including file, past
    # the include folders, also when it belongs to the other library of a shared folder.
    if(src MATCHES "\\.(h|hpp|cpp)$" AND EXISTS ${src})
      file(STRINGS ${src} bare REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^/\"]+\\.(h|hpp)\"")
      if(bare)
        list(GET bare 0 bare)
        message(FATAL_ERROR "${src}: ${bare}: name the header with its folder")
      endif()
    endif()
    if(NOT src MATCHES "\\.(h|hpp)$")
      continue()
    endif()
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${src})
    if(rel MATCHES "^\\.\\./")
      message(FATAL_ERROR "${target}: header ${src} lies outside src/")
    endif()
    list(APPEND wanted ${rel})
    set(link)
    if(IS_SYMLINK ${dir}/${rel})
      file(READ_SYMLINK ${dir}/${rel} link)
    endif()
    if(NOT link STREQUAL src)
      file(REMOVE ${dir}/${rel})
      get_filename_component(parent ${dir}/${rel} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${src} ${dir}/${rel} SYMBOLIC)
    endif()
  endforeach()
  file(GLOB_RECURSE present LIST_DIRECTORIES false RELATIVE ${dir} ${dir}/*)
  foreach(rel IN LISTS present)
    if(NOT rel IN_LIST wanted)
      file(REMOVE ${dir}/${rel})
    endif()
  endforeach()
  file(MAKE_DIRECTORY ${dir})
  target_include_directories(${target} PUBLIC ${dir})
endfunction()

# With KELVA_WERROR on, a warning in the program's own code fails its build (CI).
function(kelva_warnings_gate target)
  if(KELVA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The subsystems whose tests scripts/test-sanitize runs again under the address and
# undefined-behaviour sanitizers: their tests carry the label "sanitize" and are built
# together by the target sanitize_tests.
set(KELVA_SANITIZE_SUBSYSTEMS core config chatbot checks run portal packages editor)

# kelva_test(<name> SOURCES ... [LIBS ...] [DISPLAY] [NOSANITIZE] [TIMEOUT s])
# A QtTest executable under CTest. Plain tests run offscreen; DISPLAY ones (web views,
# real windows, terminals, drag and drop) run under xvfb-run. Each test carries the
# environment it needs, so a plain `ctest` runs it as `scripts/test` does. NOSANITIZE
# keeps a test of a sanitized subsystem out of the sanitizer run.
function(kelva_test name)
  cmake_parse_arguments(K "DISPLAY;NOSANITIZE" "TIMEOUT;SCREEN" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${K_SOURCES})
  target_link_libraries(${name} PRIVATE kelva_testsupport ${K_LIBS} Qt5::Test)
  # Web views: the web engine's sandbox cannot start as root (CI), and the test screens
  # have no GPU. Any test may reach a web view, through the libraries it links or the
  # program it starts; the variables do nothing where none opens.
  # The page engine is taken from the build's program folder, wherever the test runs.
  set(env QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu
      KELVA_WEBVIEW_MODULE=${KELVA_PROGRAM_DIR}/kelva_webengine.so)
  if(K_DISPLAY)
    # SCREEN: the X screen's size when the test is about a school laptop's (1366x768x24).
    if(NOT K_SCREEN)
      set(K_SCREEN 1600x1000x24)
    endif()
    add_test(NAME ${name} COMMAND xvfb-run -a -s "-screen 0 ${K_SCREEN}" $<TARGET_FILE:${name}>)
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
  string(REGEX MATCH "^[a-z]+" subsystem ${name})
  if(subsystem IN_LIST KELVA_SANITIZE_SUBSYSTEMS AND NOT K_NOSANITIZE)
    if(K_DISPLAY)
      set_tests_properties(${name} PROPERTIES LABELS "display;sanitize")
    else()
      set_tests_properties(${name} PROPERTIES LABELS sanitize)
    endif()
    if(NOT TARGET sanitize_tests)
      add_custom_target(sanitize_tests)
    endif()
    add_dependencies(sanitize_tests ${name})
  endif()
endfunction()
