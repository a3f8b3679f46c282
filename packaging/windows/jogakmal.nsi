; The Windows setup program: a per-user installation that needs no
; administrator rights, in Korean or English, with Start-menu and desktop
; shortcuts named 조각말. Removing the game keeps its session logs.
;   makensis -DVERSION=0.1.0 -DSTAGE=<folder with jogakmal.exe and assets> -DOUTFILE=<setup.exe> jogakmal.nsi
; 64-bit, like the game: it runs on 64-bit Windows, and under wine64 in the tests.
Target amd64-unicode
!include "MUI2.nsh"

Name "조각말"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Jogakmal"
InstallDirRegKey HKCU "Software\Jogakmal" "InstallDir"
SetCompressor /SOLID lzma

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1042 "ProductName" "조각말"
VIAddVersionKey /LANG=1042 "FileDescription" "조각말 설치 프로그램"
VIAddVersionKey /LANG=1042 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1042 "CompanyName" "Jogakmal Developers"
VIAddVersionKey /LANG=1042 "LegalCopyright" "Jogakmal Developers"

!define MUI_ICON "${STAGE}\assets\icon\jogakmal.ico"
!define MUI_UNICON "${STAGE}\assets\icon\jogakmal.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\jogakmal.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Korean"
!insertmacro MUI_LANGUAGE "English"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Jogakmal"

Section "조각말"
  SetOutPath "$INSTDIR"
  File "${STAGE}\jogakmal.exe"
  File "${STAGE}\README.txt"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\THIRD_PARTY_NOTICES.txt"
  File "${STAGE}\RESEARCH_BASIS.md"
  SetOutPath "$INSTDIR\assets"
  File /r "${STAGE}\assets\*.*"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\조각말.lnk" "$INSTDIR\jogakmal.exe" "" "$INSTDIR\assets\icon\jogakmal.ico"
  CreateShortcut "$DESKTOP\조각말.lnk" "$INSTDIR\jogakmal.exe" "" "$INSTDIR\assets\icon\jogakmal.ico"
  WriteRegStr HKCU "Software\Jogakmal" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "조각말"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Jogakmal Developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\jogakmal.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The session logs (session_logs\) stay: they are the player's record, not the program's.
Section "Uninstall"
  Delete "$SMPROGRAMS\조각말.lnk"
  Delete "$DESKTOP\조각말.lnk"
  Delete "$INSTDIR\jogakmal.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\THIRD_PARTY_NOTICES.txt"
  Delete "$INSTDIR\RESEARCH_BASIS.md"
  RMDir /r "$INSTDIR\assets"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Jogakmal"
SectionEnd
