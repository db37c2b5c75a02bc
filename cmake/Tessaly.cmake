# One function per kind of target, refusing arguments it does not know, so a
# typo in a folder's CMakeLists stops the configure instead of being ignored.
include_guard(GLOBAL)

function(_tessaly_refuse_unparsed fn)
  if(ARGN)
    message(FATAL_ERROR "${fn}: unknown arguments: ${ARGN}")
  endif()
endfunction()

# tessaly_library(NAME <target> SOURCES ... [DEPS ...] [PUBLIC_DEPS ...])
# Headers are included as "<folder>/<header>" from the project root.
function(tessaly_library)
  cmake_parse_arguments(T "" "NAME" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  _tessaly_refuse_unparsed(tessaly_library ${T_UNPARSED_ARGUMENTS})
  if(NOT T_NAME OR NOT T_SOURCES)
    message(FATAL_ERROR "tessaly_library: NAME and SOURCES are required")
  endif()
  add_library(${T_NAME} STATIC ${T_SOURCES})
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
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${T_NAME} PRIVATE tessaly_options tessaly_test_support ${T_DEPS} GTest::gtest GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE
    TESSALY_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    TESSALY_GOLDEN="${PROJECT_SOURCE_DIR}/tests/golden")
  # NO_PRETTY_VALUES: a parameter without a name generator shows as its
  # index, never as "GetParam() = ...-byte object <hex>". Listing a sanitized
  # Qt suite on a busy machine takes longer than the default five seconds,
  # which fails the whole run before a test starts.
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES DISCOVERY_TIMEOUT 300
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=UTC;LC_ALL=C")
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

# tessaly_test_folder(NAME <target> DEPS ...)
# Every *_test.cpp of the calling folder into <target>; files ending in
# _qt_test.cpp draw through Qt and go into <target>_qt, which also links the
# Qt backend.
function(tessaly_test_folder)
  cmake_parse_arguments(T "" "NAME" "DEPS" ${ARGN})
  _tessaly_refuse_unparsed(tessaly_test_folder ${T_UNPARSED_ARGUMENTS})
  if(NOT T_NAME)
    message(FATAL_ERROR "tessaly_test_folder: NAME is required")
  endif()
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  set(_qt_tests ${_tests})
  list(FILTER _tests EXCLUDE REGEX "_qt_test\\.cpp$")
  list(FILTER _qt_tests INCLUDE REGEX "_qt_test\\.cpp$")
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

# The libraries stand in layers, each linking only its own layer or those
# below: platform, common, almgui/core (below every subsystem), the
# subsystems, almgui/screens on top; platform_qt only for the programs and
# the tests. A library that links one above it stops the configure.
function(_tessaly_layer target out)
  if(target STREQUAL "platform_qt")
    set(rank 5)
  elseif(target MATCHES "^platform_")
    set(rank 0)
  elseif(target STREQUAL "common")
    set(rank 1)
  elseif(target STREQUAL "almgui_core")
    set(rank 2)
  elseif(target STREQUAL "almgui_screens")
    set(rank 4)
  elseif(target MATCHES "^almgui_")
    set(rank 3)
  else()
    set(rank -1)  # not one of the layered libraries
  endif()
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

function(tessaly_check_layers)
  foreach(target ${ARGN})
    _tessaly_layer(${target} rank)
    get_target_property(deps ${target} LINK_LIBRARIES)
    foreach(dep ${deps})
      _tessaly_layer("${dep}" dep_rank)
      if(rank GREATER_EQUAL 0 AND dep_rank GREATER rank)
        message(FATAL_ERROR "${target} links ${dep}, a library of a layer above its own")
      endif()
    endforeach()
  endforeach()
endfunction()
