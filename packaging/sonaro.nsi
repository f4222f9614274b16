; Sonaro's installer: per user, no administrator rights, in the language of Windows' user
; interface where Sonaro speaks it (English otherwise), another one chosen in its first dialog.
; Built by scripts/package.sh, which passes
;   -DVERSION=1.2.0 -DARCH=win32|win64 -DEXE=<sonaro.exe> -DLICENSE=<license.txt>
;   -DLANGDIR=<folder with the language files and en.template>
;   -DOUTFILE=<setup.exe> [-DSIGN=<command signing the file %1>]
;
;   -DWELCOME_BITMAP=<bmp>  the picture of the welcome and finish pages (164 x 314)
;   -DICONS=<folder>        the program's icons (res/icons)
;
; Command line (besides NSIS's own /S and /D=<folder>):
;   /AUTOSTART=1  start Sonaro with Windows;  /AUTOSTART=0  do not.
;   Without it an upgrade keeps what the installed copy had, and a new installation does not.
;   /HOTKEYS=1    a new settings file gets the suggested hot keys (the default);
;   /HOTKEYS=0    it gets none.
;   /LANG=en, /LANG=ru, /LANG=de ... (a language file's name)  the installer's language (and
;   the program's) instead of the system's.
;
; A settings file (sonaro.ini) that is there already is never touched: it keeps the user's
; settings, the start-with-Windows choice among them. Without one, the installer writes one in
; the program's own layout, as its Apply would write it: the language the installer ran in,
; the start-with-Windows choice, and the suggested hot keys unless they were declined.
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

Name "$(ProductName)"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Sonaro"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma
ManifestDPIAware true
ShowInstDetails nevershow
ShowUninstDetails nevershow
BrandingText "$(ProductName) ${VERSION}"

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
Var Upgrade           ; 1 when Sonaro is installed in $INSTDIR already
Var OldVersion        ; the installed copy's version, when it says
Var SeedSettings      ; 1 when there is no settings file yet: the installer writes one
Var SeedHotKeys       ; 1 or 0: the new settings file gets the suggested hot keys
Var HotKeysBox
Var PageText          ; the welcome or finish page's text for this run
Var PageTitle

; The program's own pictures: its icon, and the sound-off one for the uninstaller.
!define MUI_ICON "${ICONS}\sound_on.ico"
!define MUI_UNICON "${ICONS}\sound_off.ico"
!define MUI_ABORTWARNING
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WELCOME_BITMAP}"

!define MUI_PAGE_CUSTOMFUNCTION_PRE WelcomePagePre
!define MUI_PAGE_CUSTOMFUNCTION_SHOW WelcomePageShow
!define MUI_WELCOMEPAGE_TITLE "$PageTitle"
!define MUI_WELCOMEPAGE_TEXT "$PageText"
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipOnUpgrade
!insertmacro MUI_PAGE_DIRECTORY
Page custom StartupPage StartupPageLeave
Page custom HotKeysPage HotKeysPageLeave
!insertmacro MUI_PAGE_INSTFILES
!define MUI_PAGE_CUSTOMFUNCTION_PRE FinishPagePre
!define MUI_PAGE_CUSTOMFUNCTION_SHOW FinishPageShow
!define MUI_FINISHPAGE_TITLE "$PageTitle"
!define MUI_FINISHPAGE_TEXT "$PageText"
!define MUI_FINISHPAGE_RUN "$INSTDIR\sonaro.exe"
!define MUI_FINISHPAGE_RUN_FUNCTION StartInstalledCopy
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"
!include "installer_languages.nsh"  ; beside this script (makensis works in its folder)
; English and Russian are built into the program: no language file for them ("-": NSIS takes
; an empty text for a missing one).
LangString SeedLanguageFile ${LANG_ENGLISH} "-"
LangString SeedLanguageFile ${LANG_RUSSIAN} "-"

; The program's name as it calls itself in each language.
LangString ProductName ${LANG_ENGLISH} "Sonaro"
LangString ProductName ${LANG_RUSSIAN} "Сонаро"
LangString UpgradeTitle ${LANG_ENGLISH} "Updating Sonaro"
LangString UpgradeTitle ${LANG_RUSSIAN} "Обновление Сонаро"
LangString UpgradeText ${LANG_ENGLISH} "Sonaro $OldVersion is installed; it will be updated to ${VERSION}, your settings stay.$\r$\n$\r$\nA running Sonaro is closed for the update and started again afterwards."
LangString UpgradeText ${LANG_RUSSIAN} "Сонаро $OldVersion установлена; она будет обновлена до ${VERSION}, ваши настройки сохранятся.$\r$\n$\r$\nЗапущенная Сонаро на время обновления закрывается и затем запускается снова."
LangString ReinstallText ${LANG_ENGLISH} "Sonaro ${VERSION} is installed; it will be installed again, your settings stay.$\r$\n$\r$\nA running Sonaro is closed for that and started again afterwards."
LangString ReinstallText ${LANG_RUSSIAN} "Сонаро ${VERSION} установлена; она будет установлена заново, ваши настройки сохранятся.$\r$\n$\r$\nЗапущенная Сонаро на это время закрывается и затем запускается снова."
LangString UpdatedTitle ${LANG_ENGLISH} "Sonaro has been updated"
LangString UpdatedTitle ${LANG_RUSSIAN} "Сонаро обновлена"
LangString UpdatedText ${LANG_ENGLISH} "Sonaro has been updated to ${VERSION}; your settings stay as they were."
LangString UpdatedText ${LANG_RUSSIAN} "Сонаро обновлена до версии ${VERSION}; ваши настройки остались прежними."
LangString RestartedText ${LANG_ENGLISH} "Sonaro has been updated to ${VERSION}; your settings stay as they were.$\r$\n$\r$\nThe running Sonaro was closed for the update and has been started again: its icon is in the notification area."
LangString RestartedText ${LANG_RUSSIAN} "Сонаро обновлена до версии ${VERSION}; ваши настройки остались прежними.$\r$\n$\r$\nЗапущенная Сонаро была закрыта на время обновления и запущена снова: её значок — в области уведомлений."
LangString StartupTitle ${LANG_ENGLISH} "Start with Windows"
LangString StartupTitle ${LANG_RUSSIAN} "Запуск вместе с Windows"
LangString StartupSubtitle ${LANG_ENGLISH} "Choose whether Sonaro starts each time you log on."
LangString StartupSubtitle ${LANG_RUSSIAN} "Выберите, запускать ли Сонаро при каждом входе в систему."
LangString HotKeysTitle ${LANG_ENGLISH} "Hot keys"
LangString HotKeysTitle ${LANG_RUSSIAN} "Горячие клавиши"
LangString HotKeysSubtitle ${LANG_ENGLISH} "Keys that control the sound from any program while Sonaro runs."
LangString HotKeysSubtitle ${LANG_RUSSIAN} "Клавиши, которые управляют звуком из любой программы, пока Сонаро запущена."
LangString HotKeysText ${LANG_ENGLISH} "Sonaro can start with these hot keys. You can change or clear each of them in its options window; one that another program holds already is marked in red there."
LangString HotKeysText ${LANG_RUSSIAN} "Сонаро может начать работу с этими горячими клавишами. Каждую из них можно изменить или убрать в окне настроек; клавиша, уже занятая другой программой, отмечена там красным."
LangString UpdateButton ${LANG_ENGLISH} "&Update"
LangString UpdateButton ${LANG_RUSSIAN} "&Обновить"
LangString HotKeysBoxText ${LANG_ENGLISH} "&Set these hot keys"
LangString HotKeysBoxText ${LANG_RUSSIAN} "&Задать эти горячие клавиши"
LangString KeyVolumeUp ${LANG_ENGLISH} "Increase volume"
LangString KeyVolumeUp ${LANG_RUSSIAN} "Увеличить громкость"
LangString KeyVolumeDown ${LANG_ENGLISH} "Decrease volume"
LangString KeyVolumeDown ${LANG_RUSSIAN} "Уменьшить громкость"
LangString KeyVolumeMute ${LANG_ENGLISH} "Mute (Sound On/Off)"
LangString KeyVolumeMute ${LANG_RUSSIAN} "Включить/выключить звук"
LangString KeyNext ${LANG_ENGLISH} "Next track"
LangString KeyNext ${LANG_RUSSIAN} "Следующий трек"
LangString KeyPrev ${LANG_ENGLISH} "Previous track"
LangString KeyPrev ${LANG_RUSSIAN} "Предыдущий трек"
LangString KeyPlayPause ${LANG_ENGLISH} "Play/pause"
LangString KeyPlayPause ${LANG_RUSSIAN} "Пуск/пауза"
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

; The suggested hot keys, as the settings file stores them: the virtual key in the low byte,
; $2000 Shift, $4000 Ctrl, $8000 Alt. Keys that type no character (Ctrl+Alt is AltGr on many
; keyboards) and that Windows, its Magnifier and Remote Desktop, and graphics drivers (Ctrl+Alt
; with the arrows) leave free: Ctrl+Alt with Page Up, Page Down and Insert for the volume,
; and Shift added to them for the player.
!define KEY_VOLUME_UP 49185     ; Ctrl+Alt+Page Up        $C021
!define KEY_VOLUME_DOWN 49186   ; Ctrl+Alt+Page Down      $C022
!define KEY_VOLUME_MUTE 49197   ; Ctrl+Alt+Insert         $C02D
!define KEY_NEXT 57378          ; Ctrl+Shift+Alt+Page Down $E022
!define KEY_PREV 57377          ; Ctrl+Shift+Alt+Page Up   $E021
!define KEY_PLAY_PAUSE 57389    ; Ctrl+Shift+Alt+Insert    $E02D

; What is in the chosen folder: an installed copy (an upgrade) and a settings file to keep.
Function CheckFolder
  StrCpy $Upgrade 0
  StrCpy $OldVersion ""
  ${If} ${FileExists} "$INSTDIR\sonaro.exe"
    StrCpy $Upgrade 1
    ClearErrors
    GetDLLVersion "$INSTDIR\sonaro.exe" $0 $1
    ${IfNot} ${Errors}
      IntOp $2 $0 >> 16
      IntOp $0 $0 & 0xFFFF
      IntOp $1 $1 >> 16
      StrCpy $OldVersion "$2.$0.$1"
    ${EndIf}
  ${EndIf}
  ${If} ${FileExists} "$INSTDIR\sonaro.ini"
    StrCpy $SeedSettings 0
  ${Else}
    StrCpy $SeedSettings 1
  ${EndIf}
FunctionEnd

Function .onInit
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/LANG=" $1
  ${IfNot} ${Errors}
    ${If} $1 == "ru"
      StrCpy $LANGUAGE ${LANG_RUSSIAN}
    ${ElseIf} $1 == "en"
      StrCpy $LANGUAGE ${LANG_ENGLISH}
    ${EndIf}
    !insertmacro SELECT_FILE_LANGUAGE $1
  ${Else}
    ; Windows' user interface language is chosen already where Sonaro speaks it; the dialog
    ; offers it first and lets another be taken (a silent installation shows none).
    !insertmacro MUI_LANGDLL_DISPLAY
  ${EndIf}
  Call CheckFolder
  ; A new settings file starts with Windows when this copy is entered already or when asked.
  StrCpy $StartWithWindows 0
  ReadRegStr $1 HKCU "${RUN_KEY}" "${RUN_VALUE}"
  ${If} $1 == '"$INSTDIR\sonaro.exe"'
    StrCpy $StartWithWindows 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/AUTOSTART=" $1
  ${IfNot} ${Errors}
    ${If} $1 == "1"
      StrCpy $StartWithWindows 1
    ${Else}
      StrCpy $StartWithWindows 0
    ${EndIf}
  ${EndIf}
  StrCpy $SeedHotKeys 1
  ClearErrors
  ${GetOptions} $R0 "/HOTKEYS=" $1
  ${IfNot} ${Errors}
  ${AndIf} $1 == "0"
    StrCpy $SeedHotKeys 0
  ${EndIf}
FunctionEnd

Function WelcomePagePre
  ${If} $Upgrade == 1
    StrCpy $PageTitle "$(UpgradeTitle)"
    StrCpy $PageText "$(UpgradeText)"
    ${If} $OldVersion == "${VERSION}"
      StrCpy $PageText "$(ReinstallText)"
    ${EndIf}
  ${Else}
    StrCpy $PageTitle "$(MUI_TEXT_WELCOME_INFO_TITLE)"
    StrCpy $PageText "$(MUI_TEXT_WELCOME_INFO_TEXT)"
  ${EndIf}
FunctionEnd

; An upgrade that keeps its settings file has no page between this one and the work.
Function WelcomePageShow
  ${If} $Upgrade == 1
  ${AndIf} $SeedSettings == 0
    GetDlgItem $0 $HWNDPARENT 1
    SendMessage $0 ${WM_SETTEXT} 0 "STR:$(UpdateButton)"
  ${EndIf}
FunctionEnd

; An upgrade stays where the installed copy is.
Function SkipOnUpgrade
  ${If} $Upgrade == 1
    Abort
  ${EndIf}
FunctionEnd

Function .onVerifyInstDir
  Call CheckFolder
FunctionEnd

Function StartupPage
  ${If} $SeedSettings == 0
    Abort  ; the settings file there keeps its own choice
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "$(StartupTitle)" "$(StartupSubtitle)"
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

!macro HOT_KEY_LINE TOP ACTION KEYS
  ${NSD_CreateLabel} 12u ${TOP} 140u 10u "${ACTION}"
  Pop $0
  ${NSD_CreateLabel} 156u ${TOP} 140u 10u "${KEYS}"
  Pop $0
!macroend

Function HotKeysPage
  ${If} $SeedSettings == 0
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "$(HotKeysTitle)" "$(HotKeysSubtitle)"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 28u "$(HotKeysText)"
  Pop $0
  ${NSD_CreateCheckbox} 0 32u 100% 12u "$(HotKeysBoxText)"
  Pop $HotKeysBox
  ${If} $SeedHotKeys == 1
    ${NSD_Check} $HotKeysBox
  ${EndIf}
  !insertmacro HOT_KEY_LINE 50u "$(KeyVolumeUp)" "Ctrl+Alt+Page Up"
  !insertmacro HOT_KEY_LINE 62u "$(KeyVolumeDown)" "Ctrl+Alt+Page Down"
  !insertmacro HOT_KEY_LINE 74u "$(KeyVolumeMute)" "Ctrl+Alt+Insert"
  !insertmacro HOT_KEY_LINE 86u "$(KeyNext)" "Ctrl+Shift+Alt+Page Down"
  !insertmacro HOT_KEY_LINE 98u "$(KeyPrev)" "Ctrl+Shift+Alt+Page Up"
  !insertmacro HOT_KEY_LINE 110u "$(KeyPlayPause)" "Ctrl+Shift+Alt+Insert"
  nsDialogs::Show
FunctionEnd

Function HotKeysPageLeave
  ${NSD_GetState} $HotKeysBox $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $SeedHotKeys 1
  ${Else}
    StrCpy $SeedHotKeys 0
  ${EndIf}
FunctionEnd

Function FinishPagePre
  ${If} $Upgrade == 1
    StrCpy $PageTitle "$(UpdatedTitle)"
    StrCpy $PageText "$(UpdatedText)"
    ${If} $WasRunning == 1
      StrCpy $PageText "$(RestartedText)"
    ${EndIf}
  ${Else}
    StrCpy $PageTitle "$(MUI_TEXT_FINISH_INFO_TITLE)"
    StrCpy $PageText "$(MUI_TEXT_FINISH_INFO_TEXT)"
  ${EndIf}
FunctionEnd

; The copy the installation closed has been started again: nothing left to offer.
Function FinishPageShow
  ${If} $WasRunning == 1
    ${NSD_Uncheck} $mui.FinishPage.Run
    ShowWindow $mui.FinishPage.Run ${SW_HIDE}
  ${EndIf}
FunctionEnd

; Starts the installed program with the user's ordinary rights. An installer started as
; administrator (from an elevated prompt, or "Run as administrator") passes its rights on to
; what Exec starts, and a program running elevated hears neither the new taskbar's announcement
; nor the commands of an ordinary prompt (Windows filters their messages). Explorer, which runs
; with the user's ordinary rights, starts it then.
Function StartProgram
  Push $0
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 == "Admin"
    Exec '"$WINDIR\explorer.exe" "$INSTDIR\sonaro.exe"'
  ${Else}
    Exec '"$INSTDIR\sonaro.exe"'
  ${EndIf}
  Pop $0
FunctionEnd

Function StartInstalledCopy
  ${If} $WasRunning == 0
    Call StartProgram
  ${EndIf}
FunctionEnd

; A new settings file, line for line as the program's Apply writes one (CRLF, ANSI, decimal
; values, the sections HotKeys, Options and Extras in its order), with the designed values of a
; first start but for the language, the start-with-Windows choice and the hot keys.
Function WriteNewSettings
  ${If} $SeedHotKeys == 1
    StrCpy $1 ${KEY_VOLUME_UP}
    StrCpy $2 ${KEY_VOLUME_DOWN}
    StrCpy $3 ${KEY_VOLUME_MUTE}
    StrCpy $4 ${KEY_NEXT}
    StrCpy $5 ${KEY_PREV}
    StrCpy $6 ${KEY_PLAY_PAUSE}
  ${Else}
    StrCpy $1 0
    StrCpy $2 0
    StrCpy $3 0
    StrCpy $4 0
    StrCpy $5 0
    StrCpy $6 0
  ${EndIf}
  ; Russian is 0; English and every language file 1, the file named in Extras.
  StrCpy $7 1
  ${If} $LANGUAGE == ${LANG_RUSSIAN}
    StrCpy $7 0
  ${EndIf}
  StrCpy $8 "$(SeedLanguageFile)"
  ${If} $8 == "-"
    StrCpy $8 ""
  ${EndIf}
  ClearErrors
  FileOpen $0 "$INSTDIR\sonaro.ini" w
  ${If} ${Errors}
    Return  ; the program starts with its own defaults
  ${EndIf}
  FileWrite $0 "[HotKeys]$\r$\nHotKeyVolumeUp=$1$\r$\nHotKeyVolumeDown=$2$\r$\nHotKeyVolumeMute=$3$\r$\n"
  FileWrite $0 "HotKeyReboot=0$\r$\nHotKeyShutDown=0$\r$\nHotKeyWinampNext=$4$\r$\nHotKeyWinampPrev=$5$\r$\n"
  FileWrite $0 "[Options]$\r$\nOptions=1$\r$\nSurMix=0$\r$\nKXMixer=0$\r$\nWinVolContr=0$\r$\nDblClick=0$\r$\n"
  FileWrite $0 "SinglClick=0$\r$\nLang=$7$\r$\nUpFromMute=0$\r$\nDownFromMute=0$\r$\nShowHint=0$\r$\n"
  FileWrite $0 "FromState=0$\r$\nStartup=$StartWithWindows$\r$\n"
  FileWrite $0 "[Extras]$\r$\nWheel=1$\r$\nStep=1$\r$\nAnyPlayer=1$\r$\nHotKeyPlayPause=$6$\r$\n"
  FileWrite $0 "HotKeyNextDevice=0$\r$\nHotKeyMicMute=0$\r$\nHotKeyAppVolumeUp=0$\r$\nHotKeyAppVolumeDown=0$\r$\n"
  FileWrite $0 "HotKeyAppMute=0$\r$\nOSD=1$\r$\nLevelIcon=1$\r$\nMicIcon=1$\r$\nMaxLevel=100$\r$\nLanguage=$8$\r$\n"
  FileWrite $0 "MicDevices=0$\r$\n"
  FileClose $0
FunctionEnd

Section "Sonaro" SecProgram
  SectionIn RO
  Call CloseRunningCopy
  SetOutPath "$INSTDIR"
  File "/oname=sonaro.exe" "${EXE}"
  File "/oname=license.txt" "${LICENSE}"
  ; The languages beyond the two built in, and the template a translation starts from; an
  ; upgrade brings them up to date and leaves a language file of the user's own alone.
  SetOutPath "$INSTDIR\lang"
  File "${LANGDIR}\*.txt"
  File "${LANGDIR}\en.template"
  SetOutPath "$INSTDIR"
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

  ; A settings file that is there keeps the user's choices, start with Windows among them (the
  ; program's tick box and its Run value go together). A new one gets the choice made here,
  ; and the Run value as the program itself would enter it, so that its first Apply keeps it.
  ${IfNot} ${FileExists} "$INSTDIR\sonaro.ini"
    Call WriteNewSettings
    ${If} $StartWithWindows == 1
      WriteRegStr HKCU "${RUN_KEY}" "${RUN_VALUE}" '"$INSTDIR\sonaro.exe"'
    ${Else}
      !insertmacro REMOVE_RUN_VALUE HKCU
      !insertmacro REMOVE_RUN_VALUE HKLM
    ${EndIf}
  ${EndIf}

  ${If} $WasRunning == 1
    Call StartProgram
  ${EndIf}
SectionEnd

Section "Uninstall"
  Call un.CloseRunningCopy
  Delete "$INSTDIR\sonaro.exe"
  Delete "$INSTDIR\license.txt"
  !insertmacro DELETE_LANGUAGE_FILES
  Delete "$SMPROGRAMS\Sonaro.lnk"
  !insertmacro REMOVE_RUN_VALUE HKCU
  !insertmacro REMOVE_RUN_VALUE HKLM
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; Copies a save of the settings left behind (it stages the file beside itself) are no settings.
  Delete "$INSTDIR\sonaro.ini.tmp*"
  Delete "$APPDATA\Sonaro\sonaro.ini.tmp*"
  ; Where the folder cannot be written, the program keeps its settings in %APPDATA%\Sonaro.
  ${If} ${FileExists} "$INSTDIR\sonaro.ini"
  ${OrIf} ${FileExists} "$APPDATA\Sonaro\sonaro.ini"
    MessageBox MB_YESNO|MB_ICONQUESTION "$(KeepSettings)" /SD IDYES IDYES keep
    Delete "$INSTDIR\sonaro.ini"
    Delete "$APPDATA\Sonaro\sonaro.ini"
    keep:
  ${EndIf}
  RMDir "$APPDATA\Sonaro"  ; only when nothing is left in it
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
