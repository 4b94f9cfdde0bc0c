#pragma once

#include <functional>

#include <QString>

// The pole display and drawer settings of section `GenelParametreler` of
// "BVSettings.cfg". They are read at every use, so a change takes effect at
// the next one. A reader put in here (tests) takes the place of the file.
struct TCevreBirimiAyarOkuyucusu
{
    // AyarDosyasindanSayiOku and AyarDosyasindanMetinOku of the section.
    std::function<int(const QString &key, const QString &defaultText)> SayiOku;
    std::function<QString(const QString &key, const QString &defaultText)> MetinOku;
};
void CevreBirimiAyarOkuyucusunuKur(TCevreBirimiAyarOkuyucusu okuyucu);

struct TDisplayAyarlari
{
    int DISPLAYTYPE = 0;                          // 0 none, 1 to 6 the display types
    QString DISPLAYCOMPORT = QStringLiteral("0"); // "COM" + this; "0" sends nothing
    int DISPLAYLINE1TYPE = 0;                     // item lines: 0 text, 1 unit price
    int DISPLAYLINE2TYPE = 0;                     // item lines: 0 unit price, 1 total
};
TDisplayAyarlari DisplayAyarlariniOku();

struct TCekmeceAyarlari
{
    int CASHDRVTYPE = 0;
    QString CASHDRVCOMPORT = QStringLiteral("0");
    QString CASHDRVCHRCODE; // kind 2: "Chr(27),Chr(112),..."
};
TCekmeceAyarlari CekmeceAyarlariniOku();
