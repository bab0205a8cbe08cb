# One licence, the MIT licence (Expat), wherever the project states one: the
# LICENSE file, the Debian copyright file (its every License field), the
# AppStream metadata and faxkey --version.
# Expects SOURCE (the source tree), METAINFO (the built metainfo file) and
# FAXKEY (the built program).

set(problems "")
macro(problem text)
    string(APPEND problems "\n  ${text}")
endmacro()

file(READ ${SOURCE}/LICENSE licence)
string(REGEX REPLACE "[ \n]+" " " licence "${licence}")
foreach(phrase "Permission is hereby granted, free of charge, to any person obtaining a copy"
               "The above copyright notice and this permission notice shall be included in all copies"
               "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND")
    string(FIND "${licence}" "${phrase}" at)
    if(at EQUAL -1)
        problem("LICENSE lacks the Expat text \"${phrase}\"")
    endif()
endforeach()

file(STRINGS ${SOURCE}/debian/copyright fields REGEX "^License:")
if(NOT fields)
    problem("debian/copyright names no licence")
endif()
foreach(field IN LISTS fields)
    if(NOT field STREQUAL "License: Expat")
        problem("debian/copyright: \"${field}\" instead of \"License: Expat\"")
    endif()
endforeach()
file(READ ${SOURCE}/debian/copyright copyright)
string(FIND "${copyright}" "Permission is hereby granted, free of charge" at)
if(at EQUAL -1)
    problem("debian/copyright does not give the Expat licence's text")
endif()

file(READ ${METAINFO} metainfo)
if(NOT metainfo MATCHES "<project_license>MIT</project_license>")
    problem("the metainfo's project_license is not MIT")
endif()

execute_process(COMMAND ${FAXKEY} --version OUTPUT_VARIABLE version RESULT_VARIABLE code)
if(NOT code EQUAL 0 OR NOT version MATCHES "MIT \\(Expat\\)")
    problem("faxkey --version (status ${code}) does not name the MIT licence (Expat):\n${version}")
endif()

if(problems)
    message(FATAL_ERROR "The licence is not stated alike everywhere:${problems}")
endif()
