#pragma once

#include <optional>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

class SoapEnvelope;

// The records that the Izibiz and EDM services share (their "entity" and
// "common" schemas), and the small writers and readers of their fields. A
// field held in a std::optional is optional: it is written only when it was
// given a value; every other field is required and always written. Every
// record's element and its fields are unqualified (no namespace).

namespace Kayit {

// The namespace of an unqualified element (not null: it undeclares a default).
const QString &Yalin();

// xs:dateTime with the local offset ("2026-12-19T14:05:00+03:00"), xs:date.
QString TarihSaatMetni(const QDateTime &zaman);
QString TarihMetni(const QDate &gun);
// The text of a reply that holds no answer record.
QString EntegratorYanitiOkunamadiMetni();
// A GUID as the services want it: 36 upper-case characters, no braces.
QString YeniGuidMetni();

void Metin(SoapEnvelope &e, const char *ad, const QString &deger);
void Metin(SoapEnvelope &e, const char *ad, const std::optional<QString> &deger);
void Tamsayi(SoapEnvelope &e, const char *ad, qint64 deger);
void Tamsayi(SoapEnvelope &e, const char *ad, const std::optional<qint64> &deger);
void TarihSaat(SoapEnvelope &e, const char *ad, const std::optional<QDateTime> &deger);
void Tarih(SoapEnvelope &e, const char *ad, const QDate &deger);
void Tarih(SoapEnvelope &e, const char *ad, const std::optional<QDate> &deger);
void Mantiksal(SoapEnvelope &e, const char *ad, bool deger);
void Mantiksal(SoapEnvelope &e, const char *ad, const std::optional<bool> &deger);
void Metinler(SoapEnvelope &e, const char *ad, const QStringList &degerler);

// The first child element `ad` of `ust`; null when there is none.
QDomElement Alt(const QDomElement &ust, const char *ad);
QList<QDomElement> Altlar(const QDomElement &ust, const char *ad);
std::optional<QString> MetinOku(const QDomElement &ust, const char *ad);
std::optional<qint64> TamsayiOku(const QDomElement &ust, const char *ad);
std::optional<QDateTime> TarihSaatOku(const QDomElement &ust, const char *ad);
std::optional<QDate> TarihOku(const QDomElement &ust, const char *ad);
std::optional<bool> MantiksalOku(const QDomElement &ust, const char *ad);
QStringList MetinlerOku(const QDomElement &ust, const char *ad);

} // namespace Kayit

// `base64Binary` of the W3C xmlmime namespace: the bytes as Base64 text and an
// optional attribute `contentType`, qualified in that namespace.
struct base64Binary
{
    QByteArray Deger;
    std::optional<QString> contentType;

    static QString XmlMimeNamespace();
    void Yaz(SoapEnvelope &e, const char *ad) const;
    static base64Binary Oku(const QDomElement &e);
    bool operator==(const base64Binary &) const = default;
};

// `CHANGE_INFOType` (common namespace); declared, never sent.
struct CHANGE_INFOType
{
    QDate CDATE;
    qint64 CPOSITION_ID = 0;
    qint64 CUSER_ID = 0;
    std::optional<QDate> UDATE;
    std::optional<qint64> UPOSITION_ID;
    std::optional<qint64> UUSER_ID;

    void Yaz(SoapEnvelope &e, const char *ad) const;
    static CHANGE_INFOType Oku(const QDomElement &e);
    bool operator==(const CHANGE_INFOType &) const = default;
};

// `ATTRIBUTESTYPE` (common namespace): one attribute, written as `NAME`.
struct ATTRIBUTESTYPE
{
    QString NAME_;

    void Yaz(SoapEnvelope &e, const char *ad) const;
    static ATTRIBUTESTYPE Oku(const QDomElement &e);
    bool operator==(const ATTRIBUTESTYPE &) const = default;
};

// `REQUEST_HEADERType`: the header record every request carries as its
// first field. `SIGN_STATUS` is Izibiz's e-archive header only.
struct REQUEST_HEADERType
{
    std::optional<QString> SESSION_ID;
    std::optional<QString> CLIENT_TXN_ID;
    std::optional<qint64> INTL_TXN_ID;
    std::optional<qint64> INTL_PARENT_TXN_ID;
    std::optional<QDateTime> ACTION_DATE;
    std::optional<CHANGE_INFOType> CHANGE_INFO;
    std::optional<QString> REASON;
    std::optional<QString> APPLICATION_NAME;
    std::optional<QString> HOSTNAME;
    std::optional<QString> CHANNEL_NAME;
    std::optional<QString> SIMULATION_FLAG;
    std::optional<QString> COMPRESSED;
    std::optional<QString> SIGN_STATUS;
    QList<ATTRIBUTESTYPE> ATTRIBUTES;

    void Yaz(SoapEnvelope &e, const char *ad = "REQUEST_HEADER") const;
    static REQUEST_HEADERType Oku(const QDomElement &e);
    bool operator==(const REQUEST_HEADERType &) const = default;
};

// `REQUEST_RETURNType`: the return record of every answer; the till reads none of it.
struct REQUEST_RETURNType
{
    qint64 INTL_TXN_ID = 0;
    std::optional<QString> CLIENT_TXN_ID;
    qint64 RETURN_CODE = 0;
    QStringList WARNINGS;

    void Yaz(SoapEnvelope &e, const char *ad = "REQUEST_RETURN") const;
    static REQUEST_RETURNType Oku(const QDomElement &e);
    bool operator==(const REQUEST_RETURNType &) const = default;
};

// `REQUEST_ERRORType`: the error record of an answer (and, with
// `CLIENT_TXN_ID` for `TXN_ID`, the detail of a service's fault).
struct REQUEST_ERRORType
{
    qint64 INTL_TXN_ID = 0;
    std::optional<QString> TXN_ID;
    std::optional<QString> CLIENT_TXN_ID;
    qint64 ERROR_CODE = 0;
    QString ERROR_SHORT_DES;
    std::optional<QString> ERROR_LONG_DES;
    std::optional<QString> STACKTRACE;
    std::optional<qint64> ERROR_ELEMENT_INDEX;

    // The element in `ns` when given (a fault's detail), else unqualified.
    void Yaz(SoapEnvelope &e, const char *ad = "ERROR_TYPE", const QString &ns = QString()) const;
    static REQUEST_ERRORType Oku(const QDomElement &e);
    bool operator==(const REQUEST_ERRORType &) const = default;
};
