# Libraries of logic link no widgets: what runs without a window (the settings store, the
# chat assistant's engine, the run's texts, the shared helpers) must stay testable and
# usable without Qt5::Widgets. kelva_check_logic_libraries(<library>...) takes the one list
# of them and fails configuring when
# - one of them reaches Qt5::Widgets through any of its dependencies, PUBLIC or PRIVATE;
# - one of their sources includes a widget header by its module path (<QtWidgets/...>,
#   <Qsci/...>), which Qt's common include folder would let compile without the link;
# - a library made by kelva_subsystem links no widgets but is missing from the list, so a
#   new logic library cannot go unchecked.

function(_kelva_link_closure target out)
  set(seen ${${out}})
  get_target_property(libs ${target} LINK_LIBRARIES)
  if(NOT libs)
    set(libs)
  endif()
  get_target_property(iface ${target} INTERFACE_LINK_LIBRARIES)
  if(iface)
    list(APPEND libs ${iface})
  endif()
  foreach(lib IN LISTS libs)
    # A static library's PRIVATE dependencies reach its users as $<LINK_ONLY:...>.
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
    if(TARGET ${lib} AND NOT lib IN_LIST seen)
      list(APPEND seen ${lib})
      _kelva_link_closure(${lib} seen)
    endif()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(_kelva_reaches_widgets target out)
  set(closure)
  _kelva_link_closure(${target} closure)
  if(Qt5::Widgets IN_LIST closure)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

function(kelva_check_logic_libraries)
  foreach(target IN LISTS ARGN)
    if(NOT TARGET ${target})
      message(FATAL_ERROR "the logic library ${target} is not defined")
    endif()
    _kelva_reaches_widgets(${target} widgets)
    if(widgets)
      message(FATAL_ERROR "${target} is a library of logic but links Qt5::Widgets")
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    foreach(src IN LISTS sources)
      if(NOT IS_ABSOLUTE ${src})
        set(src ${dir}/${src})
      endif()
      if(NOT src MATCHES "\\.(h|hpp|cpp)$" OR NOT EXISTS ${src})
        continue()
      endif()
      file(STRINGS ${src} hits REGEX
           "^[ \t]*#[ \t]*include[ \t]*<(QtWidgets|QtWebEngineWidgets|QtPrintSupport|Qsci)/")
      if(hits)
        list(GET hits 0 hit)
        message(FATAL_ERROR "${target} is a library of logic but ${src} includes a widget header: ${hit}")
      endif()
    endforeach()
  endforeach()
  get_property(all GLOBAL PROPERTY KELVA_LIBRARIES)
  foreach(target IN LISTS all)
    if(NOT target IN_LIST ARGN)
      _kelva_reaches_widgets(${target} widgets)
      if(NOT widgets)
        message(FATAL_ERROR "${target} links no widgets: name it among the logic libraries "
                            "(kelva_check_logic_libraries in CMakeLists.txt) so that it stays so")
      endif()
    endif()
  endforeach()
endfunction()
