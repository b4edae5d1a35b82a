# Turns a file into a C array, so the binary carries it and finds it
# wherever it is run from.
#   cmake -DIN=file -DOUT=header.h -DNAME=symbol -P embed_file.cmake
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" length)
math(EXPR size "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUT}" "// Made from ${IN} by embed_file.cmake; do not edit.\n#pragma once\n"
  "static const unsigned char ${NAME}[${size}] = {\n    ${bytes}\n};\n")
