# tamblor_embed_file(<target> <file> <symbol>): compiles <file> into <target>
# as the byte array <symbol> (see EmbedFile.cmake); rebuilt when the file changes.
set(TAMBLOR_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedFile.cmake)

function(tamblor_embed_file target file symbol)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${output} -DSYMBOL=${symbol}
            -P ${TAMBLOR_EMBED_SCRIPT}
    DEPENDS ${file} ${TAMBLOR_EMBED_SCRIPT}
    COMMENT "Embedding ${file}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
