# Fails when a layer reaches above itself or into the widgets:
#   cmake -DSOURCE_DIR=<src> -DWIDGET_HEADER_DIRS=<dirs> -DLINKS_FILE=<file> -P layers.cmake
#
# The layers, each with the layers whose headers it may include (its own
# among them). The number core, entry, experiments and grading are the
# window-free layers: they include no Qt Widgets or Qt Gui header and link
# no widget library, so their tests and fuzzers start without a display.
cmake_minimum_required(VERSION 3.25)

set(layers numbers toolkit entry experiments grading app)
set(uses_numbers numbers)
set(uses_toolkit numbers toolkit)
set(uses_entry numbers entry)
set(uses_experiments numbers entry experiments)
set(uses_grading numbers entry experiments grading)
set(uses_app numbers toolkit entry experiments grading app)
set(window_free numbers entry experiments grading)
string(REPLACE "|" ";" WIDGET_HEADER_DIRS "${WIDGET_HEADER_DIRS}")
# What a window-free layer must not link, directly or through another library.
set(widget_libraries diheng_toolkit diheng_app Qt6::Widgets Qt6::Gui JPEG::JPEG)

set(violations "")
foreach(layer IN LISTS layers)
    file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
        ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
    foreach(source IN LISTS sources)
        file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        foreach(line IN LISTS includes)
            if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^/>\"]+)/([^>\"]*)")
                set(target_layer ${CMAKE_MATCH_1})
                list(FIND layers "${target_layer}" known)
                list(FIND uses_${layer} "${target_layer}" allowed)
                if(known GREATER -1 AND allowed EQUAL -1)
                    string(APPEND violations
                        "  ${source} includes ${target_layer}/${CMAKE_MATCH_2}, a layer ${layer} may not use\n")
                endif()
                if(target_layer MATCHES "^Qt(Widgets|Gui)$" AND layer IN_LIST window_free)
                    string(APPEND violations
                        "  ${source} includes ${target_layer}/${CMAKE_MATCH_2}, a widget header\n")
                endif()
            elseif(layer IN_LIST window_free AND line MATCHES "^[ \t]*#[ \t]*include[ \t]*<(Q[A-Za-z0-9_]+)>")
                set(header ${CMAKE_MATCH_1})
                foreach(dir IN LISTS WIDGET_HEADER_DIRS)
                    if(EXISTS "${dir}/${header}")
                        string(APPEND violations
                            "  ${source} includes <${header}>, a header of ${dir}\n")
                    endif()
                endforeach()
            endif()
        endforeach()
    endforeach()
endforeach()

# LINKS_FILE sets links_<layer>: every library the layer's target links,
# directly or through others, as the build found it.
include(${LINKS_FILE})
foreach(layer IN LISTS window_free)
    foreach(library IN LISTS widget_libraries)
        if(library IN_LIST links_${layer})
            string(APPEND violations "  diheng_${layer} links ${library}, a widget library\n")
        endif()
    endforeach()
endforeach()

if(violations)
    message(FATAL_ERROR "Layer violations:\n${violations}")
endif()
