# Fails when a source of one layer includes a header of a layer above it:
#   cmake -DSOURCE_DIR=<src> -P layers.cmake
# The layers from the bottom up; each may include its own headers and those
# of the layers below.
set(layers toolkit entry experiments grading app)

set(violations "")
foreach(layer IN LISTS layers)
    list(FIND layers ${layer} rank)
    file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
        ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
    foreach(source IN LISTS sources)
        file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        foreach(line IN LISTS includes)
            if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^/>\"]+)/([^>\"]*)")
                continue()
            endif()
            set(target_layer ${CMAKE_MATCH_1})
            list(FIND layers "${target_layer}" target_rank)
            if(target_rank GREATER rank)
                string(APPEND violations
                    "  ${source} includes ${target_layer}/${CMAKE_MATCH_2}, a layer above ${layer}\n")
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations)
    string(JOIN " <- " order ${layers})
    message(FATAL_ERROR "Includes that point up the layers (${order}):\n${violations}")
endif()
