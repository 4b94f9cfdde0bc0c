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

# Only a folder named screens/ or dialogs/ holds widgets (and the platform's
# widgets/ layer and the program itself): every other library is widget-free,
# which ruvo_check_widget_free asserts once every folder is read.
function(ruvo_path_holds_widgets dir out)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    if(rel MATCHES "(^|/)(screens|dialogs)$" OR rel MATCHES "^src/platform/widgets$"
       OR rel MATCHES "^src/app$")
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

# ruvo_add_library(name [SOURCES ...] DEPENDS ... [LIBS ...]): one library per
# folder, from every source of the folder unless SOURCES names them; widget-free
# unless the folder may hold widgets.
function(ruvo_add_library name)
    cmake_parse_arguments(A "" "" "SOURCES;DEPENDS;LIBS" ${ARGN})
    if(NOT A_SOURCES)
        ruvo_folder_sources(A_SOURCES)
    endif()
    add_library(${name} STATIC ${A_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${A_DEPENDS} ${A_LIBS})
    ruvo_path_holds_widgets(${CMAKE_CURRENT_SOURCE_DIR} widgets)
    if(widgets)
        ruvo_use_pch(${name})
    else()
        ruvo_widget_free(${name})
    endif()
endfunction()

# ruvo_add_executable(name SOURCES ... DEPENDS ... [LIBS ...] [WIDGETS]): a
# program is widget-free unless it says WIDGETS.
function(ruvo_add_executable name)
    cmake_parse_arguments(A "WIDGETS" "" "SOURCES;DEPENDS;LIBS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE ${A_DEPENDS} ${A_LIBS})
    if(A_WIDGETS)
        ruvo_use_pch(${name})
    else()
        ruvo_widget_free(${name})
    endif()
endfunction()

# ruvo_add_test(name SOURCES ... DEPENDS ... [LABELS ...] [WIDGET_FREE]): a test
# program on the shared fixtures; a WIDGET_FREE one links no widgets at all.
function(ruvo_add_test name)
    cmake_parse_arguments(A "WIDGET_FREE" "" "SOURCES;DEPENDS;LABELS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    if(A_WIDGET_FREE)
        target_link_libraries(${name} PRIVATE testsupport_main_base ${A_DEPENDS})
        ruvo_widget_free(${name})
    else()
        target_link_libraries(${name} PRIVATE testsupport ${A_DEPENDS})
        ruvo_use_pch(${name})
    endif()
    if(NOT A_LABELS)
        set(A_LABELS unit)
    endif()
    # The window-system stories wait on a real window manager: a machine busy
    # with the other tests makes their clicks race it, so they run alone.
    set(serial FALSE)
    if("e2e" IN_LIST A_LABELS)
        set(serial TRUE)
    endif()
    # A test that waits for an answer nobody gives (a message box left open)
    # fails after five minutes instead of holding the run.
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        DISCOVERY_MODE PRE_TEST
        PROPERTIES LABELS "${A_LABELS}"
                   TIMEOUT 300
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

# One test program per test folder, from every tst_*.cpp in it.
function(ruvo_add_folder_test name)
    cmake_parse_arguments(A "WIDGET_FREE" "" "DEPENDS;LABELS" ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    if(NOT found)
        return()
    endif()
    if(A_WIDGET_FREE)
        set(free WIDGET_FREE)
    endif()
    ruvo_add_test(${name} SOURCES ${found} DEPENDS ${A_DEPENDS} LABELS ${A_LABELS} ${free})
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
