# The fuzz build leaves the functions of coverage-ignore.txt out of the
# coverage instrumentation. The compiler reads the list, but neither the build
# nor ccache sees it as an input: a copy named after its contents puts them on
# every command line, and configure_file reconfigures when the list changes.
file(MD5 ${CMAKE_CURRENT_LIST_DIR}/coverage-ignore.txt tamblor_ignore_hash)
set(tamblor_ignore_list ${CMAKE_BINARY_DIR}/coverage-ignore-${tamblor_ignore_hash}.txt)
configure_file(${CMAKE_CURRENT_LIST_DIR}/coverage-ignore.txt ${tamblor_ignore_list} COPYONLY)
add_compile_options(-fsanitize-coverage-ignorelist=${tamblor_ignore_list})
