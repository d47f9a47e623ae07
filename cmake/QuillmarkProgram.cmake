# quillmark_program(TARGET): what every program needs on its system. On Windows a manifest that makes
# the code page UTF-8, so that `main` gets its arguments (paths with Czech letters) as UTF-8 whatever
# the system's language; elsewhere nothing.
if(WIN32)
    set(QUILLMARK_UTF8_MANIFEST ${CMAKE_CURRENT_LIST_DIR}/windows/utf8.manifest)
    if(NOT MSVC)
        enable_language(RC)
        configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/utf8.rc.in ${CMAKE_BINARY_DIR}/utf8.rc @ONLY)
    endif()
endif()

function(quillmark_program target)
    if(MSVC)
        target_sources(${target} PRIVATE ${QUILLMARK_UTF8_MANIFEST})
    elseif(WIN32)
        target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/utf8.rc)
    endif()
endfunction()
