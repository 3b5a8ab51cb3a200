# Lays the shipped data tree beside the executable. A file is copied when it is missing
# or when the shipped copy is newer, so what the program wrote itself (settings, logs,
# recents) survives a rebuild.
file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*)
foreach(f IN LISTS files)
  if(${SRC}/${f} IS_NEWER_THAN ${DST}/${f})
    get_filename_component(dir ${DST}/${f} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(COPY ${SRC}/${f} DESTINATION ${dir} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
endforeach()
foreach(d Config Data qssfiles Bin images Log)
  file(MAKE_DIRECTORY ${DST}/${d})
endforeach()
