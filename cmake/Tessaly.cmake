# One function per kind of target, refusing arguments it does not know, so a
# typo in a folder's CMakeLists stops the configure instead of being ignored.
include_guard(GLOBAL)

function(_tessaly_refuse_unparsed fn)
  if(ARGN)
    message(FATAL_ERROR "${fn}: unknown arguments: ${ARGN}")
  endif()
endfunction()

# Compiles a target's sources a few at a time in one unit (TESSALY_UNITY): most
# of a unit's cost is parsing the same headers (the standard library, gtest,
# Qt), which a combined unit does once. Names a file keeps to itself (an
# anonymous namespace, a static function) must then differ between the files
# of one target; a clash stops the build, and the answer is a more precise
# name. A source that cannot share a unit sets SKIP_UNITY_BUILD_INCLUSION.
function(_tessaly_unity target batch)
  if(TESSALY_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
    # g++ warns of a class deriving from a file's own class (a test fixture
    # in an anonymous namespace) once that file is included, as it is in a
    # combined unit; the file is still compiled once, so that warning says
    # nothing there.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# What every test runs with, so that no test job reaches a printer of the
# machine: the print system is pointed at a server that never exists, so Qt's
# print support and the print program VELBRIS see no queue, whatever printers
# the machine has, and print only to the recording printer or the PDF route.
set(TESSALY_TEST_PRINTING "CUPS_SERVER=${CMAKE_BINARY_DIR}/no-print-server/cups.sock")

# tessaly_library(NAME <target> SOURCES ... [DEPS ...] [PUBLIC_DEPS ...])
# Headers are included as "<folder>/<header>" from the project root.
function(tessaly_library)
  cmake_parse_arguments(T "" "NAME" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  _tessaly_refuse_unparsed(tessaly_library ${T_UNPARSED_ARGUMENTS})
  if(NOT T_NAME OR NOT T_SOURCES)
    message(FATAL_ERROR "tessaly_library: NAME and SOURCES are required")
  endif()
  add_library(${T_NAME} STATIC ${T_SOURCES})
  _tessaly_unity(${T_NAME} ${TESSALY_UNITY_BATCH})
  target_include_directories(${T_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${T_NAME} PUBLIC tessaly_options ${T_PUBLIC_DEPS} PRIVATE ${T_DEPS})
endfunction()

# tessaly_test(NAME <target> SOURCES ... [DEPS ...])
function(tessaly_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;DEPS" ${ARGN})
  _tessaly_refuse_unparsed(tessaly_test ${T_UNPARSED_ARGUMENTS})
  if(NOT T_NAME OR NOT T_SOURCES)
    message(FATAL_ERROR "tessaly_test: NAME and SOURCES are required")
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  _tessaly_unity(${T_NAME} ${TESSALY_UNITY_BATCH})
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${T_NAME} PRIVATE tessaly_options tessaly_test_support ${T_DEPS} GTest::gtest GTest::gmock)
  # Marks the tests' own code for the sanitizer options of tessaly_options.
  set_target_properties(${T_NAME} PROPERTIES TESSALY_TEST_CODE ON)
  if(TESSALY_SANITIZE)
    # A sanitized test program is linked at a fixed address: as a
    # position-independent program each start spent a third of a second
    # relocating two million addresses, for every one of the suite's
    # hundreds of processes. The programs the user starts stay
    # position-independent.
    target_link_options(${T_NAME} PRIVATE -no-pie)
  endif()
  target_compile_definitions(${T_NAME} PRIVATE
    TESSALY_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    TESSALY_GOLDEN="${PROJECT_SOURCE_DIR}/tests/golden")
  # One ctest test per test suite, listed when ctest starts (see
  # cmake/TessalySuites.cmake). Listing a sanitized Qt suite on a busy
  # machine takes longer than a few seconds, hence the long timeout.
  set(_base "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}")
  file(GENERATE OUTPUT "${_base}_include.cmake" CONTENT
"if(EXISTS \"$<TARGET_FILE:${T_NAME}>\")
  if(NOT EXISTS \"${_base}_suites.cmake\" OR
     NOT \"${_base}_suites.cmake\" IS_NEWER_THAN \"$<TARGET_FILE:${T_NAME}>\" OR
     NOT \"${_base}_suites.cmake\" IS_NEWER_THAN \"${PROJECT_SOURCE_DIR}/cmake/TessalySuites.cmake\" OR
     NOT \"${_base}_suites.cmake\" IS_NEWER_THAN \"${_base}_include.cmake\")
    set(TEST_EXECUTABLE [==[$<TARGET_FILE:${T_NAME}>]==])
    set(TEST_TARGET ${T_NAME})
    set(CTEST_FILE [==[${_base}_suites.cmake]==])
    set(TEST_ENVIRONMENT [==[QT_QPA_PLATFORM=offscreen;TZ=UTC;LC_ALL=C;${TESSALY_TEST_PRINTING}]==])
    set(TEST_WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
    set(TEST_TIMEOUT 300)
    include([==[${PROJECT_SOURCE_DIR}/cmake/TessalySuites.cmake]==])
  endif()
  include([==[${_base}_suites.cmake]==])
else()
  add_test(${T_NAME}_NOT_BUILT ${T_NAME}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_base}_include.cmake")
endfunction()

# Adds every listed folder that already has a CMakeLists.txt. A folder that
# holds sources but no CMakeLists.txt stops the configure: its code would
# otherwise be left out of the build without a word.
function(tessaly_add_folders)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    else()
      file(GLOB _orphans ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
      if(_orphans)
        message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${dir} holds sources but no CMakeLists.txt")
      endif()
    endif()
  endforeach()
endfunction()

# tessaly_test_folder(NAME <target> DEPS ... [ALONE <file> ...])
# Every *_test.cpp of the calling folder into <target>; files ending in
# _qt_test.cpp draw through Qt and go into <target>_qt, which also links the
# Qt backend. ALONE names files compiled on their own, outside the combined
# units: tests of sibling screens that keep the same short names to themselves
# (a `c` for the columns, a `Loan` for the rig's row).
function(tessaly_test_folder)
  cmake_parse_arguments(T "" "NAME" "DEPS;ALONE" ${ARGN})
  _tessaly_refuse_unparsed(tessaly_test_folder ${T_UNPARSED_ARGUMENTS})
  if(NOT T_NAME)
    message(FATAL_ERROR "tessaly_test_folder: NAME is required")
  endif()
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  set(_qt_tests ${_tests})
  list(FILTER _tests EXCLUDE REGEX "_qt_test\\.cpp$")
  list(FILTER _qt_tests INCLUDE REGEX "_qt_test\\.cpp$")
  foreach(_alone IN LISTS T_ALONE)
    set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${_alone} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
  if(_tests)
    tessaly_test(NAME ${T_NAME} SOURCES ${_tests} DEPS ${T_DEPS})
  endif()
  if(_qt_tests)
    find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
    tessaly_test(NAME ${T_NAME}_qt SOURCES ${_qt_tests} DEPS ${T_DEPS} platform_qt Qt6::Widgets Qt6::Test)
  endif()
endfunction()

# tessaly_fuzz_target(NAME <name> [DEPS ...])
# fuzz/<name>.cpp as the libFuzzer executable fuzz_<name>, built by fuzz_all.
function(tessaly_fuzz_target)
  cmake_parse_arguments(T "" "NAME" "DEPS" ${ARGN})
  _tessaly_refuse_unparsed(tessaly_fuzz_target ${T_UNPARSED_ARGUMENTS})
  if(NOT T_NAME)
    message(FATAL_ERROR "tessaly_fuzz_target: NAME is required")
  endif()
  add_executable(fuzz_${T_NAME} ${CMAKE_CURRENT_SOURCE_DIR}/${T_NAME}.cpp)
  target_include_directories(fuzz_${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(fuzz_${T_NAME} PRIVATE tessaly_options fuzz_support ${T_DEPS})
  target_link_options(fuzz_${T_NAME} PRIVATE -fsanitize=fuzzer)
  if(NOT TARGET fuzz_all)
    add_custom_target(fuzz_all)
  endif()
  add_dependencies(fuzz_all fuzz_${T_NAME})
  set_property(GLOBAL APPEND PROPERTY TESSALY_FUZZ_TARGETS ${T_NAME})
endfunction()

# The libraries stand in floors, each using only its own room or the floors
# below: platform; common; the program state (almgui_core, keygui_core); the
# import and the statement model; the two frames several screen folders share
# (the holdings frame, the parameter frame); the screen folders; the scenario
# list with the opening of a scenario and the save of the changed screens; the
# backup, restore and upgrade, which read the screen folders' files and open
# the scenario again; the shell, above the screens it opens; the screen list.
# Ostrina's rooms stand among them: its data entry above its output, its
# files table above the readers it holds, its backup and restore and its
# Analyze above the table, then its shell and its screen list;
# platform_qt (and its chart control, platform_qt_chart) only for the programs
# and the tests.
# Above platform, each library is a room of its floor: a link or an include
# that reaches a floor above, or a room beside its own on the same floor,
# stops the configure, and so does either program's code using the other's:
# they share only common and platform. Platform's libraries keep their own
# order, which the link graph holds (a circle there does not link).
function(_tessaly_layer target out)
  if(target MATCHES "^platform_qt(_chart)?$")
    set(rank 100)
  elseif(target MATCHES "^platform_")
    set(rank 0)
  elseif(target STREQUAL "common")
    set(rank 10)
  elseif(target MATCHES "^(almgui|keygui)_core$")
    set(rank 20)
  elseif(target MATCHES "^almgui_(import|statement)$")
    set(rank 30)
  elseif(target MATCHES "^almgui_(holdings|param_frame)$")
    set(rank 40)
  elseif(target STREQUAL "keygui_entry")
    set(rank 55)
  elseif(target MATCHES "^(almgui_scenarios|keygui_files)$")
    set(rank 60)
  elseif(target MATCHES "^(almgui_backup|keygui_backup|keygui_analysis)$")
    set(rank 70)
  elseif(target MATCHES "^(almgui|keygui)_shell$")
    set(rank 80)
  elseif(target MATCHES "^(almgui|keygui)_screens$")
    set(rank 90)
  elseif(target MATCHES "^(almgui|keygui)_icons$")
    set(rank -1)  # the programs' pictures, beside their main.cpp
  elseif(target MATCHES "^(almgui|keygui)_")
    set(rank 50)
  else()
    set(rank -1)  # not one of the layered libraries
  endif()
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

# The library whose folder a header of the tree's own include form
# ("<floor>/<folder>/<header>", or "common/<header>") is in, or "" for any
# other header (the standard library's, an outside one).
function(_tessaly_header_library header out)
  if(header MATCHES "^common/")
    set(${out} common PARENT_SCOPE)
  elseif(header MATCHES "^(platform|almgui|keygui)/([a-z_]+)/")
    set(${out} "${CMAKE_MATCH_1}_${CMAKE_MATCH_2}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# Why <user> may not use <used>, or "" when it may; <what> names the use in
# the message ("links ...", "includes ...").
function(_tessaly_layer_refusal user used what out)
  _tessaly_layer(${user} rank)
  _tessaly_layer("${used}" used_rank)
  set(why "")
  if(rank LESS 0)
  elseif((user MATCHES "^keygui_" AND used MATCHES "^almgui_") OR (user MATCHES "^almgui_" AND used MATCHES "^keygui_"))
    set(why "${what}, a library of the other program")
  elseif(used_rank GREATER rank)
    set(why "${what}, a library of a layer above its own")
  elseif(rank GREATER 0 AND rank LESS 100 AND used_rank EQUAL rank AND NOT used STREQUAL user)
    set(why "${what}, a library beside its own on one layer")
  endif()
  set(${out} "${why}" PARENT_SCOPE)
endfunction()

# tessaly_check_layers(<target> ...)
# Each target's links, and the includes of every source and header of a
# library's folder (the target's TESSALY_LAYER_DIR, else its own folder; the
# helper targets CMake makes beside a library share its name's start but not
# its folder's rank).
function(tessaly_check_layers)
  foreach(target ${ARGN})
    get_target_property(deps ${target} LINK_LIBRARIES)
    foreach(dep ${deps})
      _tessaly_layer_refusal(${target} "${dep}" "${target} links ${dep}" why)
      if(why)
        message(FATAL_ERROR "${why}")
      endif()
    endforeach()
    _tessaly_layer(${target} rank)
    if(rank LESS 0)
      continue()
    endif()
    get_target_property(dir ${target} TESSALY_LAYER_DIR)
    get_target_property(type ${target} TYPE)
    if(NOT dir AND type STREQUAL "STATIC_LIBRARY")
      get_target_property(dir ${target} SOURCE_DIR)
    endif()
    if(NOT dir)
      continue()
    endif()
    file(GLOB files ${dir}/*.h ${dir}/*.cpp)
    foreach(file ${files})
      file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(line ${lines})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
        _tessaly_header_library("${header}" used)
        if(used)
          file(RELATIVE_PATH shown ${dir} ${file})
          _tessaly_layer_refusal(${target} ${used} "${target}'s ${shown} includes ${header} of ${used}" why)
          if(why)
            message(FATAL_ERROR "${why}")
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

# tessaly_function_sanitizer(<interface target>)
# Adds -fsanitize=function where the compiler has it (clang, for C++): a call
# through a pointer of another type than the function's, as into an outside
# library's entry, then stops the run instead of passing unnoticed.
function(tessaly_function_sanitizer target)
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS "-fsanitize=function")
  set(CMAKE_REQUIRED_LINK_OPTIONS "-fsanitize=function")
  check_cxx_source_compiles("int main() { return 0; }" TESSALY_HAS_FUNCTION_SANITIZER)
  if(TESSALY_HAS_FUNCTION_SANITIZER)
    target_compile_options(${target} INTERFACE -fsanitize=function)
    target_link_options(${target} INTERFACE -fsanitize=function)
  endif()
endfunction()
