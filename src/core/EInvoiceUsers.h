#pragma once

#include <functional>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

class Database;
class QIODevice;

// Whether a customer is a registered e-invoice user, its postbox label, and
// the download of the postbox label list.

// True when the customer's EINVUSER is not 0, else MusteriEFaturaKayitliMi.
bool EFaturaKullanicisiMi(int customerRef);
// True when the customer's non-empty TAXNR is in BV_EINVUSERS with TYPE_ 1.
bool MusteriEFaturaKayitliMi(int customerRef);
// True when a non-empty tax number is in BV_EINVUSERS with TYPE_ 1.
bool VergiNoEFaturaKayitliMi(const QString &taxNr);
// The POSTLABELCODE of the first BV_EINVUSERSPK row of the customer's
// non-empty TAXNR; empty when there is none.
QString PostaKutusuEtiketiGetir(int customerRef);

// Downloads the postbox label list behind the wait panel and replaces
// BV_EINVUSERSPK with it in one transaction. A failing call or archive shows
// "Hata: " and the reason; a list that cannot be stored leaves the table as it
// was without a message, and so does a list without users.
void PostaKutusuKullanicilariniIndir();

// The postbox service as the list download sees it (the login record, the
// list kinds and the reply record of the ERP vendor's postbox service).
struct LoginType2
{
    QString appStr;
    QString userName;
    QString passWord;
    QString version;
};

enum class UserListType { GBLIST, PKLIST, LIST4760, LIST5015 };

struct DocumentType2
{
    QByteArray binaryData; // the zip archive
    QString fileName;
    QDateTime currentDate;
    QString hash;
};

// getUserListNew on the service at `address` with time-outs of `timeoutMs`;
// false with the reason in `error` on a fault, a transport error or a time-out.
using PostaKutusuListesiGetir =
    std::function<bool(const QString &address, int timeoutMs, const LoginType2 &login,
                       UserListType listType, DocumentType2 &reply, QString &error)>;

// The postbox service address (a deployment setting).
QString PostaKutusuServisAdresi();

// One row of BV_EINVUSERSPK.
struct PostaKutusuEtiketi
{
    QString TAXNR;         // at most 20 characters
    QString POSTLABELCODE; // at most 200 characters
};

// Reads a "/UserList/User" document: one label per tax number, the largest of
// its aliases' names; `usersFound` tells whether a User with an Identifier came.
// False with the reason when the document is not well-formed XML.
bool PostaKutusuListesiniOku(QIODevice &xml, QList<PostaKutusuEtiketi> &labels, bool &usersFound,
                             QString *error = nullptr);

// Empties BV_EINVUSERSPK and inserts the labels, in one transaction; on a
// failure the table keeps its rows.
bool PostaKutusuEtiketleriniYaz(Database &db, const QList<PostaKutusuEtiketi> &labels,
                                QString *error = nullptr);

// A file name from outside reduced to a plain base name; empty when nothing
// usable is left ("", ".", "..").
QString GuvenliDosyaAdi(const QString &name);
