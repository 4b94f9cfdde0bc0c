#pragma once

#include <QByteArray>
#include <QString>

class SerialPort;

// The scale settings of the general parameters.
struct TTeraziAyarlari
{
    int SCALETYPE = 0; // 1, 4 or 5; 0 for any other protocol
    int SCALECOMPORT = 0;
    int BAUDRATE = 0; // code 0 to 4
};

// The settings of the session (UI thread).
TTeraziAyarlari TeraziAyarlariniAl();

// 0: 9600, 1: 19200, 2: 38400, 3: 57600, 4: 115200; any other code 9600.
qint32 TeraziBaudHizi(int baudRateCode);
// "COM" + n.
QString TeraziPortAdi(int scaleComPort);
// What asks the scale for its weight: "$" for the protocols 1 and 5, nothing
// for those that send on their own.
QByteArray TeraziIstegi(int scaleType);

// The reply without the protocol's decoration, with "." and "," as the
// user's decimal separator and without STX, ETX, CR and LF.
QString TeraziCevabiniTemizle(const QByteArray &cevap, int scaleType, QChar ondalikAyirici);
// The cleaned reply as a weight in the user's format; 0 when it is not a number.
double TeraziAgirligi(const QString &temizCevap);
// Gross less tare when that is above 0, else 0.
double NetAgirlikHesapla(double brut, double dara);

struct TTeraziOkumasi
{
    bool Basarili = false; // false: the port failed and `Hata` says why
    QByteArray Cevap;
    QString Hata;
};

// One reading on `port`: open at the settings' speed, the request, 300 ms,
// at most 300 characters of what came, 300 ms, close. The port is free again
// afterwards on every path. Runs on the caller's thread and blocks it for
// about 600 ms.
TTeraziOkumasi TeraziyiOku(SerialPort &port, const TTeraziAyarlari &ayarlar);

// The waits of one reading and its longest reply.
inline constexpr int kTeraziBeklemeMs = 300;
inline constexpr int kTeraziEnFazlaKarakter = 300;
