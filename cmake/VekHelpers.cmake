# vek_library(<name> SOURCES ... [LINKS ...])
#   One library per source directory; <name> is the directory's own name, the
#   target becomes vek_<name>. Headers are included as "platform/core/x.h",
#   "nobject/x.h" and so on, relative to src/.
#   The tree is found from this file, so that a project of its own (the fuzz target's) can
#   build the libraries from their CMake files too.
get_filename_component(VEK_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
function(vek_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(vek_${name} STATIC ${ARG_SOURCES})
  target_include_directories(vek_${name} PUBLIC ${VEK_SOURCE_DIR}/src
                                                   ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(vek_${name} PUBLIC ${ARG_LINKS})
endfunction()

# vek_test(<name> SOURCES ... LINKS ...)
#   A GoogleTest executable whose cases CTest lists one by one, labelled with
#   the executable's name (a preset can run one executable's cases). Tests run in
#   their own build directory with the Windows directory pointed at a scratch
#   folder, so no test reads or writes the user's settings.
function(vek_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests
                                             ${PROJECT_BINARY_DIR}/generated)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${name} ENVIRONMENT "VEK_WINDOWS_DIR=${CMAKE_CURRENT_BINARY_DIR}/windows")
  # QT_QPA_PLATFORM=offscreen comes from the test presets: a second variable
  # here would be split off as a property of its own.
endfunction()

# vek_test_starts_contour_plotter(<name>)
#   The test starts our contour plotter, which VEK_CONTOUR_PLOTTER names, as the contour run
#   does: the plotter's configuration template lies beside the program that starts it, and the
#   plotter's drawing is read with the drawing library's message file beside it too.
function(vek_test_starts_contour_plotter name)
  target_compile_definitions(${name} PRIVATE VEK_CONTOUR_PLOTTER="$<TARGET_FILE:contour-plotter>")
  add_dependencies(${name} contour-plotter)
  configure_file(${VEK_SOURCE_DIR}/tools/contour-plotter/vektmplt.cfg
    ${CMAKE_CURRENT_BINARY_DIR}/vektmplt.cfg COPYONLY)
  configure_file(${VEK_SOURCE_DIR}/src/resources/DXFMSG.DAT ${CMAKE_CURRENT_BINARY_DIR}/DXFMSG.DAT
    COPYONLY)
endfunction()
