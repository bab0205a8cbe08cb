# Runs `faxkey sample` the way a developer does. Expects FAXKEY, SAMPLES, WORK.

function(expect_run expected_code)
    execute_process(COMMAND ${FAXKEY} sample ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT code STREQUAL expected_code)
        message(FATAL_ERROR "faxkey sample ${ARGN}: exit ${code}, expected ${expected_code}\n${out}${err}")
    endif()
    set(last_error "${err}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

expect_run(2)
if(NOT last_error MATCHES "faxkey: sample needs a folder \\(see faxkey --help\\)")
    message(FATAL_ERROR "no usage message without arguments: ${last_error}")
endif()
expect_run(2 a b)
# --help is faxkey's help for every command; any other option is refused.
expect_run(2 --force)

expect_run(0 ${WORK}/new/faxe)
foreach(share RANGE 1 6)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
        ${WORK}/new/faxe/crypt${share}_fax.pbm ${SAMPLES}/crypt${share}_fax.pbm
        RESULT_VARIABLE differs)
    if(differs)
        message(FATAL_ERROR "crypt${share}_fax.pbm differs from the committed sample")
    endif()
endforeach()

file(WRITE ${WORK}/plain-file "")
expect_run(1 ${WORK}/plain-file/faxe)

# A folder in the place of a share file makes the file step fail.
file(MAKE_DIRECTORY ${WORK}/blocked/crypt3_fax.pbm)
expect_run(1 ${WORK}/blocked)
