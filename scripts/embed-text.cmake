# Writes INPUT into OUTPUT as the C++ string returned by quoril::StoredFormText().
file(READ "${INPUT}" content)
set(delim "QUORILDFM")
file(WRITE "${OUTPUT}" "// Generated from ${INPUT}; do not edit.\n#include <string_view>\nnamespace quoril {\nstd::string_view StoredFormText() {\n    return R\"${delim}(${content})${delim}\";\n}\n}  // namespace quoril\n")
