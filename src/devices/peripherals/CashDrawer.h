#pragma once

#include <functional>

#include <QByteArray>
#include <QString>

#include "PeripheralSettings.h"

class SerialPort;

// The till's own cash drawer, opened in the way `CASHDRVTYPE` chooses:
//   0 nothing; 1 the pulse ESC "p07y" on the serial port; 2 the bytes of
//   `CASHDRVCHRCODE` on the serial port; 3 the drawer program; 4 the pulse
//   with DTR raised; 5 the blank slip on the default printer; 7 the NCR
//   drawer program; any other value nothing.
// Nothing is reported: a busy or missing port, a bad code, a missing program
// or a print error leaves the drawer closed and the sale unaffected.

// The byte string of kind 2: every item "Chr(" + decimal code + ")" gives the
// low byte of its code. False, and nothing, when an item holds no number.
bool CekmeceKodlariniCoz(const QString &CASHDRVCHRCODE, QByteArray &bytes);

// The drawer programs of kinds 3 and 7 (Deployment.cfg, relative to the
// program folder unless absolute); run as the till's own user, never elevated.
// Kind 3 has one per processor family: empty when this processor has none.
QString CekmeceProgramiYolu();
QString NcrCekmeceProgramiYolu();

// Opens the drawer with the settings as they are now; the serial kinds use
// the calling screen's port.
void KasaCekmecesiniAc(SerialPort &ComPort);
void KasaCekmecesiniAc(SerialPort &ComPort, const TCekmeceAyarlari &ayarlar);

// What the drawer reaches besides the port, for the tests: empty ones fall
// back to the real wait and program start. The blank slip of kind 5 comes
// through DevicePorts.h.
struct TCekmeceServisleri
{
    std::function<void(int ms)> Bekle;                    // the 200 ms after the pulse
    std::function<bool(const QString &program)> Calistir; // starts a drawer program
};
TCekmeceServisleri &CekmeceServisleri();
