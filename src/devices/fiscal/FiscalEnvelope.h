#pragma once

#include <QString>

struct SessionValues;

// The values of the request envelope's PARAM elements, in their order.
struct TMaliZarfDegerleri
{
    int EFTPOSTIPI = 0;
    int ISLEMTIPI = 0;
    QString XZRAPORSIFRE;
    int PORTNO = 59000;
    QString LOGINKEY;
    QString KASIYERID;
    QString KASIYERSIFRE;
    QString YONETICISIFRE;
    QString COMPORTNO; // the port number, written after "COM"
    QString CIHAZTERMINALNO;
    int BAGLANTITIPI = 1;
    QString IPNO;
    int VERIGONDERIMTIPI = 0;
};

// The session's device settings for a request with this operation code.
TMaliZarfDegerleri OturumZarfDegerleri(const SessionValues &s, int islemTipi);
// The device cashier password: the setting, or the installation's default
// ("FiscalCashierPassword" of Deployment.cfg) while the setting is blank.
QString MaliKasiyerSifresi(const SessionValues &s);

// The envelope up to its body: "<NewDataSet>", "<PARAM> ", each value element with its
// trailing blank, "</PARAM>". Values are written as they are, except that
// "<", ">" and "&" are dropped, so that no value can open an element.
QString MaliZarfBaslangici(const TMaliZarfDegerleri &d);
// The closing "</NewDataSet> " after a request without body (and the monthly Z
// report), "</NewDataSet>" after the receipt and copy bodies.
QString MaliZarfKapanisi(bool sondaBosluk);
// A whole request without body.
QString GovdesizMaliIstek(const TMaliZarfDegerleri &d);

// The request or reply as the working files and the device log may hold it:
// the login key wherever it occurs, and the contents of LOGINKEY,
// XZRAPORSIFRE, KASIYERSIFRE and YONETICISIFRE, become "******".
QString MaliMetniMaskele(const QString &text, const QString &loginKey);

// The value of the first element whose name begins with `name`: the text after
// the first ">" that follows "<" + name, up to the first "</" + name + ">"
// after it, trimmed; empty when that closing tag does not follow.
QString XmlEtiketDegeriOku(const QString &name, const QString &text);
