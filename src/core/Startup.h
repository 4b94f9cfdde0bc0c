#pragma once

#include <functional>

#include <QString>

// The steps of the till's start, login and exit that need no screen.

// "MiscSettings.cfg" [ScreenSettings] MonitorInfo "1"; any read error leaves it off.
bool IkinciMonitorAyariniOku();

// "Veritabanı bağlantısı sağlanamadı." followed, on its own line, by the reason.
QString BaglantiHatasiMetni(const QString &neden);

// Reads "DBConn.cfg", connects the data module, loads the parameters, switches
// the send timers on and makes the working folders. False, with the message
// shown, when the program must end.
bool LoadDbConnSettings();

// "Cursor", "Sounds", "Design", "Log" and "Utility" with the drawer helper folders.
void CalismaKlasorleriniOlustur();

// The task number of this till in the per-user registry ("" when unset).
QString IstemciGorevNumarasi();
// Reads the task number and, when blank, runs `soruDiyalogu` and reads it again;
// false when it is still blank.
bool IstemciGorevNumarasiniHazirla(const std::function<void()> &soruDiyalogu);

// The computer name, or the computer name + "." + the task number when that is not "0".
QString BuTerminalinAdi();
// The same from given values (the task number trimmed): "POS1" and "3" give "POS1.3".
QString TerminalAdiOlustur(const QString &bilgisayarAdi, const QString &gorevNumarasi);
// KSCODE and TERMINALNAME set and TERMINALNAME equal to this terminal's name
// (case-sensitive); "Terminal tanımları yapılmalıdır." otherwise.
bool TerminalTanimiKontrol();
// The same at the start. When only the stored task number keeps this till from
// its TERMINALNAME, the refusal offers to ask it again (after a supervisor's
// password, through `gorevNumarasiniSor`), so a typing error never locks a till.
bool TerminalTanimiKontrol(const std::function<void()> &gorevNumarasiniSor);
// Why the task number `numara` would be refused by the terminal check although
// another number would fit TERMINALNAME; empty when it fits or no number can.
QString GorevNumarasiRedNedeni(const QString &numara);
// What is wrong with the terminal's definition, each fault on its own line
// naming the file, the setting and the value; empty when it is right.
QString TerminalTanimiEksigi();

// The store's BV_VERSION against the program's major, minor and release numbers.
bool CheckDbVersion();
bool CheckDbVersion(int major, int minor, int release);

// The login steps up to the rights: version, inputs, the cashier's row and the
// session values. False, with the refusal shown, when the cashier stays out.
bool KasiyerGirisiYap(const QString &kasiyerKodu, const QString &kasiyerSifresi);
// The interface language and view chosen at login (language numbers 0-8, view 1 or 2).
void GirisDiliniUygula(int dil, int gorunum);
// Switches the localizer to the language number's file, or to the native texts.
bool DilDegistir(int dil, bool soldanSagaGorunum);

// False, with the notice shown, while documents wait for the ERP and DOCTRANSCLOSE is 0.
bool CikisYapilabilirMi();
// Runs the configured shutdown command (Deployment.cfg "ShutdownCommand", empty by default).
bool WindowsuKapat();
