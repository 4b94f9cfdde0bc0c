#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// Padding: a shorter text gets the fill text once per missing character, a
// longer one is cut to the width. "R" pads on the right, any other side on the left.
void MetniHizala(const QString &side, const QString &text, int width, const QString &fill,
                 QString &result);
QString SagaDoldur(const QString &text, int width, const QString &fill);
QString SolaDoldur(const QString &text, int width, const QString &fill);

// Ç Ö Ü ç ö ü Ğ ğ İ ı Ş ş become C O U c o u G g I i S s (fiscal printers, pole display).
QString TurkceKarakterleriDonustur(const QString &text);

// Splits at the delimiter only (blanks do not split); a double quote groups as usual.
void MetniParcala(QChar delimiter, const QString &text, QStringList *list);
bool ListedeVarMi(const QString &text, const QStringList &texts, bool ignoreCase);
QString SatirSonlariniDegistir(const QString &text, const QString &replacement);
// Drops @ < > ! & " ^ ' and doubles "/" (texts for fiscal devices and e-invoices).
QString OzelKarakterleriTemizle(const QString &text);
QString YildizlariYuzdeyeCevir(const QString &text);
// A GUID's text without its braces.
QString ParantezsizMetin(const QVariant &value);
QString AzeriHarfleriniDuzelt(const QString &text);
// Cyrillic letters moved to the pole display's code-page-866 positions (as the
// characters U+0080..U+00F7), then the Turkish letters folded.
QString DisplayMetniHazirla(const QString &text);
// Cuts CUSTCARDCUTFIRST characters from the front and CUSTCARDCUTLAST from the end.
QString MusteriKartNoKirp(const QString &cardNumber);

// Puts a value into an XML template: "@NAME@" placeholders are replaced
// everywhere, otherwise the first element of that name (or its first empty
// element) gets the value. The value is escaped.
QString XmlEtiketDegeriYaz(const QString &xml, const QString &tag, const QString &value);

// Font style codes are bit sets (1 bold, 2 italic, 4 underline, 8 strike-out).
QString YaziStiliAdiGetir(int styleCode);
int YaziStiliKoduGetir(const QString &styleName);

// Checks
bool SayisalMi(const QString &text);
bool SadeceRakamMi(const QString &text);
bool RakamDisiKarakterVarMi(const QString &text);
bool TCKimlikNoGecerliMi(const QString &text);
bool TCKimlikNoKontrol(const QString &text);
bool IpAdresiGecersizMi(const QString &text);

// The Windows code page of Turkish texts that devices and the head office exchange.
QByteArray AnsiMetneCevir(const QString &text);
QString AnsiMetindenCevir(const QByteArray &bytes);

// 0: `text`; 1-7: `resourceString` in Turkish, English, Azerbaijani, Farsi,
// Arabic, Russian or Turkmen; any other number: `resourceString` untranslated.
QString DileGoreKaynakMetni(const QString &text, const QString &resourceString, int language);
