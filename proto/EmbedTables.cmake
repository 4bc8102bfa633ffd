# Writes the cipher key material file into a C++ source as one string constant.
file(READ ${IN} content)
file(WRITE ${OUT} "// Generated from cipher-tables.txt; do not edit.\nextern const char kCipherTablesText[];\nconst char kCipherTablesText[] = R\"KELVIRA(${content})KELVIRA\";\n")
