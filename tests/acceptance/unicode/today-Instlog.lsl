Signature=QV10C
Language=^EN
Product=Acceptance UnicodeFixture
ProductId=QvAcc_UnicodeFixture
Date=1/4/2027
Time=6:18:20 AM
Path=C:\qvaccept\UnicodeFixture\Café crème
Start=QvAcc_QvAcc_UnicodeFixture
Groups=BASE
Uninstall=QvAcc_UnicodeFixture
Version=1.0

[ADDED]
Files=
"Name=C:\qvaccept\UnicodeFixture\Café crème\Café crème.txt÷÷Time=1/4/2027 6:18:20 AM÷÷Digest=fa8b919c909d5eb9e373d090928170eb0e7936ac20ccf413332b96520903168e
"Name=C:\qvaccept\UnicodeFixture\Café crème\über\naïve.dat÷÷Time=1/4/2027 6:18:20 AM÷÷Digest=1ec5f4127c97618e3329852c96ee636809bd3da77f97a4cde1638881bab56c6a
Registers=
"Key=HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\QvAcc_UnicodeFixture÷÷Name=UninstallString÷÷Type=TEXT÷÷Data=C:\qvaccept\UnicodeFixture\Uninst\qvuninst.exe C:\qvaccept\UnicodeFixture\Café crème\Instlog.lsl
"Key=HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\QvAcc_UnicodeFixture÷÷Name=QuietUninstallString÷÷Type=TEXT÷÷Data=C:\qvaccept\UnicodeFixture\Uninst\qvuninst.exe /S C:\qvaccept\UnicodeFixture\Café crème\Instlog.lsl
"Key=HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\QvAcc_UnicodeFixture÷÷Name=DisplayName÷÷Type=TEXT÷÷Data=Acceptance UnicodeFixture
"Key=HKEY_CURRENT_USER\Software\QvAcceptTest\QvAcc_UnicodeFixture\Settings÷÷Name=Folder÷÷Type=TEXT÷÷Data=C:\qvaccept\UnicodeFixture\Café crème

[UNINSTALL]
Files=
"Name=C:\qvaccept\UnicodeFixture\Café crème\Café crème.txt
"Name=C:\qvaccept\UnicodeFixture\Café crème\über\naïve.dat
Registers=
"Key=HKEY_CURRENT_USER\Software\QvAcceptTest\QvAcc_UnicodeFixture\Settings÷÷Name=Folder

[UNINSTALLREG]
Registers=
"Key=HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\QvAcc_UnicodeFixture÷÷Name=UninstallString
"Key=HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\QvAcc_UnicodeFixture÷÷Name=QuietUninstallString
"Key=HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\QvAcc_UnicodeFixture÷÷Name=DisplayName

[UNINSTALLCMD]
Title=Uninstall Acceptance UnicodeFixture
PAGE1=Remove Acceptance UnicodeFixture from this computer: everything it installed, or only the parts you choose.
PAGE2=Select the items to remove. The items you leave unselected stay on this computer.
PAGE3=Ready to remove Acceptance UnicodeFixture.
DLGCANCEL=Leave?
DLGSTART=Remove Acceptance UnicodeFixture now?
DLGDLLREMOVE=No program uses %FILE% any more. Remove it?
DLGENDOK=Acceptance UnicodeFixture was removed.
DLGENDOKNC=Some items of Acceptance UnicodeFixture were kept.
UNBTNPREV=< &Back
UNBTNNEXT=&Next >
UNBTNCANC=E&xit
UNBTNSTART=&Remove
UNBTNAUTO=&Automatic removal
UNBTNCUSTOM=&Custom removal
UNBTNSELALL=Select &all
