/*
 * Gets a weight from a serial scale in separate steps that keep no state of their own. One call
 * opens the port, sends the request, reads the raw reply and closes again; the others clean that
 * reply, turn it into a number and take the tare off. The number conversion expects cleaned text,
 * and cleaning needs the same protocol number as the request.
 */
#include "OnlineScale.h"

#include <cmath>

#include <QThread>

#include "Session.h"
#include "app/FormatSettings.h"
#include "serial/SerialPort.h"

TTeraziAyarlari TeraziAyarlariniAl()
{
    const SessionValues &s = Session();
    TTeraziAyarlari a;
    a.SCALETYPE = s.SCALETYPE;
    a.SCALECOMPORT = s.SCALECOMPORT;
    a.BAUDRATE = s.BAUDRATE;
    return a;
}

qint32 TeraziBaudHizi(int baudRateCode)
{
    switch (baudRateCode) {
    case 1:
        return 19200;
    case 2:
        return 38400;
    case 3:
        return 57600;
    case 4:
        return 115200;
    default:
        return 9600;
    }
}

QString TeraziPortAdi(int scaleComPort)
{
    return QStringLiteral("COM") + QString::number(scaleComPort);
}

QByteArray TeraziIstegi(int scaleType)
{
    return scaleType == 1 || scaleType == 5 ? QByteArray("$") : QByteArray();
}

QString TeraziCevabiniTemizle(const QByteArray &cevap, int scaleType, QChar ondalikAyirici)
{
    QString metin = QString::fromLatin1(cevap);
    // Counts from the raw start of the reply, so it has to run before the control characters below
    // are taken out; afterwards the two places would fall on other characters.
    if (scaleType == 4)
        metin.remove(0, 2);
    if (scaleType == 4 || scaleType == 5) {
        metin.remove(QStringLiteral("kg"));
        metin.remove(QLatin1Char(' '));
    }
    for (QChar &c : metin) {
        if (c == QLatin1Char('.') || c == QLatin1Char(','))
            c = ondalikAyirici;
    }
    for (const char kontrol : {'\x02', '\x03', '\r', '\n'})
        metin.remove(QLatin1Char(kontrol));
    return metin;
}

double TeraziAgirligi(const QString &temizCevap)
{
    double agirlik = 0;
    // Zero thus stands for an unreadable reply as well as for an empty scale.
    if (!FormatSettings::TryStrToFloat(temizCevap, agirlik) || !std::isfinite(agirlik))
        return 0;
    return agirlik;
}

double NetAgirlikHesapla(double brut, double dara)
{
    const double net = brut - dara;
    // 1.2 gross with 1.5 tare gives 0, not -0.3.
    return net > 0 ? net : 0;
}

TTeraziOkumasi TeraziyiOku(SerialPort &port, const TTeraziAyarlari &ayarlar)
{
    TTeraziOkumasi sonuc;
    port.SetBaudRate(TeraziBaudHizi(ayarlar.BAUDRATE));
    if (!port.Open(TeraziPortAdi(ayarlar.SCALECOMPORT))) {
        sonuc.Hata = port.ErrorText();
        return sonuc;
    }
    const QByteArray istek = TeraziIstegi(ayarlar.SCALETYPE);
    if (!istek.isEmpty() && !port.Write(istek)) {
        sonuc.Hata = port.ErrorText();
        port.Close();
        return sonuc;
    }
    if (!port.Read(kTeraziBeklemeMs, kTeraziEnFazlaKarakter, sonuc.Cevap)) {
        sonuc.Hata = port.ErrorText();
        sonuc.Cevap.clear();
        port.Close();
        return sonuc;
    }
    QThread::msleep(kTeraziBeklemeMs);
    port.Close();
    sonuc.Basarili = true;
    return sonuc;
}
