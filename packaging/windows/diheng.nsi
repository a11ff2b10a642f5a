; The Windows installer of 滴衡, made by scripts/build-windows with NSIS:
;   makensis -INPUTCHARSET UTF8 -DVERSION=2.3 -DSTAGE=<files> -DOUTFILE=<setup.exe> diheng.nsi
; It installs the program with everything it needs (Qt, its plugins, the
; MinGW runtime, the libraries) to Program Files, puts 滴衡 and the grading
; window, 滴衡批改 (diheng grade --window), in the Start menu and registers
; an uninstaller. It claims no file types: .csv and .xlsx
; files keep the program they open with.
; A 64-bit installer, like the program: it runs where the program runs
; (and under Debian's wine64, which runs no 32-bit programs).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include MUI2.nsh

!define APPNAME "滴衡"
!define GRADINGNAME "滴衡批改"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\diheng"

Name "${APPNAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${APPNAME}"
InstallDirRegKey HKLM "Software\diheng" "InstallDir"
!define MUI_ICON "${STAGE}/diheng.ico"
!define MUI_UNICON "${STAGE}/diheng.ico"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\diheng.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductName" "${APPNAME}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileDescription" "${APPNAME} ${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "LegalCopyright" "滴衡 developers"

; For every user of the computer: the Start-menu entry goes to the common
; Start menu.
Function .onInit
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetShellVarContext all
FunctionEnd

Section "${APPNAME}"
    SetOutPath "$INSTDIR"
    File /r "${STAGE}/*"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\${APPNAME}.lnk" "$INSTDIR\diheng.exe" "" "$INSTDIR\diheng.ico"
    CreateShortcut "$SMPROGRAMS\${GRADINGNAME}.lnk" "$INSTDIR\diheng.exe" "grade --window" \
        "$INSTDIR\diheng.ico" 0 SW_SHOWNORMAL "" "按全班读数表批改：结果、成绩、全班统计和相对误差分布"
    WriteRegStr HKLM "Software\diheng" "InstallDir" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${APPNAME}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "滴衡 developers"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\diheng.ico"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\${APPNAME}.lnk"
    Delete "$SMPROGRAMS\${GRADINGNAME}.lnk"
    ; The folder holds only what the installer put there.
    RMDir /r "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    DeleteRegKey HKLM "Software\diheng"
SectionEnd
