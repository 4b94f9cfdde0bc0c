# Helpers that keep every folder's CMakeLists.txt to one call per target.

# Qt's test module puts every test target's absolute source and build folder
# on its command line, which would keep the compiler cache from serving a clone
# in another folder; tests find their files with TestSourcePath() instead.
get_target_property(_ruvo_test_defs Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER _ruvo_test_defs EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS ${_ruvo_test_defs})

# One precompiled header for every target; the others reuse it.
add_library(ruvo_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(ruvo_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::Network Qt6::Xml)
target_precompile_headers(ruvo_pch PUBLIC ${PROJECT_SOURCE_DIR}/cmake/pch.h)
target_compile_definitions(ruvo_pch PUBLIC
    RUVO_VERSION="${PROJECT_VERSION}")

function(ruvo_use_pch target)
    target_link_libraries(${target} PUBLIC ruvo_pch)
    target_precompile_headers(${target} REUSE_FROM ruvo_pch)
endfunction()

# ruvo_add_library(name SOURCES ... DEPENDS ... [LIBS ...])
function(ruvo_add_library name)
    cmake_parse_arguments(A "" "" "SOURCES;DEPENDS;LIBS" ${ARGN})
    add_library(${name} STATIC ${A_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${A_DEPENDS} ${A_LIBS})
    ruvo_use_pch(${name})
endfunction()

# ruvo_add_executable(name SOURCES ... DEPENDS ...)
function(ruvo_add_executable name)
    cmake_parse_arguments(A "" "" "SOURCES;DEPENDS;LIBS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE ${A_DEPENDS} ${A_LIBS})
    ruvo_use_pch(${name})
endfunction()

# ruvo_add_test(name SOURCES ... DEPENDS ... [LABELS ...])
function(ruvo_add_test name)
    cmake_parse_arguments(A "" "" "SOURCES;DEPENDS;LABELS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE testsupport ${A_DEPENDS})
    ruvo_use_pch(${name})
    if(NOT A_LABELS)
        set(A_LABELS unit)
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        DISCOVERY_MODE PRE_TEST
        PROPERTIES LABELS "${A_LABELS}"
                   ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# The sources of a folder: every .cpp, .h, .ui and .qrc beside its CMakeLists.txt
# and in its sub-folders, so that parallel work never edits the same list.
function(ruvo_folder_sources out)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# One test program per test folder, from every tst_*.cpp in it.
function(ruvo_add_folder_test name)
    cmake_parse_arguments(A "" "" "DEPENDS;LABELS" ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    if(NOT found)
        return()
    endif()
    ruvo_add_test(${name} SOURCES ${found} DEPENDS ${A_DEPENDS} LABELS ${A_LABELS})
endfunction()
