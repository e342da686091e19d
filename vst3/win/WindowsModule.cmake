# tamblor_windows_module(<target>): turns the plug-in module target into the
# Windows library Tamblor.vst3: the plain export names of Tamblor.def, the
# editor's images as resources of type "PNG", and one file at the top of the
# build folder (the 32-bit build's is the plug-in as delivered).
function(tamblor_windows_module target)
  set(here ${PROJECT_SOURCE_DIR}/vst3/win)
  target_sources(${target} PRIVATE ${here}/Tamblor.def ${PROJECT_SOURCE_DIR}/resources/img/images.rc)
  set_source_files_properties(${PROJECT_SOURCE_DIR}/resources/img/images.rc PROPERTIES
    OBJECT_DEPENDS "${PROJECT_SOURCE_DIR}/resources/img/metal.png;${PROJECT_SOURCE_DIR}/resources/img/uni-small.png;${PROJECT_SOURCE_DIR}/resources/img/bi-small.png")
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # The plain names of the .def file resolve to the decorated stdcall symbol,
    # and the decorated name (from dllexport) is not exported beside it.
    target_link_options(${target} PRIVATE -Wl,--enable-stdcall-fixup -Wl,--kill-at)
  endif()
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME Tamblor
    SUFFIX .vst3
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()
