cmake_minimum_required(VERSION 3.20)
# Fails when the libraries that TARGET links, all of them through every
# library it links (LINKS, worked out at configure time), hold the widgets:
# Qt6::Widgets, Qt's PrintSupport (built on them) or a library of the
# window. Usage: cmake -DTARGET=name -DLINKS="a;b;..." -P no-widgets.cmake
set(widgets Qt6::Widgets Qt6::PrintSupport karinam_board karinam_preview karinam_window
    karinam_qt_platform)
set(found)
foreach(library IN LISTS widgets)
    if(library IN_LIST LINKS)
        list(APPEND found ${library})
    endif()
endforeach()
if(found)
    message(FATAL_ERROR "${TARGET} links ${found}; all that it links: ${LINKS}")
endif()
message(STATUS "${TARGET} links no widgets: ${LINKS}")
