# Run by ctest (through the TEST_INCLUDE_FILES of tessaly_test): lists the
# tests of one GoogleTest executable and registers one ctest test per test
# suite, which runs every case of that suite in one process.
#
# A test process under the sanitizers costs far more to start and end (the
# sanitizer's start, the leak scan at exit, Qt's start in the Qt suites) than
# most of its cases cost to run, and the cases of a suite share their fixture:
# one process per suite keeps that cost once per suite. Every case still
# runs; gtest's output, which ctest shows for a failed test, names each
# failing case ("[  FAILED  ] Suite.Case"), and the suite fails with it. The
# main of the tests puts the program-wide state back before every case, so a
# case sees what it would see alone.
#
# In: TEST_EXECUTABLE, TEST_TARGET, CTEST_FILE, TEST_ENVIRONMENT (a list),
# TEST_WORKING_DIR, TEST_TIMEOUT (seconds the listing may take).
execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  TIMEOUT ${TEST_TIMEOUT}
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE listing_result)
if(NOT listing_result EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${listing_result}):\n${listing}\n${listing_errors}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
set(suite "")
set(cases 0)
macro(flush_suite)
  if(NOT suite STREQUAL "" AND cases GREATER 0)
    # The ctest name is the suite's, so `ctest -R Suite` still finds it;
    # a suite name two executables share gets the target's name in front.
    set(name "${suite}")
    list(FIND TESSALY_SUITES_SEEN "${name}" seen)
    if(NOT seen EQUAL -1)
      set(name "${TEST_TARGET}:${suite}")
    endif()
    list(APPEND TESSALY_SUITES_SEEN "${name}")
    string(APPEND script
      "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
      " ENVIRONMENT [==[${TEST_ENVIRONMENT}]==] LABELS [==[${TEST_TARGET}]==])\n")
  endif()
endmacro()
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
    flush_suite()
    set(suite "${CMAKE_MATCH_1}")
    set(cases 0)
  elseif(line MATCHES "^  [^ ]")
    math(EXPR cases "${cases} + 1")
  endif()
endforeach()
flush_suite()
if(script STREQUAL "")
  string(APPEND script "add_test([==[${TEST_TARGET}_HAS_NO_TESTS]==] [==[${TEST_TARGET}_HAS_NO_TESTS]==])\n")
endif()
file(WRITE "${CTEST_FILE}" "${script}")
