# Writes a C++ source that holds the bytes of a file as an array:
#   cmake -DINPUT=<file> -DOUTPUT=<source> -DNAMESPACE=<ns> -DSYMBOL=<name> -P embed.cmake
# The source defines <ns>::<name>Data and <ns>::<name>Size.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
# Sixteen bytes a line.
string(REGEX REPLACE "(................................)" "\\1\n    " lines "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${lines}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${name} at build time; edit the picture, not this file.
#include <cstddef>

namespace ${NAMESPACE} {

extern const unsigned char ${SYMBOL}Data[];
extern const std::size_t ${SYMBOL}Size;

const unsigned char ${SYMBOL}Data[] = {
    ${bytes}
};
const std::size_t ${SYMBOL}Size = ${size};

} // namespace ${NAMESPACE}
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
