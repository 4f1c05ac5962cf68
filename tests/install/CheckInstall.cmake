# Installs the build in BUILD_DIR into a fresh PREFIX and checks that the program, its desktop
# entry and its icon land where a desktop looks for them, each PNG of the pixel size its folder
# names; and that the widget library comes with what its users build against: the headers, the
# CMake package (an export set naming Qt6::Widgets and nothing of the built-in static libraries,
# a version file that accepts the same major version only), the pkg-config file and, when they
# were built, the Designer plugin and the QML module Quoril with its library (Quoril::Quick).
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

# Where the build put the library's files.
load_cache("${BUILD_DIR}" READ_WITH_PREFIX cache_ CMAKE_INSTALL_LIBDIR CMAKE_INSTALL_INCLUDEDIR
           QUORIL_INSTALL_CMAKEDIR QUORIL_INSTALL_PKGCONFIGDIR QUORIL_INSTALL_DESIGNERDIR
           QUORIL_DESIGNER_PLUGIN_BUILT QUORIL_INSTALL_QMLDIR)
set(libdir "${cache_CMAKE_INSTALL_LIBDIR}")
set(cmakedir "${cache_QUORIL_INSTALL_CMAKEDIR}")
set(library_files
  ${cache_CMAKE_INSTALL_INCLUDEDIR}/quoril/TagEdit.h
  ${cache_CMAKE_INSTALL_INCLUDEDIR}/quoril/quoril_widgets_export.h
  ${libdir}/libquoril-qt6.so.0.1
  ${cmakedir}/QuorilConfig.cmake
  ${cmakedir}/QuorilConfigVersion.cmake
  ${cmakedir}/QuorilTargets.cmake
  ${cache_QUORIL_INSTALL_PKGCONFIGDIR}/quoril-qt6.pc)
if(cache_QUORIL_DESIGNER_PLUGIN_BUILT)
  list(APPEND library_files ${cache_QUORIL_INSTALL_DESIGNERDIR}/libquoril-designer.so)
endif()
set(quick_built FALSE)
if(EXISTS "${BUILD_DIR}/qml/Quoril/qmldir")
  set(quick_built TRUE)
  list(APPEND library_files ${libdir}/libquoril-quick-qt6.so.0.1
       ${cache_QUORIL_INSTALL_QMLDIR}/Quoril/qmldir ${cache_QUORIL_INSTALL_QMLDIR}/Quoril/quoril_quick.qmltypes
       ${cache_QUORIL_INSTALL_QMLDIR}/Quoril/libquoril_quickplugin.so)
endif()
foreach(path IN LISTS library_files)
  if(NOT EXISTS "${PREFIX}/${path}")
    string(APPEND failures "missing ${path}\n")
  endif()
endforeach()

# The SONAME's link for programs that run and the plain name for the linker.
foreach(link_and_target "libquoril-qt6.so.0;libquoril-qt6.so.0.1" "libquoril-qt6.so;libquoril-qt6.so.0")
  list(GET link_and_target 0 link)
  list(GET link_and_target 1 target)
  file(READ_SYMLINK "${PREFIX}/${libdir}/${link}" points_to)
  if(NOT IS_SYMLINK "${PREFIX}/${libdir}/${link}" OR NOT points_to STREQUAL target)
    string(APPEND failures "${libdir}/${link} is no link to ${target}\n")
  endif()
endforeach()

if(EXISTS "${PREFIX}/${cmakedir}/QuorilTargets.cmake")
  file(GLOB exports "${PREFIX}/${cmakedir}/QuorilTargets*.cmake")
  set(export_text "")
  foreach(file IN LISTS exports)
    file(READ "${file}" text)
    string(APPEND export_text "${text}")
  endforeach()
  if(NOT export_text MATCHES "add_library\\(Quoril::Widgets SHARED IMPORTED\\)")
    string(APPEND failures "QuorilTargets.cmake defines no shared Quoril::Widgets\n")
  endif()
  if(quick_built AND NOT export_text MATCHES "add_library\\(Quoril::Quick SHARED IMPORTED\\)")
    string(APPEND failures "QuorilTargets.cmake defines no shared Quoril::Quick\n")
  endif()
  string(REGEX MATCHALL "quoril_engine|quoril_platform|quoril_control|ICU::[a-z0-9]+" leaked "${export_text}")
  if(leaked)
    list(REMOVE_DUPLICATES leaked)
    string(APPEND failures "QuorilTargets.cmake names what is built into the library: ${leaked}\n")
  endif()
endif()

# The version file, asked as find_package asks it: 0.x accepts any request 0.y up to ours.
if(EXISTS "${PREFIX}/${cmakedir}/QuorilConfigVersion.cmake")
  foreach(case "0.1;TRUE" "0;TRUE" "0.0.5;TRUE" "0.2;FALSE" "1.0;FALSE")
    list(GET case 0 requested)
    list(GET case 1 expected)
    set(PACKAGE_FIND_VERSION ${requested})
    string(REGEX MATCHALL "[0-9]+" parts "${requested}")
    list(GET parts 0 PACKAGE_FIND_VERSION_MAJOR)
    set(PACKAGE_VERSION_COMPATIBLE "")
    set(CMAKE_SIZEOF_VOID_P 8)
    include("${PREFIX}/${cmakedir}/QuorilConfigVersion.cmake")
    if(NOT PACKAGE_VERSION_COMPATIBLE STREQUAL expected)
      string(APPEND failures
             "QuorilConfigVersion.cmake answers ${PACKAGE_VERSION_COMPATIBLE} to a request for ${requested}\n")
    endif()
  endforeach()
endif()

set(pc "${PREFIX}/${cache_QUORIL_INSTALL_PKGCONFIGDIR}/quoril-qt6.pc")
if(EXISTS "${pc}")
  file(STRINGS "${pc}" requires REGEX "^Requires:")
  file(STRINGS "${pc}" libs REGEX "^Libs:")
  if(NOT requires MATCHES "Qt6Widgets" OR NOT libs MATCHES "-lquoril-qt6( |$)")
    string(APPEND failures "quoril-qt6.pc: '${requires}', '${libs}'\n")
  endif()
endif()

if(failures)
  message(FATAL_ERROR "The installed files are not as a desktop and a build expect them:\n${failures}")
endif()
set(quick_files "")
if(quick_built)
  set(quick_files "; the QML module Quoril and its library")
endif()
message(STATUS "Installed into ${PREFIX}: program, desktop entry and icon in every size; "
               "the widget library, its headers, CMake package, pkg-config file and Designer plugin${quick_files}")
