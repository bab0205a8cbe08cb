# Included by the tests that look at this build installed as the package
# installs it: BUILD installed with the prefix /usr under ${root}, which is
# ${WORK}/root, WORK emptied first.

file(REMOVE_RECURSE ${WORK})
set(root ${WORK}/root)
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${root}
                        ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(code)
    message(FATAL_ERROR "cmake --install failed (${code}):\n${out}")
endif()
