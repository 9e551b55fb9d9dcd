# qel_add_library(<name> SOURCES <files> [TESTS <files>]
#                 [DEPS <libs>] [PRIVATE_DEPS <libs>] [TEST_DEPS <libs>]
#                 [TEST_LABELS <labels>] [TEST_SHARDS <n>])
# One static library from an explicit source list (paths relative to the
# calling folder; sub-folders are fine) and, when TESTS are given, its tests
# compiled as the object library <name>_tests and run in the unit-test
# program of the top folder (qel_join_unit_tests below).
# Without SOURCES the library is a header-only interface.
#
# Unity builds: with QEL_UNITY on (the ci, fuzz, tsan and bench presets) every
# target of the tree, libraries and test programs alike, is a unity build: up
# to QEL_UNITY_BATCH sources are compiled as one, which takes about half the
# compile time of the sanitizer builds where all of a target's sources join
# (each inline function and template the sources share is compiled once
# instead of once a source). The ci preset joins up to 128 sources (a target
# is then one unit, but for the window gallery: each unit read the heavy
# headers of the document and the windows again, some 10-16 CPU-seconds for
# a unit of the test programs), the bench preset (g++) 64, the others 16, so
# any two sources of a target may meet in one unit: the
# file-local names of a source (anonymous-namespace helpers and constants,
# static functions, type aliases) are unique in its target. Name them after
# their source (kRouterIntakeSource, not kSource) or use the shared constant
# (plat::kFileTimePerSecond); a file-local name that a header of the target
# declares at namespace scope is ambiguous there, and one that an enumerator
# of an included header repeats trips -Wshadow.
# A source that cannot follow that rule (a file-local type that is a member
# of a class declared in a header: GCC's -Wsubobject-linkage, which it reports
# only on a source included by another) is compiled alone: list it in
# qel_unity_exclude() beside the target. The keywords UNITY and UNITY_TESTS
# of older lists are still accepted and change nothing.
#
# TEST_LABELS gives the test program's tests ctest labels, TEST_SHARDS the
# number of processes its cases are split over (see qel_add_gtest); "threads" marks a
# program whose tests run threads of their own (see qel_thread_tests).
# The test programs of these libraries run threads of their own in some of
# their tests (a worker, a peer, a second poster), so they carry "threads".
set(QEL_THREAD_TEST_LIBRARIES plat_core plat_loop plat_net qel_orders)

function(qel_add_library name)
  cmake_parse_arguments(ARG "UNITY;UNITY_TESTS" "TEST_SHARDS" "SOURCES;TESTS;DEPS;PRIVATE_DEPS;TEST_DEPS;TEST_LABELS"
                        ${ARGN})
  if(name IN_LIST QEL_THREAD_TEST_LIBRARIES AND NOT "threads" IN_LIST ARG_TEST_LABELS)
    list(APPEND ARG_TEST_LABELS threads)
  endif()
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "qel_add_library(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    if(QEL_FUZZ_COVERAGE AND QEL_FUZZ_LIBRARY_COVERAGE)
      target_compile_options(${name} PRIVATE ${QEL_FUZZ_COVERAGE})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  if(QEL_BUILD_TESTS AND ARG_TESTS)
    # The tests are compiled here, as a target of their own (an object
    # library: its sources, definitions and unity batches are its own), and
    # linked into the test program of the library's top folder.
    add_library(${name}_tests OBJECT ${ARG_TESTS})
    target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_DEPS} qel_testkit GTest::gtest GTest::gmock)
    qel_use_test_pch(${name}_tests)
    if(NOT ARG_TEST_SHARDS)
      set(ARG_TEST_SHARDS 1)
    endif()
    if("threads" IN_LIST ARG_TEST_LABELS)
      # Tests that run threads of their own keep a program of their own, the
      # one ThreadSanitizer builds (scripts/tsan.sh).
      add_executable(${name}_threads_tests ${PROJECT_SOURCE_DIR}/cmake/UnitTests.cpp)
      qel_use_test_pch(${name}_threads_tests)
      target_link_libraries(${name}_threads_tests PRIVATE ${name}_tests ${name} ${ARG_TEST_DEPS} qel_testkit
                            GTest::gtest_main GTest::gmock)
      qel_add_gtest(${name}_threads_tests LABELS ${ARG_TEST_LABELS} SHARDS ${ARG_TEST_SHARDS})
    else()
      qel_join_unit_tests(${name}_tests LIBRARIES ${name} ${ARG_TEST_DEPS} LABELS ${ARG_TEST_LABELS}
                          SHARDS ${ARG_TEST_SHARDS})
    endif()
  endif()
endfunction()

# qel_join_unit_tests(<object library> LIBRARIES <libs> LABELS <labels> SHARDS <n>)
# The unit tests of the libraries of one top folder (platform, libdov, app,
# tools) run in one program, <folder>_unit_tests: a program per library
# linked its library and everything under it again with the sanitizers, some
# eighty links of a few CPU-seconds each. The program is one ctest entry in
# as many shards as its libraries asked for together, at most four (qel_add_joined_tests,
# at the end of the top CMakeLists.txt). Test names stay unique in the whole
# program: the linker refuses a case defined twice.
function(qel_join_unit_tests objects)
  cmake_parse_arguments(ARG "" "SHARDS" "LIBRARIES;LABELS" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" folder "${folder}")
  set(program ${folder}_unit_tests)
  if(NOT TARGET ${program})
    add_executable(${program} ${PROJECT_SOURCE_DIR}/cmake/UnitTests.cpp)
    set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${folder})
    target_link_libraries(${program} PRIVATE qel_testkit GTest::gtest_main GTest::gmock)
    qel_use_test_pch(${program})
    set_property(GLOBAL APPEND PROPERTY QEL_JOINED_TEST_PROGRAMS ${program})
  endif()
  target_link_libraries(${program} PRIVATE ${objects} ${ARG_LIBRARIES})
  get_property(shards GLOBAL PROPERTY QEL_JOINED_SHARDS_${program})
  if(NOT shards)
    set(shards 0)
  endif()
  math(EXPR shards "${shards} + ${ARG_SHARDS}")
  set_property(GLOBAL PROPERTY QEL_JOINED_SHARDS_${program} ${shards})
  set_property(GLOBAL APPEND PROPERTY QEL_JOINED_LABELS_${program} ${ARG_LABELS})
endfunction()

# qel_add_joined_tests()
# Registers each folder's unit-test program with ctest, once every library
# has joined it (called at the end of the top CMakeLists.txt).
function(qel_add_joined_tests)
  get_property(programs GLOBAL PROPERTY QEL_JOINED_TEST_PROGRAMS)
  foreach(program ${programs})
    get_property(shards GLOBAL PROPERTY QEL_JOINED_SHARDS_${program})
    # At most four shards: each shard's process pays again for faulting the
    # program in and for what tests build once a process (lazily made tables,
    # suite set-ups). The app folder's tests took 296 CPU-seconds in 51
    # shards, 179 in 6 and 111 in one process.
    if(shards GREATER 4)
      set(shards 4)
    endif()
    get_property(labels GLOBAL PROPERTY QEL_JOINED_LABELS_${program})
    if(labels)
      list(REMOVE_DUPLICATES labels)
    endif()
    qel_add_gtest(${program} LABELS ${labels} SHARDS ${shards})
  endforeach()
endfunction()

# qel_thread_tests(<target>...)
# Test programs whose tests carry the label "threads" (give the label to their
# tests as well). Their names are written to <build>/qel-thread-tests.txt, so
# that scripts/tsan.sh builds those programs and no others.
function(qel_thread_tests)
  set_property(GLOBAL APPEND PROPERTY QEL_THREAD_TESTS ${ARGN})
  get_property(all GLOBAL PROPERTY QEL_THREAD_TESTS)
  list(REMOVE_DUPLICATES all)
  list(JOIN all "\n" text)
  file(WRITE ${CMAKE_BINARY_DIR}/qel-thread-tests.txt "${text}\n")
endfunction()

# qel_use_test_pch(<target>)
# GoogleTest and GoogleMock are the heaviest headers of every test source
# (about a third of its compile time): they are precompiled once, with the
# standard headers of cmake/StdPch.h under clang (see qel_use_pch_everywhere),
# in the small
# program qel_test_pch built with the same flags as the tests, and every test
# program reuses that. A precompiled header only serves sources compiled with
# the same code-generation flags, and the test programs that use Qt get its
# -fPIC (clang refuses the header then; GCC silently reads the headers
# themselves): so the header and every program that reuses it are compiled
# position independent, whichever compiler builds them. Every test program
# comes here, so it also takes the test sources' lighter sanitizer checks
# (QEL_TEST_SANITIZER_TRIM, set beside the sanitizer flags).
function(qel_use_test_pch target)
  target_compile_options(${target} PRIVATE ${QEL_TEST_SANITIZER_TRIM})
  qel_settle_pooled_threads(${target})
  if(NOT QEL_PCH)
    return()
  endif()
  if(NOT TARGET qel_test_pch)
    add_executable(qel_test_pch ${PROJECT_SOURCE_DIR}/cmake/TestPch.cpp)
    target_compile_options(qel_test_pch PRIVATE ${QEL_TEST_SANITIZER_TRIM})
    target_link_libraries(qel_test_pch PRIVATE GTest::gtest GTest::gmock)
    target_link_libraries(qel_test_pch PRIVATE fmt::fmt)
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" OR QEL_GNU_PCH)
      target_precompile_headers(qel_test_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/StdPch.h)
    endif()
    target_precompile_headers(qel_test_pch PRIVATE <gmock/gmock.h> <gtest/gtest.h>)
    target_compile_options(qel_test_pch PRIVATE -fPIC)
    qel_pch_producer(qel_test_pch)
  endif()
  target_precompile_headers(${target} REUSE_FROM qel_test_pch)
  target_compile_options(${target} PRIVATE -fPIC)
  set_target_properties(${target} PROPERTIES PCH_WARN_INVALID OFF)
endfunction()

# qel_settle_pooled_threads(<program>)
# In the sanitizer builds, a program that paints exits with Qt's pooled
# threads still ending, and the leak check could take what such a thread was
# about to free for a leak: the program waits for them first
# (platform/core/PooledThreadsAtExit.cpp). Every test program comes here
# through qel_use_test_pch; the station's own program is given it as well.
function(qel_settle_pooled_threads target)
  get_target_property(type ${target} TYPE)
  if((QEL_SANITIZE OR QEL_FUZZ) AND type STREQUAL "EXECUTABLE")
    target_link_libraries(${target} PRIVATE plat_pooled_threads_at_exit)
  endif()
endfunction()

# qel_pch_producer(<target>)
# clang writes the time stamps of the headers into a precompiled header, so
# each build's header differs and ccache would miss every source that uses
# it: the header goes without them (the build still remakes it when a header
# changes).
function(qel_pch_producer target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
endfunction()

# qel_unity_build(<target>)
# Every target is a unity build when QEL_UNITY is on (CMAKE_UNITY_BUILD, set in
# the top CMakeLists.txt); kept for the lists that still call it.
function(qel_unity_build target)
  if(QEL_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
  endif()
endfunction()

# qel_unity_exclude(<source>...)
# Compiles the given sources of the calling folder on their own in a unity
# build (see qel_add_library for when a source needs it). Call it in the folder
# whose CMakeLists.txt lists the sources.
function(qel_unity_exclude)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# qel_add_gtest(<target> [LABELS <labels>] [SHARDS <n>])
# A GoogleTest program is one ctest entry: all its cases run in one process,
# which is what keeps the suite fast (a sanitizer build of a test program
# takes about a second just to start, and listing the cases at build time
# cost as much again). A program whose cases run long is split into SHARDS
# entries ("<target>.<i>of<n>"), each running every n-th case in a process
# of its own (GoogleTest's sharding), so that a long program does not hold
# up the end of a parallel run; the longest start first. Only failing cases
# are printed (--gtest_brief), each by its full name; a case that must run
# alone (a whole day) is a program of its own.
function(qel_add_gtest target)
  cmake_parse_arguments(ARG "" "SHARDS" "LABELS" ${ARGN})
  get_property(deferred DIRECTORY PROPERTY QEL_TEST_SECONDS_DEFERRED)
  if(NOT deferred)
    set_property(DIRECTORY PROPERTY QEL_TEST_SECONDS_DEFERRED ON)
    cmake_language(DEFER CALL qel_test_seconds)
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE 0 ${last})
    if(ARG_SHARDS EQUAL 1)
      set(test_name ${target})
    else()
      math(EXPR ordinal "${shard} + 1")
      set(test_name ${target}.${ordinal}of${ARG_SHARDS})
    endif()
    # Each entry runs in a folder of its own, emptied before each run: what
    # a program writes where it runs (its settings file, its logs) never meets
    # another shard's or an earlier run's.
    add_test(NAME ${test_name}
             COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/RunTestInOwnFolder.sh
                     ${CMAKE_CURRENT_BINARY_DIR}/test-runs/${test_name} $<TARGET_FILE:${target}> --gtest_brief=1)
    set(environment "QT_QPA_PLATFORM=offscreen")
    if(ARG_SHARDS GREATER 1)
      list(APPEND environment "GTEST_TOTAL_SHARDS=${ARG_SHARDS}" "GTEST_SHARD_INDEX=${shard}")
    endif()
    # A whole program takes longer than one case did: the preset's time-out
    # stays for the other tests. COST orders a parallel run, longest first
    # (the measured seconds of tests/test-seconds.txt replace it at the end of
    # the folder: qel_test_seconds).
    set_tests_properties(${test_name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 1200 COST ${ARG_SHARDS})
    if(ARG_LABELS)
      set_tests_properties(${test_name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
  endforeach()
  # A program labelled "threads" is one ThreadSanitizer builds: every such
  # program is listed, whichever way it was added.
  if("threads" IN_LIST ARG_LABELS)
    qel_thread_tests(${target})
  endif()
endfunction()

# qel_test_seconds()
# ctest starts the tests of a parallel run in the order of their COST,
# highest first, and a CI machine has no record of earlier runs to go by: a
# long program given no COST, or its shard count, started among the last and
# ran on alone while the other core had nothing left to do (a 100-second
# program at the end of a 320-second run). Every test named in
# tests/test-seconds.txt (its seconds in a ci run on two cores, QEL_JOBS=2)
# takes them as its COST. Run at the end of each folder that adds tests
# (qel_add_gtest arranges it), so it reaches the tests that add_test adds
# beside; a test not in the table keeps its own COST. Refresh the table after
# a ci test run with scripts/test-seconds.sh when a test's time changes much.
function(qel_test_seconds)
  get_property(loaded GLOBAL PROPERTY QEL_TEST_SECONDS_LOADED)
  if(NOT loaded)
    file(STRINGS ${PROJECT_SOURCE_DIR}/tests/test-seconds.txt lines REGEX "^[^#]")
    foreach(line ${lines})
      if(line MATCHES "^([^ ]+) +([0-9.]+)$")
        set_property(GLOBAL PROPERTY QEL_TEST_SECONDS_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
      endif()
    endforeach()
    set_property(GLOBAL PROPERTY QEL_TEST_SECONDS_LOADED ON)
  endif()
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test ${tests})
    get_property(seconds GLOBAL PROPERTY QEL_TEST_SECONDS_${test})
    if(seconds)
      set_tests_properties(${test} PROPERTIES COST ${seconds})
    endif()
  endforeach()
endfunction()

# qel_use_pch_everywhere()
# The standard and fmt headers most sources include (cmake/StdPch.h) took a
# good part of each compile unit's time, and there are some four hundred
# units in a tree: every library, tool and benchmark reuses one precompiled
# copy of them, made by the small library qel_std_pch with the same flags
# (position independent, as for the test header above). Test programs reuse
# the test header, which holds the same list; the fuzz program, compiled with
# the fuzzer's coverage, makes its own copy (fuzz/CMakeLists.txt). Called once, at the end of
# the top CMakeLists.txt, so it reaches every target of the tree.
#
# clang, and g++ in unoptimised builds (QEL_GNU_PCH, beside the compile
# options of the top CMakeLists.txt: fmt's optimisation pragma would leave a
# unit at -O0 seeing __OPTIMIZE__). The optimised g++ builds (the release
# station, its benchmark figures) read the standard headers themselves and
# keep their code position dependent.
function(qel_use_pch_everywhere)
  if(NOT QEL_PCH OR NOT (CMAKE_CXX_COMPILER_ID MATCHES "Clang" OR QEL_GNU_PCH))
    return()
  endif()
  add_library(qel_std_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/StdPch.cpp)
  target_link_libraries(qel_std_pch PRIVATE fmt::fmt)
  target_precompile_headers(qel_std_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/StdPch.h)
  target_compile_options(qel_std_pch PRIVATE -fPIC)
  qel_pch_producer(qel_std_pch)
  set(folders ${PROJECT_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
      if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$" OR reused OR target STREQUAL "qel_std_pch"
         OR target STREQUAL "qel_test_pch" OR folder MATCHES "/fuzz$")
        continue()
      endif()
      target_precompile_headers(${target} REUSE_FROM qel_std_pch)
      target_compile_options(${target} PRIVATE -fPIC)
      # The header is made with fmt's definitions (FMT_SHARED); a target that
      # does not link fmt itself takes them too, or g++ silently reads every
      # header again instead (the platform libraries, the workbook reader and
      # a few benchmarks: about 1.5 CPU-seconds a unit).
      target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:fmt::fmt,INTERFACE_COMPILE_DEFINITIONS>)
      set_target_properties(${target} PROPERTIES PCH_WARN_INVALID OFF)
    endforeach()
  endwhile()
endfunction()
