; The installer of カリナム for Windows: installs the folder that
; scripts/windows.sh puts together into the user's own programs folder,
; with a Start menu entry and an uninstaller. Needs no administrator.
; makensis -INPUTCHARSET UTF8 -DVERSION=… -DSTAGE=folder -DOUTFILE=setup.exe
; A 64-bit installer, as the program is: it runs where the program runs.
Target amd64-unicode
!include "MUI2.nsh"

Name "カリナム"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\カリナム"
InstallDirRegKey HKCU "Software\カリナム" "InstallDir"
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\karinam"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

Section "カリナム"
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    File /r "${STAGE}\*"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    ; The menu entry starts in the drills folder, Documents\カリナム.
    CreateShortcut "$SMPROGRAMS\カリナム.lnk" "$INSTDIR\karinam.exe" "--drills"
    WriteRegStr HKCU "Software\カリナム" "InstallDir" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "カリナム"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "カリナム developers"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\karinam.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes the program and its entries; the drills folder in Documents holds
; the teacher's own files and stays.
Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\カリナム.lnk"
    ; What the installer put there, by name: a folder chosen for it that
    ; held other files keeps them.
    Delete "$INSTDIR\karinam.exe"
    Delete "$INSTDIR\*.dll"
    Delete "$INSTDIR\beep.wav"
    Delete "$INSTDIR\はじめにお読みください.txt"
    RMDir /r "$INSTDIR\platforms"
    RMDir /r "$INSTDIR\styles"
    RMDir /r "$INSTDIR\imageformats"
    RMDir /r "$INSTDIR\printsupport"
    RMDir /r "$INSTDIR\fonts"
    RMDir /r "$INSTDIR\licenses"
    RMDir /r "$INSTDIR\samples"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    DeleteRegKey HKCU "Software\カリナム"
SectionEnd
