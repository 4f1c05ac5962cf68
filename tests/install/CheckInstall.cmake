# Installs the build in BUILD_DIR into a fresh PREFIX and checks that the program, its desktop
# entry and its icon land where a desktop looks for them, each PNG of the pixel size its folder
# names.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()

set(failures "")
foreach(path bin/quorilTest share/applications/quorilTest.desktop
             share/icons/hicolor/scalable/apps/quorilTest.svg)
  if(NOT EXISTS "${PREFIX}/${path}")
    string(APPEND failures "missing ${path}\n")
  endif()
endforeach()

foreach(size 16 24 32 48 64 128 256)
  set(path share/icons/hicolor/${size}x${size}/apps/quorilTest.png)
  if(NOT EXISTS "${PREFIX}/${path}")
    string(APPEND failures "missing ${path}\n")
    continue()
  endif()
  # The PNG header: the signature, then the IHDR chunk with width and height (4 bytes each).
  file(READ "${PREFIX}/${path}" header HEX LIMIT 24)
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 24 8 chunk)
  string(SUBSTRING "${header}" 32 8 width)
  string(SUBSTRING "${header}" 40 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT chunk STREQUAL "49484452")
    string(APPEND failures "${path} is not a PNG picture\n")
  elseif(NOT width EQUAL size OR NOT height EQUAL size)
    string(APPEND failures "${path} is ${width} x ${height} pixels\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "The installed files are not as a desktop expects them:\n${failures}")
endif()
message(STATUS "Installed into ${PREFIX}: program, desktop entry and icon in every size")
