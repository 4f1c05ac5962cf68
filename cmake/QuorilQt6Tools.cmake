# Qt 6's own tools (qmake, qmltestrunner, uic, ...) from Qt 6's host folders, as Qt's CMake
# package names them (QT6_INSTALL_PREFIX with QT6_INSTALL_BINS and QT6_INSTALL_LIBEXECS), never
# whatever a name finds first on PATH or in CMake's search paths: with Debian's qtchooser
# installed (qt5-qmake brings it), /usr/bin/qmake, /usr/bin/qmltestrunner and the like are Qt 5's
# chooser, which runs Qt 5's tool or fails. scripts/qt6-tool.sh is the same lookup for scripts.
#
#   quoril_find_qt6_tool(<variable> <name> [REQUIRED])
#
# Sets <variable> to the tool's full path, or to <variable>-NOTFOUND (REQUIRED: stops the
# configure, saying where it looked). Needs find_package(Qt6) done.
function(quoril_find_qt6_tool variable name)
  cmake_parse_arguments(PARSE_ARGV 2 arg "REQUIRED" "" "")
  set(folders "")
  foreach(folder IN ITEMS "${QT6_INSTALL_BINS}" "${QT6_INSTALL_LIBEXECS}")
    if(folder STREQUAL "")
      continue()
    elseif(NOT IS_ABSOLUTE "${folder}")
      set(folder "${QT6_INSTALL_PREFIX}/${folder}")
    endif()
    list(APPEND folders "${folder}")
  endforeach()
  if(NOT folders)
    set(folders /usr/lib/qt6/bin /usr/lib/qt6/libexec)
  endif()
  # Found anew at every configure: a path kept from before could be a chooser's.
  find_program(tool NAMES ${name} PATHS ${folders} NO_DEFAULT_PATH NO_CACHE)
  if(tool)
    # A chooser is no Qt 6 tool, wherever it stands.
    file(REAL_PATH "${tool}" target)
    get_filename_component(target_name "${target}" NAME)
    if(target_name STREQUAL "qtchooser")
      set(tool "")
    endif()
  endif()
  if(NOT tool)
    if(arg_REQUIRED)
      message(FATAL_ERROR "Qt 6's ${name} is not in ${folders}")
    endif()
    set(tool "${variable}-NOTFOUND")
  endif()
  set(${variable} "${tool}" PARENT_SCOPE)
endfunction()
