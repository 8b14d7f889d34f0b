# pyrelle_add_gtest(NAME SOURCES... LIBS ...): a GoogleTest executable, each test registered with CTest.
function(pyrelle_add_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock ${ARG_LIBS})
    # Parameterised cases are named by their rows (CaseName), not by a dump of their values.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
        PROPERTIES ENVIRONMENT "${PYRELLE_QT_TEST_ENV}")
endfunction()

# pyrelle_add_qttest(NAME SOURCES... LIBS ...): a Qt Test executable run under the offscreen platform.
function(pyrelle_add_qttest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${PYRELLE_QT_TEST_ENV}" TIMEOUT 120)
endfunction()
