# The names the installed desktop files give each other, as a desktop uses
# them: the desktop entry's Exec and Icon, the AppStream metadata's programs
# and desktop id, and the media types both announce. desktop-file-validate
# and appstreamcli check each file on its own and none of these.
# Expects BUILD (a built tree) and WORK (a scratch folder, emptied first).

include(${CMAKE_CURRENT_LIST_DIR}/InstallBuild.cmake)

set(problems "")
macro(problem text)
    string(APPEND problems "\n  ${text}")
endmacro()

# A program named without a folder is looked up in PATH, which holds /usr/bin.
function(installed_program name result)
    if(name MATCHES "/")
        set(path ${root}${name})
    else()
        set(path ${root}/usr/bin/${name})
    endif()
    execute_process(COMMAND test -f ${path} -a -x ${path} RESULT_VARIABLE missing)
    if(missing)
        set(${result} FALSE PARENT_SCOPE)
    else()
        set(${result} TRUE PARENT_SCOPE)
    endif()
endfunction()

file(GLOB entries RELATIVE ${root}/usr/share/applications ${root}/usr/share/applications/*.desktop)
file(GLOB metainfos ${root}/usr/share/metainfo/*.xml)
list(LENGTH entries entry_count)
list(LENGTH metainfos metainfo_count)
if(NOT entry_count EQUAL 1 OR NOT metainfo_count EQUAL 1)
    message(FATAL_ERROR "expected one desktop entry and one metainfo file, installed: ${entries} ${metainfos}")
endif()

# The keys of the [Desktop Entry] group; localised keys are not needed here.
file(STRINGS ${root}/usr/share/applications/${entries} lines)
set(group "")
foreach(line IN LISTS lines)
    if(line MATCHES "^\\[(.*)\\]$")
        set(group "${CMAKE_MATCH_1}")
    elseif(group STREQUAL "Desktop Entry" AND line MATCHES "^([A-Za-z0-9-]+)=(.*)$")
        set(entry_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    endif()
endforeach()

if(NOT DEFINED entry_Exec)
    problem("the desktop entry has no Exec")
else()
    # The program is the first word, perhaps in double quotes.
    string(REGEX MATCH "^(\"[^\"]*\"|[^ ]+)" program "${entry_Exec}")
    string(REGEX REPLACE "^\"(.*)\"$" "\\1" program "${program}")
    installed_program("${program}" found)
    if(NOT found)
        problem("Exec=${entry_Exec} names ${program}, which is not an installed program")
    endif()
endif()
if(DEFINED entry_TryExec)
    installed_program("${entry_TryExec}" found)
    if(NOT found)
        problem("TryExec=${entry_TryExec} is not an installed program")
    endif()
endif()

file(GLOB icons ${root}/usr/share/icons/hicolor/*/apps/${entry_Icon}.png
                ${root}/usr/share/icons/hicolor/*/apps/${entry_Icon}.svg)
if(NOT icons)
    problem("Icon=${entry_Icon} names no installed icon of the hicolor theme")
endif()

file(READ ${metainfos} metainfo)
string(REGEX MATCHALL "<mediatype>[^<]*</mediatype>" metainfo_types "${metainfo}")
list(TRANSFORM metainfo_types REPLACE "</?mediatype>" "")
# The value's semicolons make it a list already; unquoted, the empty item
# after the last one goes.
set(entry_types ${entry_MimeType})
list(SORT entry_types)
list(SORT metainfo_types)
if(NOT entry_types STREQUAL metainfo_types)
    problem("the desktop entry opens [${entry_types}], the metainfo announces [${metainfo_types}]")
endif()

string(REGEX MATCHALL "<binary>[^<]*</binary>" binaries "${metainfo}")
list(TRANSFORM binaries REPLACE "</?binary>" "")
foreach(binary IN LISTS binaries)
    installed_program("${binary}" found)
    if(NOT found)
        problem("the metainfo provides the program ${binary}, which is not installed")
    endif()
endforeach()

if(NOT metainfo MATCHES "<launchable type=\"desktop-id\">([^<]*)</launchable>")
    problem("the metainfo launches no desktop entry")
elseif(NOT CMAKE_MATCH_1 STREQUAL entries)
    problem("the metainfo launches ${CMAKE_MATCH_1}, the installed entry is ${entries}")
endif()

if(problems)
    message(FATAL_ERROR "The installed desktop files disagree (installed in ${root}):${problems}")
endif()
file(REMOVE_RECURSE ${WORK})
