/*
 * Lists the order files of a folder together with their customers and lets one be chosen by a
 * click or by its barcode. FormShow fills the memory table from the file names and the customer
 * table; a click on the SEC column puts the row's file name into the barcode field and accepts,
 * while a typed barcode is accepted as it is. MobilSiparisSonucu then turns the field's text into
 * a file name without extension, and MobilSiparisDosyasiniBul leads from such a name back to the
 * real file.
 */
#include "UnitOrderFromMobile.h"

#include <QDir>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "Connections.h"
#include "GridView.h"
#include "PaymentWidgets.h"
#include "Session.h"
#include "WaitPanel.h"
#include "app/Text.h"
#include "db/Query.h"
#include "localizer/Localizer.h"
#include "ui_UnitOrderFromMobile.h"

namespace {

const QString kUzanti = QStringLiteral(".txt");

// Refuses an empty name, either kind of slash, a NUL character and ".." at any position, so that
// even "a..b" is turned down. What passes is a single name and not a path.
bool DuzAdMi(const QString &ad)
{
    return !ad.isEmpty() && !ad.contains(QLatin1Char('/')) && !ad.contains(QLatin1Char('\\')) &&
           !ad.contains(QChar(0)) && !ad.contains(QLatin1String(".."));
}

} // namespace

QStringList MobilSiparisDosyalariniListele(const QString &klasor)
{
    QStringList adlar;
    // QDir takes an empty path for the current directory, so without this test an unset folder
    // would list the files of wherever the program runs.
    if (klasor.isEmpty())
        return adlar;
    const QStringList dosyalar =
        QDir(klasor).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString &ad : dosyalar) {
        // The length test drops a file called just ".txt", which has no name in front of its
        // extension.
        if (ad.endsWith(kUzanti, Qt::CaseInsensitive) && ad.size() > kUzanti.size())
            adlar << ad;
    }
    return adlar;
}

QString MobilSiparisDosyasiniBul(const QString &klasor, const QString &ad)
{
    const QString aranan = ad.trimmed();
    if (!DuzAdMi(aranan))
        return QString();
    // The extension may be given or left out: "12_5" becomes "12_5.txt", while "12_5.TXT" stays as
    // it is.
    const QString tamAd = aranan.endsWith(kUzanti, Qt::CaseInsensitive) ? aranan : aranan + kUzanti;
    const QStringList adlar = MobilSiparisDosyalariniListele(klasor);
    // The exact name first; another spelling of it only when it is the one there.
    if (adlar.contains(tamAd))
        return tamAd;
    for (const QString &gercek : adlar) {
        if (gercek.compare(tamAd, Qt::CaseInsensitive) == 0)
            return gercek;
    }
    return QString();
}

// Can be called again on the same table: the fields are defined on the first call only, and later
// calls just empty and refill it. With a null db the files are still listed, with blank customer
// columns.
void MobilSiparisListesiniDoldur(Database *db, const QString &klasor, MemTable &t)
{
    if (!t.Active()) {
        t.setObjectName(QStringLiteral("dxMemMobilSiparisListesi"));
        t.SetFields({{QStringLiteral("CUSTCARDNO"), FieldType::String, 50},
                     {QStringLiteral("NAME_"), FieldType::String, 50},
                     {QStringLiteral("SURNAME"), FieldType::String, 50},
                     {QStringLiteral("FICHEBARCODE"), FieldType::String, 100},
                     {QStringLiteral("ORGFILENAME"), FieldType::String, 100},
                     {QStringLiteral("SEC"), FieldType::String, 10}});
        t.Open();
    }
    t.EmptyTable();
    for (const QString &dosya : MobilSiparisDosyalariniListele(klasor)) {
        const QString ad = dosya.left(dosya.size() - kUzanti.size());
        // The file name carries the data. For "12345_678.txt" the first part, 12345, is the order
        // barcode and the second, 678, is looked up as the customer's LOGOCLREF.
        const QStringList parcalar = ad.split(QLatin1Char('_'));
        QString kartNo, adi, soyadi;
        if (parcalar.size() >= 2 && db) {
            bool sayi = false;
            const int cariRef = parcalar[1].toInt(&sayi);
            // A second part that is no number, or is zero or negative, skips the query; the file
            // still gets its row below.
            if (sayi && cariRef > 0) {
                Query q(*db);
                if (q.OpenSql(QStringLiteral("SELECT CARDNO, NAME_, SURNAME FROM BV_CUSTOMER "
                                             "XXNOLOCKXX WHERE LOGOCLREF = :REF "
                                             "ORDER BY LOGICALREF"),
                              {{QStringLiteral("REF"), cariRef}}) &&
                    !q.IsEmpty()) {
                    // When several customers share the reference, the one with the lowest
                    // LOGICALREF is taken, as the query orders by it.
                    q.First();
                    kartNo = q.FieldByName(QStringLiteral("CARDNO")).AsString();
                    adi = q.FieldByName(QStringLiteral("NAME_")).AsString();
                    soyadi = q.FieldByName(QStringLiteral("SURNAME")).AsString();
                }
            }
        }
        t.Append();
        t.FieldByName(QStringLiteral("CUSTCARDNO")).SetValue(kartNo);
        t.FieldByName(QStringLiteral("NAME_")).SetValue(adi.left(50));
        t.FieldByName(QStringLiteral("SURNAME")).SetValue(soyadi.left(50));
        t.FieldByName(QStringLiteral("FICHEBARCODE")).SetValue(parcalar.value(0).left(100));
        t.FieldByName(QStringLiteral("ORGFILENAME")).SetValue(ad.left(100));
        t.FieldByName(QStringLiteral("SEC")).SetValue(Tr("Seç"));
        t.Post();
    }
    if (!t.IsEmpty())
        t.First();
}

QString MobilSiparisSonucu(const QString &barkod, MemTable &liste)
{
    const QString aranan = barkod.trimmed();
    // Only a bare barcode is looked up. An underscore after the first character marks the text as
    // a file name already, as after a click on a row, and it goes back unchanged.
    if (aranan.isEmpty() || aranan.indexOf(QLatin1Char('_'), 1) >= 0 || !liste.Active())
        return barkod;
    // With the file "12345_678.txt" listed, the barcode 12345 gives "12345_678". If two files
    // start with the same barcode, the first in list order wins. The search moves the table's
    // current record.
    for (liste.First(); !liste.Eof(); liste.Next()) {
        if (liste.FieldByName(QStringLiteral("FICHEBARCODE")).AsString() == aranan)
            return liste.FieldByName(QStringLiteral("ORGFILENAME")).AsString();
    }
    return barkod;
}

TformOrderFromMobile::TformOrderFromMobile(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformOrderFromMobile>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    edtSiparisBarkodu = ui->edtSiparisBarkodu;
    grdSiparisler = ui->grdSiparisler;
    TasarimiBagla({edtSiparisBarkodu});
    edtSiparisBarkodu->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    Dugme("lblButtons_Tamam", [this] { accept(); });
    Dugme("lblButtons_Vazgec", [this] { reject(); });
    EnterIleCalistir(edtSiparisBarkodu, [this] { accept(); });
    connect(grdSiparisler, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (grdSiparisler->FieldOfColumn(index.column()) != QLatin1String("SEC"))
            return;
        // Grid rows count from 0 and record numbers from 1.
        dxMemMobilSiparisListesi.SetRecNo(index.row() + 1);
        // The row's name is a file name, not a typed barcode: no digit rule.
        edtSiparisBarkodu->setValidator(nullptr);
        edtSiparisBarkodu->setText(
            dxMemMobilSiparisListesi.FieldByName(QStringLiteral("ORGFILENAME")).AsString());
        // The name stays in the field, where MobilSiparisGirisi reads it once exec has returned.
        accept();
    });
    FormCreate();
}

TformOrderFromMobile::~TformOrderFromMobile() = default;

void TformOrderFromMobile::FormShow()
{
    TSecimFormu::FormShow();
    {
        // The inner block limits the panel's lifetime to the loading of the list.
        BeklemePaneliKapatici panel(Tr("Lütfen bekleyin..."));
        MobilSiparisListesiniDoldur(LocalConnection(), Session().ELTERMINALDIR,
                                    dxMemMobilSiparisListesi);
    }
    grdSiparisler->SetTable(&dxMemMobilSiparisListesi);
    grdSiparisler->SetColumns({QStringLiteral("SEC"), QStringLiteral("CUSTCARDNO"),
                               QStringLiteral("NAME_"), QStringLiteral("SURNAME"),
                               QStringLiteral("FICHEBARCODE")},
                              {Tr("Seç"), Tr("Müşteri Kodu"), Tr("Müşteri Adı"),
                               Tr("Müşteri Soyadı"), Tr("Sipariş Barkodu")},
                              {70, 140, 170, 170, 190});
    grdSiparisler->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Odakla(edtSiparisBarkodu);
}

bool TformOrderFromMobile::MobilSiparisGirisi(QString &strSiparisBarkodu)
{
    TformOrderFromMobile form;
    const bool tamam = form.exec() == QDialog::Accepted;
    // Both the text and the list belong to the form, so the result has to be worked out before the
    // form goes out of scope.
    strSiparisBarkodu =
        MobilSiparisSonucu(form.edtSiparisBarkodu->text(), form.dxMemMobilSiparisListesi);
    return tamam;
}
