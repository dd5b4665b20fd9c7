; The setup program of kyb@ZEMO for Windows (built by tools/windows/build.sh with makensis).
; Defined on the command line: VERSION, STAGE (the laid-out program folder), ICON, OUTFILE.
; `kybzemo-<version>-setup.exe /S` installs silently (Start-menu entry and desktop shortcut);
; `/D=C:\path` chooses the folder. The uninstaller removes the program's files only: databases,
; settings and layouts live in each user's application-data folder and stay.

; A 64-bit setup program for a 64-bit program: it also runs where only 64-bit Windows programs can
; (wine64 without the 32-bit part).
Target amd64-unicode
SetCompressor /SOLID lzma
!include "MUI2.nsh"

!define APPNAME "Quản lý tài sản kyb@ZEMO"
!define UNINSTKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\kybzemo"

Name "${APPNAME}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\kybZEMO"
InstallDirRegKey HKLM "Software\kybzemo" "InstallDir"
RequestExecutionLevel admin
BrandingText "kyb@ZEMO ${VERSION}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "${APPNAME}"
VIAddVersionKey "FileDescription" "${APPNAME}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "kyb@ZEMO"
VIAddVersionKey "LegalCopyright" "kyb@ZEMO"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\kybzemo.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Chạy ${APPNAME}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Vietnamese"

; The folders of plugins and of the guide hold only what the setup put there.
!macro RemoveShippedFolders
  RMDir /r "$INSTDIR\platforms"
  RMDir /r "$INSTDIR\sqldrivers"
  RMDir /r "$INSTDIR\styles"
  RMDir /r "$INSTDIR\imageformats"
  RMDir /r "$INSTDIR\tls"
  RMDir /r "$INSTDIR\help"
!macroend

Function .onInit
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Chương trình" SecProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  ; A new version replaces every file the previous one installed.
  !insertmacro RemoveShippedFolders
  File /r "${STAGE}\*.*"
  File "/oname=kybzemo.ico" "${ICON}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\${APPNAME}"
  CreateShortcut "$SMPROGRAMS\${APPNAME}\${APPNAME}.lnk" "$INSTDIR\kybzemo.exe" "" "$INSTDIR\kybzemo.ico"
  CreateShortcut "$SMPROGRAMS\${APPNAME}\Hướng dẫn sử dụng.lnk" "$INSTDIR\help\index.html"
  CreateShortcut "$SMPROGRAMS\${APPNAME}\Gỡ cài đặt.lnk" "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "Software\kybzemo" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTKEY}" "DisplayName" "${APPNAME}"
  WriteRegStr HKLM "${UNINSTKEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTKEY}" "Publisher" "kyb@ZEMO"
  WriteRegStr HKLM "${UNINSTKEY}" "DisplayIcon" "$INSTDIR\kybzemo.ico"
  WriteRegStr HKLM "${UNINSTKEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTKEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTKEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTKEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTKEY}" "NoRepair" 1
SectionEnd

Section "Biểu tượng trên màn hình nền" SecDesktop
  SetShellVarContext all
  CreateShortcut "$DESKTOP\${APPNAME}.lnk" "$INSTDIR\kybzemo.exe" "" "$INSTDIR\kybzemo.ico"
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} "Chương trình, thư viện, tệp thực đơn và hướng dẫn sử dụng."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecDesktop} "Đặt biểu tượng của chương trình lên màn hình nền."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; Only what the setup put here goes: the users' databases and settings are in their own folders
; (%APPDATA%\kybzemo) and stay, as does anything a portable copy wrote beside the program.
Section "Uninstall"
  SetShellVarContext all
  Delete "$DESKTOP\${APPNAME}.lnk"
  RMDir /r "$SMPROGRAMS\${APPNAME}"
  !insertmacro RemoveShippedFolders
  Delete "$INSTDIR\*.dll"
  Delete "$INSTDIR\kybzemo.exe"
  Delete "$INSTDIR\kybzemo.ico"
  Delete "$INSTDIR\kybZEMO.zxm"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTKEY}"
  DeleteRegKey HKLM "Software\kybzemo"
SectionEnd
