# The package's own tests (debian/tests), run on this build installed as the
# package installs it, so that they keep working between releases.
# Expects SOURCE, BUILD, WORK (a scratch folder, emptied first) and TEST
# (the script's name).

include(${CMAKE_CURRENT_LIST_DIR}/InstallBuild.cmake)
file(GLOB entry ${root}/usr/share/applications/*.desktop)
file(MAKE_DIRECTORY ${WORK}/tmp)
execute_process(COMMAND ${CMAKE_COMMAND} -E env FAXKEY=${root}/usr/bin/faxkey FAXE=${root}/usr/bin/Faxe
                        DESKTOP_ENTRY=${entry} AUTOPKGTEST_TMP=${WORK}/tmp
                        ${SOURCE}/debian/tests/${TEST}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "debian/tests/${TEST} failed (${code}):\n${out}")
endif()
file(REMOVE_RECURSE ${WORK})
