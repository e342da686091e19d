; The Windows installer of Tamblor: the VST 3 bundle and the CLAP file where
; every host looks, for each architecture the machine runs, an uninstaller
; in the system's list of programs. build-installer.sh passes the defines:
; VERSION, OUTFILE, LICENSE, RESOURCES (the bundle's Contents\Resources), and
; X86 and X86_64 (the folders holding each architecture's Tamblor.vst3 and
; Tamblor.clap).
Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include LogicLib.nsh
!include x64.nsh
!include MUI2.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tamblor"
!define UNINSTALLER "Uninstall Tamblor.exe"

Name "Tamblor ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Tamblor"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey ProductName "Tamblor"
VIAddVersionKey ProductVersion "${VERSION}"
VIAddVersionKey FileVersion "${VERSION}"
VIAddVersionKey CompanyName "Corvane"
VIAddVersionKey FileDescription "Tamblor ${VERSION} setup: VST 3 and CLAP plug-ins"
VIAddVersionKey LegalCopyright "Copyright 2027 Corvane"

!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; One architecture's plug-ins into one Common Files folder: the bundle
; Tamblor.vst3 with that architecture's module, and Tamblor.clap. What an
; earlier version installed there goes first, so nothing of it stays.
!macro InstallPlugins COMMON ARCH SOURCE
  RMDir /r "${COMMON}\VST3\Tamblor.vst3"
  SetOutPath "${COMMON}\VST3\Tamblor.vst3\Contents\Resources"
  File /r "${RESOURCES}\*"
  SetOutPath "${COMMON}\VST3\Tamblor.vst3\Contents\${ARCH}"
  File "${SOURCE}\Tamblor.vst3"
  SetOutPath "${COMMON}\CLAP"
  File "${SOURCE}\Tamblor.clap"
!macroend

!macro RemovePlugins COMMON
  RMDir /r "${COMMON}\VST3\Tamblor.vst3"
  RMDir "${COMMON}\VST3"
  Delete "${COMMON}\CLAP\Tamblor.clap"
  RMDir "${COMMON}\CLAP"
!macroend

; On 64-bit Windows the 64-bit registry and folders, not their 32-bit views.
!macro UseNativeViews
  ${If} ${RunningX64}
    SetRegView 64
    ${DisableX64FSRedirection}
  ${EndIf}
!macroend

Function .onInit
  !insertmacro UseNativeViews
  ${If} ${RunningX64}
    StrCpy $INSTDIR "$PROGRAMFILES64\Tamblor"
  ${EndIf}
FunctionEnd

Section "Tamblor"
  ${If} ${RunningX64}
    !insertmacro InstallPlugins "$COMMONFILES64" "x86_64-win" "${X86_64}"
  ${EndIf}
  !insertmacro InstallPlugins "$COMMONFILES32" "x86-win" "${X86}"

  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Tamblor"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Corvane"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "https://corvane.example"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  !insertmacro UseNativeViews
FunctionEnd

Section "Uninstall"
  ${If} ${RunningX64}
    !insertmacro RemovePlugins "$COMMONFILES64"
  ${EndIf}
  !insertmacro RemovePlugins "$COMMONFILES32"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
SectionEnd
