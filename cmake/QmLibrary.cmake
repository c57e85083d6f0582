# qm_library(name SOURCES ... DEPS ... [WIDGETS])
# A static library for one subsystem folder, with the Qt headers precompiled.
function(qm_library name)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(ARG_WIDGETS)
    target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets ${ARG_DEPS})
    target_precompile_headers(${name} PRIVATE <QtCore> <QtGui> <QtWidgets>)
  else()
    target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_DEPS})
    target_precompile_headers(${name} PRIVATE <QtCore>)
  endif()
endfunction()

# qm_test(name SOURCES ... DEPS ...): one QtTest executable run by CTest under the offscreen platform.
function(qm_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_DEPS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QM_TEST_BINARY_DIR=${CMAKE_BINARY_DIR};QM_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    TIMEOUT 300)
endfunction()

# qm_bench(name SOURCES ... DEPS ...): a QBENCHMARK executable, built with the tests, run by scripts/bench.
function(qm_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_DEPS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
endfunction()
