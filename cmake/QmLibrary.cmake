# Precompiled headers, built once per kind and reused by every library, test and benchmark of
# that kind. A small header set (cmake/pch) measured faster than the Qt umbrella headers, whose
# precompiled form took longer to load than most files take to compile.
set(QM_PCH_DIR ${PROJECT_SOURCE_DIR}/cmake/pch)
add_library(qm_pch_core STATIC ${QM_PCH_DIR}/anchor.cpp)
target_link_libraries(qm_pch_core PRIVATE Qt6::Core)
target_precompile_headers(qm_pch_core PRIVATE ${QM_PCH_DIR}/core.h)
add_library(qm_pch_widgets STATIC ${QM_PCH_DIR}/anchor.cpp)
target_link_libraries(qm_pch_widgets PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets)
target_precompile_headers(qm_pch_widgets PRIVATE ${QM_PCH_DIR}/widgets.h)

# A target reusing a precompiled header: moc need not read the header set for each target.
function(qm_reuse_pch target kind)
  target_precompile_headers(${target} REUSE_FROM qm_pch_${kind})
  set_source_files_properties(${CMAKE_BINARY_DIR}/CMakeFiles/qm_pch_${kind}.dir/cmake_pch.hxx
    TARGET_DIRECTORY ${target} PROPERTIES SKIP_AUTOGEN ON)
endfunction()

# qm_library(name SOURCES ... DEPS ... [WIDGETS])
# The library of one subsystem folder: shared in the test build (a test program then links in a
# moment), static for the program and the benchmarks.
function(qm_library name)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;DEPS" ${ARGN})
  if(QM_SHARED_LIBS)
    add_library(${name} SHARED ${ARG_SOURCES})
    install(TARGETS ${name} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/quillmere COMPONENT program)
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  # Compiled in batches: reading the headers once for several files cut the CPU time of the
  # libraries to a third. Names local to a file must therefore differ within its folder.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  if(ARG_WIDGETS)
    target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets ${ARG_DEPS})
    qm_reuse_pch(${name} widgets)
  # Under the sanitizers the test programs' own code is compiled without debug information, a
  # fifth of a cold build; the libraries keep theirs, so a report still names their lines.
  if(QM_SANITIZE)
    target_compile_options(${name} PRIVATE -g0)
  endif()
  else()
    target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_DEPS})
    qm_reuse_pch(${name} core)
  endif()
  qm_link_check(${name})
endfunction()

# qm_link_check(library): in a static build the library is also linked alone, every object of
# it, with only the libraries it names. A symbol it takes from a library it does not name then
# fails the build at once; a program that links every library would hide it until another
# program, linking fewer, met it. Nothing is written but the link's own small output.
option(QM_LINK_CHECK "Link each static library alone with what it names" ON)
function(qm_link_check name)
  if(QM_SHARED_LIBS OR QM_FUZZ OR NOT QM_LINK_CHECK)
    return()
  endif()
  add_executable(${name}_linkcheck ${QM_PCH_DIR}/link_check_main.cpp)
  set_target_properties(${name}_linkcheck PROPERTIES AUTOMOC OFF
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/link_check)
  target_link_libraries(${name}_linkcheck PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
  # The check reads every object but keeps no debug information: a small and quick output.
  target_link_options(${name}_linkcheck PRIVATE LINKER:--strip-all)
endfunction()

# The settings every test and benchmark program shares. QtTest stays out of the precompiled
# header: its macros read a definition that differs per test folder.
function(qm_test_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test Qt6::Widgets ${ARG_DEPS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  qm_reuse_pch(${name} widgets)
  # A test's moc output is included by its own source; the generated collection file is empty
  # and would only load the precompiled header.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
    TARGET_DIRECTORY ${name} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# The sanitized screen tests run several times slower on a loaded machine: a limit that still
# stops a hung test, not one that fails a slow machine; CTest's own limit is the one that counts.
set(QM_TEST_FUNCTION_TIMEOUT_MS 1800000)

# The leak checker of clang 14 misreads the dynamic TLS of libraries Qt loads at run time under
# this glibc, and its tracer crashes at exit after every check passed; without the interception it
# scans static TLS only.
set(QM_SANITIZER_ENV "ASAN_OPTIONS=intercept_tls_get_addr=0")

# The tests' fonts, whatever fonts the machine has: a layout a test measures is the same everywhere.
set(QM_TEST_FONTS_ENV "FONTCONFIG_FILE=${PROJECT_SOURCE_DIR}/tests/fonts/dejavu.conf")
# The tests' desktop: a screen of 1600x1200, the large desktop the screens are drawn for, in place
# of the offscreen platform's own 800x600, on which a window larger than the screen scrolls. The
# laptop's screen and other scales are tried by the tests of fit.
set(QM_TEST_SCREEN_ENV "QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/desktop_screen.json")

# qm_test(name SOURCES ... DEPS ...): one QtTest executable run by CTest under the offscreen platform.
# With PROGRAM_ONLY the executable is built and qm_test_run adds its runs.
function(qm_test name)
  cmake_parse_arguments(ARG "PROGRAM_ONLY" "" "SOURCES;DEPS" ${ARGN})
  qm_test_program(${name} SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS})
  # A test of the sample school copies the one the build's quillmere-sample wrote, instead of
  # generating it again for seconds in each program.
  if("qm_sample" IN_LIST ARG_DEPS AND TARGET shipped_sample)
    target_compile_definitions(${name} PRIVATE QM_USE_SHIPPED_SAMPLE)
    add_dependencies(${name} shipped_sample)
  endif()
  if(NOT ARG_PROGRAM_ONLY)
    qm_test_run(${name} ${name})
  endif()
endfunction()

# qm_test_run(name program [arguments...]): a CTest test running a qm_test program, with the
# environment every test has.
function(qm_test_run name program)
  add_test(NAME ${name} COMMAND ${program} ${ARGN})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${QM_SANITIZER_ENV};${QM_TEST_FONTS_ENV};${QM_TEST_SCREEN_ENV};QM_TEST_BINARY_DIR=${CMAKE_BINARY_DIR};QM_SOURCE_DIR=${PROJECT_SOURCE_DIR};QTEST_FUNCTION_TIMEOUT=${QM_TEST_FUNCTION_TIMEOUT_MS}"
    TIMEOUT 900)
endfunction()

# qm_bench(name SOURCES ... DEPS ...): a QBENCHMARK executable, built with the tests. scripts/bench
# runs it at full size; CTest runs it once on a small school (label "bench"), so a benchmark that
# fails or stops doing its work fails the tests.
function(qm_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  qm_test_program(${name} SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS})
  add_test(NAME ${name} COMMAND ${name} -iterations 1)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${QM_SANITIZER_ENV};${QM_TEST_FONTS_ENV};${QM_TEST_SCREEN_ENV};QM_BENCH_SHORT=1;QTEST_FUNCTION_TIMEOUT=${QM_TEST_FUNCTION_TIMEOUT_MS}"
    LABELS bench TIMEOUT 900)
endfunction()
