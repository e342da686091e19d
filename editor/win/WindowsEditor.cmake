# tamblor_windows_editor(<editor library>): adds the Win32 editor window to
# the editor library of a Windows build, with its native fonts and the
# system libraries it calls.
function(tamblor_windows_editor target)
  target_sources(${target} PRIVATE
    ${PROJECT_SOURCE_DIR}/editor/win/DibCanvas.cpp
    ${PROJECT_SOURCE_DIR}/editor/win/GdiFont.cpp
    ${PROJECT_SOURCE_DIR}/editor/win/IGraphicsWin.cpp
    ${PROJECT_SOURCE_DIR}/editor/win/IGraphicsWinServices.cpp)
  target_link_libraries(${target} PUBLIC user32 gdi32 comdlg32 shell32 wininet)
endfunction()
