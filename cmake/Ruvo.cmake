# Helpers that keep every folder's CMakeLists.txt to one call per target.

# Qt's test module puts every test target's absolute source and build folder
# on its command line, which would keep the compiler cache from serving a clone
# in another folder; tests find their files with TestSourcePath() instead.
get_target_property(_ruvo_test_defs Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER _ruvo_test_defs EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS ${_ruvo_test_defs})

# Two precompiled headers: one without widgets for the libraries that must run
# without them (the open sale, its engines, the database tool and the
# benchmarks on them), and one with them for the screens. Every other target
# reuses one of the two.
add_library(ruvo_pch_base STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(ruvo_pch_base PUBLIC Qt6::Core Qt6::Gui Qt6::Sql Qt6::Network Qt6::Xml)
target_precompile_headers(ruvo_pch_base PUBLIC ${PROJECT_SOURCE_DIR}/cmake/pch_base.h)
target_compile_definitions(ruvo_pch_base PUBLIC
    RUVO_VERSION="${PROJECT_VERSION}")

add_library(ruvo_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(ruvo_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::Network Qt6::Xml)
target_precompile_headers(ruvo_pch PUBLIC ${PROJECT_SOURCE_DIR}/cmake/pch.h)
target_compile_definitions(ruvo_pch PUBLIC
    RUVO_VERSION="${PROJECT_VERSION}")

function(ruvo_use_pch target)
    target_link_libraries(${target} PUBLIC ruvo_pch)
    target_precompile_headers(${target} REUSE_FROM ruvo_pch)
endfunction()

# A target that must never link Qt Widgets: it takes the widget-free header and
# is checked once every folder is read (ruvo_check_widget_free).
function(ruvo_widget_free target)
    target_link_libraries(${target} PUBLIC ruvo_pch_base)
    target_precompile_headers(${target} REUSE_FROM ruvo_pch_base)
    set_property(GLOBAL APPEND PROPERTY RUVO_WIDGET_FREE_TARGETS ${target})
endfunction()

# ruvo_add_library(name SOURCES ... DEPENDS ... [LIBS ...] [WIDGET_FREE])
function(ruvo_add_library name)
    cmake_parse_arguments(A "WIDGET_FREE" "" "SOURCES;DEPENDS;LIBS" ${ARGN})
    add_library(${name} STATIC ${A_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${A_DEPENDS} ${A_LIBS})
    if(A_WIDGET_FREE)
        ruvo_widget_free(${name})
    else()
        ruvo_use_pch(${name})
    endif()
endfunction()

# ruvo_add_executable(name SOURCES ... DEPENDS ... [WIDGET_FREE])
function(ruvo_add_executable name)
    cmake_parse_arguments(A "WIDGET_FREE" "" "SOURCES;DEPENDS;LIBS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE ${A_DEPENDS} ${A_LIBS})
    if(A_WIDGET_FREE)
        ruvo_widget_free(${name})
    else()
        ruvo_use_pch(${name})
    endif()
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
    # The window-system stories wait on a real window manager: a machine busy
    # with the other tests makes their clicks race it, so they run alone.
    set(serial FALSE)
    if("e2e" IN_LIST A_LABELS)
        set(serial TRUE)
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        DISCOVERY_MODE PRE_TEST
        PROPERTIES LABELS "${A_LABELS}"
                   ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                   RUN_SERIAL ${serial})
endfunction()

# The sources of a folder: every .cpp, .h, .ui and .qrc beside its CMakeLists.txt
# and in its sub-folders, so that parallel work never edits the same list. A
# sub-folder with a CMakeLists.txt of its own is a target of its own and is left out.
function(ruvo_folder_sources out)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    file(GLOB_RECURSE own CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
    foreach(list IN LISTS own)
        get_filename_component(folder ${list} DIRECTORY)
        list(FILTER found EXCLUDE REGEX "^${folder}/")
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# A folder that holds two targets, one of them without widgets: `names` are
# base names (LineAdd, db/Query) of .h/.cpp pairs or single headers. Sets
# `named_out` to those files and `rest_out` to every other source of the folder.
function(ruvo_split_sources named_out rest_out)
    ruvo_folder_sources(all)
    set(named)
    foreach(name IN LISTS ARGN)
        foreach(ext h cpp ui)
            set(file ${CMAKE_CURRENT_SOURCE_DIR}/${name}.${ext})
            if(EXISTS ${file})
                list(APPEND named ${file})
            endif()
        endforeach()
    endforeach()
    set(rest ${all})
    list(REMOVE_ITEM rest ${named})
    set(${named_out} ${named} PARENT_SCOPE)
    set(${rest_out} ${rest} PARENT_SCOPE)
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

# Fails the configure when a widget-free target (ruvo_widget_free) gains Qt
# Widgets anywhere in its link libraries, directly or through another target.
function(ruvo_links_of target out)
    set(links)
    foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        get_target_property(value ${target} ${prop})
        if(value)
            list(APPEND links ${value})
        endif()
    endforeach()
    set(clean)
    foreach(link IN LISTS links)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
        if(NOT link MATCHES "^\\$<")
            list(APPEND clean ${link})
        endif()
    endforeach()
    set(${out} ${clean} PARENT_SCOPE)
endfunction()

function(ruvo_check_widget_free)
    get_property(targets GLOBAL PROPERTY RUVO_WIDGET_FREE_TARGETS)
    foreach(target IN LISTS targets)
        set(queue ${target})
        set(seen ${target})
        while(queue)
            list(POP_FRONT queue current)
            ruvo_links_of(${current} links)
            foreach(link IN LISTS links)
                if(link MATCHES "Widgets")
                    message(FATAL_ERROR
                        "${target} must not link Qt Widgets, but ${current} links ${link}")
                endif()
                if(TARGET ${link} AND NOT link IN_LIST seen)
                    list(APPEND seen ${link})
                    list(APPEND queue ${link})
                endif()
            endforeach()
        endwhile()
    endforeach()
endfunction()

cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL ruvo_check_widget_free)
