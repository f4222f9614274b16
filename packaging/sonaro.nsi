; Sonaro's installer: per user, no administrator rights, English or Russian after the
; system's language. Built by scripts/package.sh, which passes
;   -DVERSION=1.2.0 -DARCH=win32|win64 -DEXE=<sonaro.exe> -DLICENSE=<license.txt>
;   -DOUTFILE=<setup.exe> [-DSIGN=<command signing the file %1>]
;
; Command line (besides NSIS's own /S and /D=<folder>):
;   /AUTOSTART=1  start Sonaro with Windows;  /AUTOSTART=0  do not.
;   Without it an upgrade keeps what the installed copy had, and a new installation does not.
Unicode true
!if "${ARCH}" == "win64"
  Target amd64-unicode
!else
  Target x86-unicode
!endif

!include MUI2.nsh
!include nsDialogs.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinMessages.nsh

!define PRODUCT "Sonaro"
!define PUBLISHER "Sonaro project"
!define HOMEPAGE "https://sonaro.example.org/"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Sonaro"
; Where the program itself enters itself to start with Windows, under the value name below;
; the data is the executable's path in double quotes, as the program writes it.
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define RUN_VALUE "Volume"
; The program's main window, which ends the program on a close request.
!define MAIN_WINDOW_CLASS "TForm1"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Sonaro"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma
ManifestDPIAware true
ShowInstDetails nevershow
ShowUninstDetails nevershow
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} setup (${ARCH})"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (c) 2026 Sonaro Team, MIT licence"

!ifdef SIGN
  !finalize '${SIGN} "%1"'
  !uninstfinalize '${SIGN} "%1"'
!endif

Var StartWithWindows  ; 1 or 0
Var StartupBox
Var WasRunning        ; 1 when a running copy was closed for the upgrade

!define MUI_ICON "${NSISDIR}\Contrib\Graphics\Icons\modern-install.ico"
!define MUI_UNICON "${NSISDIR}\Contrib\Graphics\Icons\modern-uninstall.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\sonaro.exe"
!define MUI_FINISHPAGE_RUN_FUNCTION StartInstalledCopy

!insertmacro MUI_PAGE_DIRECTORY
Page custom StartupPage StartupPageLeave
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

LangString StartupTitle ${LANG_ENGLISH} "Start with Windows"
LangString StartupTitle ${LANG_RUSSIAN} "Запуск вместе с Windows"
LangString StartupText ${LANG_ENGLISH} "Sonaro's hot keys work while it runs. It can start each time you log on to Windows.$\r$\n$\r$\nYou can change this later in its options window."
LangString StartupText ${LANG_RUSSIAN} "Горячие клавиши Сонаро действуют, пока программа запущена. Она может запускаться при каждом входе в Windows.$\r$\n$\r$\nПозже это можно изменить в окне настроек."
LangString StartupBoxText ${LANG_ENGLISH} "&Start Sonaro with Windows"
LangString StartupBoxText ${LANG_RUSSIAN} "&Запускать Сонаро вместе с Windows"
LangString StillRunning ${LANG_ENGLISH} "Sonaro is still running and did not close. Close it from its tray icon, then try again."
LangString StillRunning ${LANG_RUSSIAN} "Сонаро всё ещё запущена и не закрылась. Закройте её из значка в трее и повторите."
LangString KeepSettings ${LANG_ENGLISH} "Keep your Sonaro settings (sonaro.ini) for a later installation?"
LangString KeepSettings ${LANG_RUSSIAN} "Сохранить настройки Сонаро (sonaro.ini) для следующей установки?"

; Closes a running copy of the installed program: a close request to its main window, then a
; bounded wait for its process to end. A copy that is still there is reported, and the
; installer or uninstaller stops (in silent mode with exit code 2). Sets $WasRunning.
!macro CLOSE_RUNNING_COPY un
Function ${un}CloseRunningCopy
  StrCpy $WasRunning 0
  StrCpy $0 0
  ${Do}
    FindWindow $0 "${MAIN_WINDOW_CLASS}" "" 0 $0
    ${If} $0 == 0
      ${Break}
    ${EndIf}
    ; Only our own copy: other programs may use the same window class.
    System::Call 'user32::GetWindowThreadProcessId(p r0, *i .r1) i'
    System::Call 'kernel32::OpenProcess(i 0x00101000, i 0, i r1) p .r2'  ; SYNCHRONIZE | QUERY_LIMITED_INFORMATION
    ${If} $2 P<> 0
      StrCpy $4 ${NSIS_MAX_STRLEN}
      System::Call 'kernel32::QueryFullProcessImageNameW(p r2, i 0, w .r3, *i r4) i .r5'
      ${If} $5 <> 0
      ${AndIf} $3 == "$INSTDIR\sonaro.exe"
        StrCpy $WasRunning 1
        System::Call 'user32::PostMessageW(p r0, i ${WM_CLOSE}, p 0, p 0)'
        System::Call 'kernel32::WaitForSingleObject(p r2, i 15000) i .r6'
        ${If} $6 <> 0
          System::Call 'kernel32::CloseHandle(p r2)'
          MessageBox MB_OK|MB_ICONSTOP "$(StillRunning)" /SD IDOK
          SetErrorLevel 2
          Quit
        ${EndIf}
      ${EndIf}
      System::Call 'kernel32::CloseHandle(p r2)'
    ${EndIf}
  ${Loop}
FunctionEnd
!macroend
!insertmacro CLOSE_RUNNING_COPY ""
!insertmacro CLOSE_RUNNING_COPY "un."

; Deletes the start-with-Windows value of ROOT when it names this copy (with or without the
; quotes): a portable copy elsewhere keeps its own entry.
!macro REMOVE_RUN_VALUE ROOT
  ReadRegStr $0 ${ROOT} "${RUN_KEY}" "${RUN_VALUE}"
  ${If} $0 == '"$INSTDIR\sonaro.exe"'
  ${OrIf} $0 == "$INSTDIR\sonaro.exe"
    DeleteRegValue ${ROOT} "${RUN_KEY}" "${RUN_VALUE}"  ; the machine-wide one only with rights
  ${EndIf}
!macroend

Function .onInit
  ; What the installed copy has now: the program's tick box is the settings file's Startup.
  StrCpy $StartWithWindows 0
  ReadINIStr $0 "$INSTDIR\sonaro.ini" "Options" "Startup"
  ReadRegStr $1 HKCU "${RUN_KEY}" "${RUN_VALUE}"
  ${If} $0 == "1"
  ${OrIf} $1 == '"$INSTDIR\sonaro.exe"'
    StrCpy $StartWithWindows 1
  ${EndIf}
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/AUTOSTART=" $1
  ${IfNot} ${Errors}
    ${If} $1 == "1"
      StrCpy $StartWithWindows 1
    ${Else}
      StrCpy $StartWithWindows 0
    ${EndIf}
  ${EndIf}
FunctionEnd

Function StartupPage
  !insertmacro MUI_HEADER_TEXT "$(StartupTitle)" ""
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 48u "$(StartupText)"
  Pop $0
  ${NSD_CreateCheckbox} 0 56u 100% 12u "$(StartupBoxText)"
  Pop $StartupBox
  ${If} $StartWithWindows == 1
    ${NSD_Check} $StartupBox
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function StartupPageLeave
  ${NSD_GetState} $StartupBox $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $StartWithWindows 1
  ${Else}
    StrCpy $StartWithWindows 0
  ${EndIf}
FunctionEnd

Function StartInstalledCopy
  ; The running copy closed for the upgrade is started again by the section already.
  ${If} $WasRunning == 0
    Exec '"$INSTDIR\sonaro.exe"'
  ${EndIf}
FunctionEnd

Section "Sonaro" SecProgram
  SectionIn RO
  Call CloseRunningCopy
  SetOutPath "$INSTDIR"
  File "/oname=sonaro.exe" "${EXE}"
  File "/oname=license.txt" "${LICENSE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortCut "$SMPROGRAMS\Sonaro.lnk" "$INSTDIR\sonaro.exe" "" "$INSTDIR\sonaro.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\sonaro.exe",0'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0

  ; Start with Windows as the program itself would enter it, and its tick box to match. The
  ; settings file is touched only when its Startup key says otherwise, so an upgrade keeps
  ; the file as it is.
  ReadINIStr $0 "$INSTDIR\sonaro.ini" "Options" "Startup"
  ${If} $StartWithWindows == 1
    WriteRegStr HKCU "${RUN_KEY}" "${RUN_VALUE}" '"$INSTDIR\sonaro.exe"'
    ${If} $0 != "1"
      WriteINIStr "$INSTDIR\sonaro.ini" "Options" "Startup" "1"
    ${EndIf}
  ${Else}
    !insertmacro REMOVE_RUN_VALUE HKCU
    !insertmacro REMOVE_RUN_VALUE HKLM
    ${If} $0 == "1"
      WriteINIStr "$INSTDIR\sonaro.ini" "Options" "Startup" "0"
    ${EndIf}
  ${EndIf}

  ${If} $WasRunning == 1
    Exec '"$INSTDIR\sonaro.exe"'
  ${EndIf}
SectionEnd

Section "Uninstall"
  Call un.CloseRunningCopy
  Delete "$INSTDIR\sonaro.exe"
  Delete "$INSTDIR\license.txt"
  Delete "$SMPROGRAMS\Sonaro.lnk"
  !insertmacro REMOVE_RUN_VALUE HKCU
  !insertmacro REMOVE_RUN_VALUE HKLM
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ${If} ${FileExists} "$INSTDIR\sonaro.ini"
    MessageBox MB_YESNO|MB_ICONQUESTION "$(KeepSettings)" /SD IDYES IDYES keep
    Delete "$INSTDIR\sonaro.ini"
    keep:
  ${EndIf}
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
