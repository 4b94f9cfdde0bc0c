# cmake -DFILES="a|b|…" -P CheckNoWidgets.cmake: fails when one of the programs
# needs the Qt Widgets library at run time (its dynamic section names it).
string(REPLACE "|" ";" files "${FILES}")
foreach(file IN LISTS files)
    execute_process(COMMAND readelf -d ${file} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0 OR NOT out MATCHES "libQt6Core")
        message(FATAL_ERROR "cannot read the libraries of ${file}")
    endif()
    if(out MATCHES "libQt6Widgets")
        message(FATAL_ERROR "${file} needs Qt Widgets")
    endif()
    message(STATUS "${file}: no Qt Widgets")
endforeach()
