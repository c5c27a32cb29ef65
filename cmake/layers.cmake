# nomina_layer(<target> [USES <libraries>...] [EXCEPT <source>])
#
# Makes a static library of the sources in the current folder. Headers are included by their path from the project's
# root, but the root itself is on nobody's include path: a layer publishes only its own folder, through a link in the
# build tree, so that including a layer that is not among USES fails to compile. EXCEPT leaves out the source
# of a program or a shared library that is built beside the layer.
function(nomina_layer target)
    cmake_parse_arguments(PARSE_ARGV 1 layer "" "EXCEPT" "USES")
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(include_root ${PROJECT_BINARY_DIR}/include/${target})
    cmake_path(GET folder PARENT_PATH parent)
    file(MAKE_DIRECTORY ${include_root}/${parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${include_root}/${folder} SYMBOLIC)

    file(GLOB sources CONFIGURE_DEPENDS *.cpp *.hpp)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${layer_EXCEPT})
    add_library(${target} STATIC ${sources})
    set_target_properties(${target} PROPERTIES LINKER_LANGUAGE CXX)
    target_include_directories(${target} PUBLIC ${include_root})
    target_link_libraries(${target} PUBLIC ${layer_USES})
endfunction()

# nomina_tests(<folder> USES <libraries>... [ALSO_ON_POSTGRESQL])
#
# Makes one test program of the sources in a folder under tests/: platform/core gives test_platform_core.
function(nomina_tests folder)
    cmake_parse_arguments(PARSE_ARGV 1 tests "ALSO_ON_POSTGRESQL" "" "USES")
    string(REPLACE "/" "_" target test_${folder})
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.hpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${target} ${sources})
    set_target_properties(${target} PROPERTIES LINKER_LANGUAGE CXX RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    target_link_libraries(${target} PRIVATE ${tests_USES} GTest::gmock_main)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
    if(tests_ALSO_ON_POSTGRESQL)
        add_test(NAME ${target}.postgresql COMMAND ${target} --gtest_brief=1)
        # The whole program counts as one test: it starts first, and has longer than the others.
        set_tests_properties(${target}.postgresql PROPERTIES
            ENVIRONMENT NOMINA_TEST_BACKEND=postgresql COST 100 TIMEOUT 1800)
    endif()
endfunction()
