; The Windows installer of Dodurivova ROD, built by scripts/build-windows-installer, which
; defines VERSION, VERSION_QUAD (four numbers), APPDIR (the application folder packed),
; FILES and UNFILES (the commands that install and remove that folder's files, one per file,
; so the uninstaller removes exactly what was installed) and OUTFILE.
;
; Silent use:  setup.exe /S [/ACCESSCODEFILE=PATH | /ACCESSCODE=NNNN] [/D=FOLDER]
; Exit codes: 0 done, 2 the access code given is not four digits or its file cannot be read,
; 3 installed but the access code not written.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include MUI2.nsh
!include nsDialogs.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinMessages.nsh

!define PRODUCT "Dodurivova ROD"
!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\DodurivovaROD"
; The variable that carries the code to rod-run (see SetAccessCode).
!define CODE_VARIABLE "ROD_INSTALLER_ACCESS_CODE"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINST_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=1049 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка ${PRODUCT}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "GNU GPL 3"

Var AccessCode      ; four digits, or empty: the code is not set by this installation
Var CodeGiven       ; 1 when the command line gave the code (the page is then skipped)
Var CodeField

!define MUI_ABORTWARNING
; The details stay on screen: they tell whether the access code was written.
!define MUI_FINISHPAGE_NOAUTOCLOSE
!define MUI_UNFINISHPAGE_NOAUTOCLOSE
!insertmacro MUI_PAGE_DIRECTORY
Page custom AccessCodePage AccessCodePageLeave
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

; Replaces the text on the stack by 1 when it is exactly four decimal digits, else by 0.
Function IsFourDigits
  Exch $0
  Push $1
  Push $2
  Push $3
  Push $4
  StrLen $1 $0
  ${If} $1 <> 4
    StrCpy $0 0
  ${Else}
    StrCpy $3 0  ; characters that are digits
    ${For} $1 0 3
      StrCpy $2 $0 1 $1
      ${For} $4 0 9
        ${If} $2 S== $4
          IntOp $3 $3 + 1
        ${EndIf}
      ${Next}
    ${Next}
    ${If} $3 = 4
      StrCpy $0 1
    ${Else}
      StrCpy $0 0
    ${EndIf}
  ${EndIf}
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; The installer's longer texts.
!define CODE_PAGE_TEXT "Введите четыре цифры. Сохраняется не сам код, а только его хеш. Если оставить поле пустым, код не будет задан (или останется прежним), и калибровка будет недоступна, пока его не задаст администратор."
!define CODE_LATER_TEXT "Задайте его позже командой rod-run.exe access-code set от имени администратора."

!macro RefuseMalformedCode
  MessageBox MB_ICONEXCLAMATION|MB_OK "Код доступа — ровно четыре цифры, например 4721." /SD IDOK
!macroend

Function .onInit
  StrCpy $AccessCode ""
  StrCpy $CodeGiven 0
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/ACCESSCODE=" $1
  ${IfNot} ${Errors}
    StrCpy $AccessCode $1
    StrCpy $CodeGiven 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $0 "/ACCESSCODEFILE=" $1
  ${IfNot} ${Errors}
    ClearErrors
    FileOpen $2 $1 r
    ${If} ${Errors}
      MessageBox MB_ICONSTOP|MB_OK "Не удалось прочитать файл с кодом доступа: $1" /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
    FileRead $2 $AccessCode
    FileClose $2
    ; One line; its line end (LF or CR LF) is not part of the code.
    ${Do}
      StrCpy $3 $AccessCode 1 -1
      ${If} $3 == "$\n"
      ${OrIf} $3 == "$\r"
        StrCpy $AccessCode $AccessCode -1
      ${Else}
        ${Break}
      ${EndIf}
    ${Loop}
    StrCpy $CodeGiven 1
  ${EndIf}
  StrCpy $0 ""
  StrCpy $1 ""
  ; An empty code, as an empty field on the page, sets none.
  ${If} $CodeGiven = 1
  ${AndIf} $AccessCode != ""
    Push $AccessCode
    Call IsFourDigits
    Pop $2
    ${If} $2 <> 1
      StrCpy $AccessCode ""
      !insertmacro RefuseMalformedCode
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

Function AccessCodePage
  ${If} $CodeGiven = 1
    Abort  ; given on the command line
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "Код доступа к калибровке" \
    "Калибровка прибора открывается только по этому коду."
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 40u "${CODE_PAGE_TEXT}"
  Pop $0
  ${NSD_CreateLabel} 0 50u 52u 12u "Код доступа:"
  Pop $0
  ${NSD_CreatePassword} 54u 48u 40u 13u ""
  Pop $CodeField
  SendMessage $CodeField ${EM_LIMITTEXT} 4 0
  ${NSD_SetFocus} $CodeField
  nsDialogs::Show
FunctionEnd

Function AccessCodePageLeave
  ${NSD_GetText} $CodeField $0
  ${If} $0 != ""
    Push $0
    Call IsFourDigits
    Pop $1
    ${If} $1 <> 1
      StrCpy $0 ""
      !insertmacro RefuseMalformedCode
      Abort  ; stays on the page
    ${EndIf}
  ${EndIf}
  StrCpy $AccessCode $0
  StrCpy $0 ""
FunctionEnd

; rod-run.exe access-code set writes the hash. The installer starts programs without a
; standard input, and an argument would be readable by every process (command lines are
; public on Windows), so the code goes in an environment variable of this process, which the
; child inherits and removes from its own environment at once; the installer removes it from
; its own right after. The environment of this elevated process is readable by administrators
; only. Nothing here prints the code: the details show rod-run's messages only.
Function SetAccessCode
  DetailPrint "Запись кода доступа к калибровке"
  System::Call 'kernel32::SetEnvironmentVariable(t "${CODE_VARIABLE}", t "$AccessCode")'
  nsExec::ExecToStack '"$INSTDIR\rod-run.exe" access-code set --from-env ${CODE_VARIABLE}'
  Pop $0  ; exit code, or "error" when it could not start
  Pop $1  ; its output
  System::Call 'kernel32::SetEnvironmentVariable(t "${CODE_VARIABLE}", p 0)'
  StrCpy $AccessCode ""
  ${If} $0 == 0
    DetailPrint "Код доступа задан."
  ${Else}
    DetailPrint "Код доступа не задан: $1"
    MessageBox MB_ICONSTOP|MB_OK "Код доступа не задан ($0):$\r$\n$1$\r$\n${CODE_LATER_TEXT}" /SD IDOK
    SetErrorLevel 3
  ${EndIf}
FunctionEnd

Section "Install"
  SetOutPath "$INSTDIR"
  !include "${FILES}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINST_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\rod.exe"
  WriteRegStr HKLM "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINST_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINST_KEY}" "EstimatedSize" $0

  ; The window keeps Settings.bin and writes the results in its working folder: the
  ; operator's own documents folder ROD, which the Start-menu entry starts it in (the
  ; shortcut takes the output folder as its working folder). Both belong to the user who
  ; runs the installer.
  SetShellVarContext current
  CreateDirectory "$DOCUMENTS\ROD"
  SetOutPath "$DOCUMENTS\ROD"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\rod.exe"
  SetOutPath "$INSTDIR"

  ${If} $AccessCode != ""
    Call SetAccessCode
  ${EndIf}
SectionEnd

; Removes what the installer put in place. The documents folder ROD (settings, results) and
; the configuration folder C:\ProgramData\rod (the access code's hash) stay.
Section "Uninstall"
  DeleteRegKey HKLM "${UNINST_KEY}"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  !include "${UNFILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"  ; last (a waiting caller sees the end), and only when empty
SectionEnd
