; The Windows installer of Přechodovka, for one user (the default, no administrator rights) or
; for every user of the machine.
;   setup.exe                  asks for the language, then for whom to install
;   setup.exe /S               silent, for the current user, into %LOCALAPPDATA%\Programs\Prechodovka
;   setup.exe /S /AllUsers     silent, for every user, into Program Files; run it elevated
;   /D=FOLDER                  another folder; last on the command line, without quotes
;   uninstall.exe /S           silent removal (the entry's QuietUninstallString)
; A silent per-machine install or removal without administrator rights exits with 740
; (ERROR_ELEVATION_REQUIRED); the wizard starts itself again elevated instead. Before Windows 10
; (Qt 6's oldest) the installer exits with 1150 (ERROR_OLD_WIN_VERSION).
; Built by `scripts/windows.sh installer`, which defines VERSION, VERSION4 (four numbers),
; FILES (the package's file lists as the macros InstallFiles and UninstallFiles, written by
; file-lists.sh beside this file), ICON (the program's icon as an .ico) and OUTFILE.

Unicode true
; The program is 64-bit only; a 64-bit installer also sees the 64-bit Program Files and registry.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define APP "Přechodovka"
; The folder's name is plain ASCII: Wine stores a shortcut's target in its ANSI code page, where
; "ř" becomes "r", and the shortcut then finds nothing.
!define INSTALL_FOLDER "Prechodovka"
!define EXE "prechodovka.exe"
; As the Debian package names them.
!define PUBLISHER "Přechodovka maintainers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Prechodovka"
!define SHORTCUT "$SMPROGRAMS\${APP}.lnk"

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinVer.nsh
!include WinCore.nsh
!include WinMessages.nsh
!include nsDialogs.nsh
!include "${FILES}"

Name "${APP}"
OutFile "${OUTFILE}"
BrandingText "${APP} ${VERSION}"

Var Mode        ; AllUsers or CurrentUser
Var IsAdmin     ; 1 when this process has administrator rights
Var ModeGiven   ; 1 when /AllUsers chose the mode
Var DirGiven    ; the folder from /D=, kept over a change of mode
Var AllUsersButton
Var CurrentUserButton

!macro MODE_FUNCTIONS un
    ; SHCTX, $SMPROGRAMS and $LOCALAPPDATA follow the shell context.
    Function ${un}UseAllUsers
        StrCpy $Mode AllUsers
        SetShellVarContext all
    FunctionEnd

    Function ${un}UseCurrentUser
        StrCpy $Mode CurrentUser
        SetShellVarContext current
    FunctionEnd

    ; Under UAC an administrator's unelevated token counts as a user's.
    Function ${un}CheckAdmin
        UserInfo::GetAccountType
        Pop $0
        ${If} $0 == "Admin"
            StrCpy $IsAdmin 1
        ${Else}
            StrCpy $IsAdmin 0
        ${EndIf}
    FunctionEnd
!macroend
!insertmacro MODE_FUNCTIONS ""
!insertmacro MODE_FUNCTIONS "un."

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!insertmacro MUI_PAGE_WELCOME
Page custom ModePageShow ModePageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first is the fallback for systems in neither language.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Czech"
!insertmacro MUI_RESERVEFILE_LANGDLL

LangString ModeTitle ${LANG_ENGLISH} "Choose users"
LangString ModeTitle ${LANG_CZECH} "Volba uživatelů"
LangString ModeSubtitle ${LANG_ENGLISH} "Choose for whom to install $(^NameDA)."
LangString ModeSubtitle ${LANG_CZECH} "Zvolte, pro koho se má $(^NameDA) nainstalovat."
LangString ModeText ${LANG_ENGLISH} "$(^NameDA) can be installed for you alone, without administrator rights, or for every user of this computer."
LangString ModeText ${LANG_CZECH} "$(^NameDA) lze nainstalovat jen pro vás, bez práv správce, nebo pro všechny uživatele tohoto počítače."
LangString ModeCurrentUser ${LANG_ENGLISH} "Just for me"
LangString ModeCurrentUser ${LANG_CZECH} "Jen pro mě"
LangString ModeAllUsers ${LANG_ENGLISH} "For all users of this computer (needs administrator rights)"
LangString ModeAllUsers ${LANG_CZECH} "Pro všechny uživatele tohoto počítače (vyžaduje práva správce)"
LangString ModeNeedsAdmin ${LANG_ENGLISH} "Installing for all users needs administrator rights. Choose $\"Just for me$\" or try again."
LangString ModeNeedsAdmin ${LANG_CZECH} "Instalace pro všechny uživatele vyžaduje práva správce. Zvolte „Jen pro mě“, nebo to zkuste znovu."
LangString NeedsWindows10 ${LANG_ENGLISH} "$(^NameDA) needs 64-bit Windows 10 or later."
LangString NeedsWindows10 ${LANG_CZECH} "$(^NameDA) vyžaduje 64bitový systém Windows 10 nebo novější."
LangString ShortcutComment ${LANG_ENGLISH} "Measures and plots the step response of two motors"
LangString ShortcutComment ${LANG_CZECH} "Měří a kreslí přechodovou charakteristiku dvou motorů"

VIProductVersion ${VERSION4}
VIAddVersionKey /LANG=${LANG_ENGLISH} ProductName "${APP}"
VIAddVersionKey /LANG=${LANG_ENGLISH} ProductVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} FileVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} FileDescription "${APP} ${VERSION} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} CompanyName "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} LegalCopyright "© the authors of ${APP}"

Function .onInit
    ; Without an InstallDir, $INSTDIR holds only what /D= gave.
    StrCpy $DirGiven $INSTDIR
    ${GetParameters} $R0
    ; /LANGID= carries the language chosen once into the elevated installer.
    ClearErrors
    ${GetOptions} $R0 "/LANGID=" $R1
    ${If} ${Errors}
        !insertmacro MUI_LANGDLL_DISPLAY
    ${Else}
        StrCpy $LANGUAGE $R1
    ${EndIf}
    ${IfNot} ${AtLeastBuild} 10240
        MessageBox MB_OK|MB_ICONSTOP "$(NeedsWindows10)" /SD IDOK
        SetErrorLevel ${ERROR_OLD_WIN_VERSION}
        Quit
    ${EndIf}
    Call CheckAdmin
    ClearErrors
    ${GetOptions} $R0 "/AllUsers" $R1
    ${If} ${Errors}
        StrCpy $ModeGiven 0
        Call UseCurrentUser
    ${Else}
        StrCpy $ModeGiven 1
        ${If} $IsAdmin == 0
            ${If} ${Silent}
                SetErrorLevel ${ERROR_ELEVATION_REQUIRED}
                Quit
            ${EndIf}
            ; /D= has to stay last.
            ExecShell "runas" "$EXEPATH" "/LANGID=$LANGUAGE $R0"
            Quit
        ${EndIf}
        Call UseAllUsers
    ${EndIf}
    Call SetDefaultDir
FunctionEnd

Function SetDefaultDir
    ${If} $DirGiven != ""
        StrCpy $INSTDIR $DirGiven
        Return
    ${EndIf}
    ; An earlier install for the same users is updated where it is.
    ReadRegStr $INSTDIR SHCTX "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $INSTDIR != ""
        Return
    ${EndIf}
    ${If} $Mode == AllUsers
        StrCpy $INSTDIR "$PROGRAMFILES64\${INSTALL_FOLDER}"
    ${Else}
        GetKnownFolderPath $INSTDIR ${FOLDERID_UserProgramFiles}
        ${If} $INSTDIR == ""
            StrCpy $INSTDIR "$LOCALAPPDATA\Programs"
        ${EndIf}
        StrCpy $INSTDIR "$INSTDIR\${INSTALL_FOLDER}"
    ${EndIf}
FunctionEnd

Function ModePageShow
    ${If} $ModeGiven == 1
        Abort
    ${EndIf}
    !insertmacro MUI_HEADER_TEXT "$(ModeTitle)" "$(ModeSubtitle)"
    nsDialogs::Create 1018
    Pop $0
    ${NSD_CreateLabel} 0 0 100% 24u "$(ModeText)"
    Pop $0
    ${NSD_CreateRadioButton} 10u 32u -10u 12u "$(ModeCurrentUser)"
    Pop $CurrentUserButton
    ${NSD_CreateRadioButton} 10u 50u -10u 12u "$(ModeAllUsers)"
    Pop $AllUsersButton
    ${If} $Mode == AllUsers
        ${NSD_Check} $AllUsersButton
    ${Else}
        ${NSD_Check} $CurrentUserButton
    ${EndIf}
    ${NSD_OnClick} $CurrentUserButton ModePageClicked
    ${NSD_OnClick} $AllUsersButton ModePageClicked
    Call ModePageShield
    nsDialogs::Show
FunctionEnd

Function ModePageClicked
    Pop $0
    Call ModePageShield
FunctionEnd

; The shield on "Next" tells that all users means asking for an administrator.
Function ModePageShield
    GetDlgItem $1 $HWNDPARENT 1
    ${NSD_GetState} $AllUsersButton $0
    ${If} $0 == ${BST_CHECKED}
    ${AndIf} $IsAdmin == 0
        SendMessage $1 ${BCM_SETSHIELD} 0 1
    ${Else}
        SendMessage $1 ${BCM_SETSHIELD} 0 0
    ${EndIf}
FunctionEnd

Function ModePageLeave
    ${NSD_GetState} $AllUsersButton $0
    ${If} $0 != ${BST_CHECKED}
        Call UseCurrentUser
    ${ElseIf} $IsAdmin == 1
        Call UseAllUsers
    ${Else}
        ; This installer again, elevated, takes over; the user may refuse.
        StrCpy $1 "/AllUsers /LANGID=$LANGUAGE"
        ${If} $DirGiven != ""
            StrCpy $1 "$1 /D=$DirGiven"
        ${EndIf}
        ClearErrors
        ExecShell "runas" "$EXEPATH" "$1"
        ${If} ${Errors}
            MessageBox MB_OK|MB_ICONEXCLAMATION "$(ModeNeedsAdmin)"
            Abort
        ${EndIf}
        Quit
    ${EndIf}
    GetDlgItem $1 $HWNDPARENT 1
    SendMessage $1 ${BCM_SETSHIELD} 0 0
    Call SetDefaultDir
FunctionEnd

Section
    !insertmacro InstallFiles
    SetOutPath "$INSTDIR"
    ; prechodovka.exe holds no icon of its own.
    File "/oname=prechodovka.ico" "${ICON}"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    ; The working folder of the shortcut is $OUTDIR, the install folder.
    CreateShortcut "${SHORTCUT}" "$INSTDIR\${EXE}" "" "$INSTDIR\prechodovka.ico" 0 SW_SHOWNORMAL "" \
        "$(ShortcutComment)"

    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${APP}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\prechodovka.ico"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
    Call un.CheckAdmin
    ; The machine's install is the one its entry names; any other is a user's.
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
        ${If} $IsAdmin == 0
            ${If} ${Silent}
                SetErrorLevel ${ERROR_ELEVATION_REQUIRED}
                Quit
            ${EndIf}
            ExecShell "runas" "$INSTDIR\uninstall.exe"
            Quit
        ${EndIf}
        Call un.UseAllUsers
    ${Else}
        Call un.UseCurrentUser
    ${EndIf}
FunctionEnd

; Only what the installer put there goes: a file of the user's keeps its folder.
Section Uninstall
    !insertmacro UninstallFiles
    Delete "$INSTDIR\prechodovka.ico"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    ; The shortcut and the entry belong to the install the entry names, which may be another
    ; folder installed later for the same users.
    ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
    ${OrIf} $0 == ""
        Delete "${SHORTCUT}"
        DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    ${EndIf}
SectionEnd
