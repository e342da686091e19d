# The Windows module: the library Tamblor.vst3 at the top of the build folder
# (the 32-bit build's is the plug-in as delivered), with the entry points of
# vst3/module under their plain names (Tamblor.def) and the editor's images
# as resources of type "PNG".
function(tamblor_windows_module target)
  set(images ${PROJECT_SOURCE_DIR}/resources/img)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/vst3/win/Tamblor.def ${images}/images.rc)
  set_source_files_properties(${images}/images.rc PROPERTIES
    OBJECT_DEPENDS "${images}/metal.png;${images}/uni-small.png;${images}/bi-small.png")
  # Delivered without its symbol table; hosts find the entry points by export name.
  target_link_options(${target} PRIVATE -s)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # The plain names of the .def file resolve to the decorated stdcall symbol,
    # and the decorated name (from dllexport) is not exported beside it.
    target_link_options(${target} PRIVATE -Wl,--enable-stdcall-fixup -Wl,--kill-at)
  endif()
  set_target_properties(${target} PROPERTIES
    SUFFIX .vst3
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()
