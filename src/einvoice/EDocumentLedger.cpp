#include "EDocumentLedger.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "EDocumentFolder.h"
#include "UblValues.h"
#include "app/PrivateFiles.h"

namespace {

const QString kUzanti = QStringLiteral(".json");

QByteArray Yaz(const TGonderimKaydi &k)
{
    QJsonObject o;
    o.insert(QStringLiteral("key"), k.BelgeAnahtari);
    o.insert(QStringLiteral("logicalRef"), k.LogicalRef);
    o.insert(QStringLiteral("receiptNr"), k.BelgeNo);
    o.insert(QStringLiteral("kind"),
             k.Tur == TEBelgeTuru::EFatura ? QStringLiteral("EFatura") : QStringLiteral("EArsiv"));
    o.insert(QStringLiteral("integrator"), k.Entegrator);
    o.insert(QStringLiteral("firstAttempt"), k.IlkDeneme.toString(Qt::ISODate));
    o.insert(QStringLiteral("attempts"), k.Deneme);
    o.insert(QStringLiteral("bytes"), QString::fromLatin1(k.Baytlar.toBase64()));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<TGonderimKaydi> Oku(const QByteArray &veri)
{
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(veri, &e);
    if (e.error != QJsonParseError::NoError || !d.isObject())
        return std::nullopt;
    const QJsonObject o = d.object();
    TGonderimKaydi k;
    k.BelgeAnahtari = o.value(QStringLiteral("key")).toString();
    k.LogicalRef = o.value(QStringLiteral("logicalRef")).toInt();
    k.BelgeNo = o.value(QStringLiteral("receiptNr")).toString();
    k.Tur = o.value(QStringLiteral("kind")).toString() == QLatin1String("EFatura")
                ? TEBelgeTuru::EFatura
                : TEBelgeTuru::EArsiv;
    k.Entegrator = o.value(QStringLiteral("integrator")).toInt();
    k.IlkDeneme =
        QDateTime::fromString(o.value(QStringLiteral("firstAttempt")).toString(), Qt::ISODate);
    k.Deneme = o.value(QStringLiteral("attempts")).toInt();
    const auto baytlar =
        QByteArray::fromBase64Encoding(o.value(QStringLiteral("bytes")).toString().toLatin1(),
                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!baytlar || !BelgeAnahtariGecerliMi(k.BelgeAnahtari))
        return std::nullopt;
    k.Baytlar = baytlar.decoded;
    return k;
}

} // namespace

TGonderimDefteri::TGonderimDefteri(const QString &belgeKlasoru)
    : m_klasor(QDir(belgeKlasoru).filePath(QStringLiteral("Defter")))
{
}

QString TGonderimDefteri::Dosya(const QString &belgeAnahtari) const
{
    return QDir(m_klasor).filePath(belgeAnahtari + kUzanti);
}

bool TGonderimDefteri::Ac(QString &hata)
{
    m_kayitlar.clear();
    if (!PrivateFiles::MakeFolder(m_klasor)) {
        hata = QStringLiteral("cannot make the send ledger \"%1\"").arg(m_klasor);
        return false;
    }
    const QDir d(m_klasor);
    for (const QString &ad : d.entryList(QDir::Files, QDir::Name)) {
        const QString yol = d.filePath(ad);
        if (!ad.endsWith(kUzanti)) {
            QFile::remove(yol); // a record the power cut left unfinished
            continue;
        }
        QFile f(yol);
        std::optional<TGonderimKaydi> k;
        if (f.open(QIODevice::ReadOnly))
            k = Oku(f.readAll());
        if (!k || Dosya(k->BelgeAnahtari) != yol) {
            // Damaged: its document may be at the integrator already, so the
            // key stays recorded; the document goes again as a repeat.
            const QString anahtar = ad.chopped(kUzanti.size());
            if (!BelgeAnahtariGecerliMi(anahtar))
                continue; // not a record of the run
            k = TGonderimKaydi{};
            k->BelgeAnahtari = anahtar;
        }
        m_kayitlar << *k;
    }
    return true;
}

std::optional<TGonderimKaydi> TGonderimDefteri::Bul(const QString &belgeAnahtari) const
{
    for (const TGonderimKaydi &k : m_kayitlar) {
        if (k.BelgeAnahtari == belgeAnahtari)
            return k;
    }
    return std::nullopt;
}

QList<TGonderimKaydi> TGonderimDefteri::Kayitlar() const
{
    return m_kayitlar;
}

bool TGonderimDefteri::Kaydet(const TGonderimKaydi &kayit, QString &hata)
{
    if (!BelgeAnahtariGecerliMi(kayit.BelgeAnahtari)) {
        hata = QStringLiteral("the document key \"%1\" cannot name a send record")
                   .arg(kayit.BelgeAnahtari);
        return false;
    }
    if (!DiskeKaliciYaz(Dosya(kayit.BelgeAnahtari), Yaz(kayit), hata))
        return false;
    for (TGonderimKaydi &k : m_kayitlar) {
        if (k.BelgeAnahtari == kayit.BelgeAnahtari) {
            k = kayit;
            return true;
        }
    }
    m_kayitlar << kayit;
    return true;
}

bool TGonderimDefteri::Sil(const QString &belgeAnahtari, QString &hata)
{
    if (!BelgeAnahtariGecerliMi(belgeAnahtari))
        return true;
    // Not synced: a removal that a power cut undoes only brings a record back,
    // which the next run drops (the document is marked) or treats as a repeat.
    QFile f(Dosya(belgeAnahtari));
    if (f.exists() && !f.remove()) {
        hata = QStringLiteral("cannot remove the send record \"%1\": %2")
                   .arg(f.fileName(), f.errorString());
        return false;
    }
    m_kayitlar.removeIf([&](const TGonderimKaydi &k) { return k.BelgeAnahtari == belgeAnahtari; });
    return true;
}
