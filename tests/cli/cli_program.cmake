# The command line as a user on Windows runs it (under Wine in the cross build): Czech letters in
# file names and texts, a new script file, an add at its top, the check, list and extract, and a
# refusal. cmake -DCLI=… -DEMULATOR=… -DWORK=folder -P cli_program.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run expected_status)
    # Standard output through a file, so that its bytes are seen as they are (CRs too).
    execute_process(COMMAND ${EMULATOR} "${CLI}" ${ARGN} WORKING_DIRECTORY "${WORK}"
                    RESULT_VARIABLE status OUTPUT_FILE "${WORK}/stdout.bin" ERROR_VARIABLE err)
    file(READ "${WORK}/stdout.bin" out)
    file(READ "${WORK}/stdout.bin" outHex HEX)
    if(NOT status STREQUAL "${expected_status}")
        message(FATAL_ERROR "quillmark-cli ${ARGN}: exit ${status}, expected ${expected_status}\n${out}\n${err}")
    endif()
    set(out "${out}" PARENT_SCOPE)
    set(outHex "${outHex}" PARENT_SCOPE)
    set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_in haystack needle what)
    string(FIND "${haystack}" "${needle}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${what}: \"${needle}\" not found in:\n${haystack}")
    endif()
endfunction()

file(WRITE "${WORK}/kůň.txt" "Příliš žluťoučký kůň úpěl ďábelské ódy.\nDruhý řádek.\n")
file(WRITE "${WORK}/druhá.txt" "Jiná kniha.\n")

# A new file whose name has Czech letters, from a text whose name has them too.
run(0 book "kůň.txt" --input-encoding utf-8 --script Kniha_001 --title "Kůň" --new "knihy_č.scp")
file(READ "${WORK}/knihy_č.scp" script HEX)
expect_in("${script}" "5b424f4f4b204b6e6968615f3030315d" "the book's header [BOOK Kniha_001]")
# The default output is Windows-1250: "ř" is F8.
expect_in("${script}" "50f8" "Windows-1250 text (Př)")

# An add at the top of it, replaced atomically; then the same book again is refused, file unchanged.
run(0 book "druhá.txt" --input-encoding utf-8 --script Kniha_002 --add-to "knihy_č.scp")
file(READ "${WORK}/knihy_č.scp" before)
run(2 book "druhá.txt" --input-encoding utf-8 --script Kniha_002 --add-to "knihy_č.scp")
file(READ "${WORK}/knihy_č.scp" after)
if(NOT before STREQUAL after)
    message(FATAL_ERROR "a refused add changed the file")
endif()

run(0 check "knihy_č.scp")
run(0 list "knihy_č.scp")
expect_in("${out}" "Kniha_001" "list")
expect_in("${out}" "Kniha_002" "list")
run(0 extract "knihy_č.scp" Kniha_001)
expect_in("${out}" "ďábelské" "extract")
string(REGEX MATCH "0d0a$" lineEnd "${outHex}")
if(NOT lineEnd)
    message(FATAL_ERROR "extract's text does not end with CR LF: ${outHex}")
endif()
# A message names the file as the user typed it, not read in the system's code page.
run(2 extract "knihy_č.scp" Nikdo)
expect_in("${err}" "knihy_č.scp" "extract's message")

# The script on the console, byte for byte as in a file (its lines end with a lone CR).
run(0 book "druhá.txt" --input-encoding utf-8 --script Kniha_003)
# "[BOOK Kniha_003]" and its CR LF, never CR CR LF.
expect_in("${outHex}" "5b424f4f4b204b6e6968615f3030335d0d0a50" "book to the console")

# A folder is no script file.
file(MAKE_DIRECTORY "${WORK}/složka.scp")
run(1 list "složka.scp")
expect_in("${err}" "složka.scp" "the folder's name in the message")
