/*
 * Lets the user pick a special code from a list that narrows while text is typed into either of
 * two boxes. FormShow loads the codes into a memory table, Filtrele hides the rows that don't
 * match, and the table's current record is what OK, Enter or a double click takes. The static
 * entry point runs the form and copies the choice out. Whether the Cancel button is offered
 * depends on the document of the open sale.
 */
#include "UnitRefundSpecialCodeList.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "GridView.h"
#include "LookupQuery.h"
#include "MessageHelpers.h"
#include "SalesDocument.h"
#include "UserRights.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitRefundSpecialCodeList.h"

TformRefundSpecodeList::TformRefundSpecodeList(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformRefundSpecodeList>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    edtOzelKodu = ui->edtOzelKodu;
    edtOzelkodAciklamasi = ui->edtOzelkodAciklamasi;
    grdOzelkod = ui->grdOzelkod;
    TasarimiBagla({edtOzelKodu, edtOzelkodAciklamasi});
    Dugme("lblButtons_Tamam", [this] { lblButtons_TamamClick(); });
    Dugme("lblButtons_Vazgec", [this] { reject(); });
    Dugme("lblButtons_Temizle", [this] { lblButtons_TemizleClick(); });
    for (QLineEdit *e : {edtOzelKodu, edtOzelkodAciklamasi})
        connect(e, &QLineEdit::textChanged, this, [this] {
            // clear() emits textChanged just as typing does; the flag keeps
            // lblButtons_TemizleClick from filtering through this path.
            if (!m_temizleniyor)
                Filtrele();
        });
    connect(grdOzelkod, &QAbstractItemView::doubleClicked, this,
            [this] { lblButtons_TamamClick(); });
    connect(grdOzelkod, &GridView::EnterPressed, this, [this] { lblButtons_TamamClick(); });
    dxMemOzelkod.setObjectName(QStringLiteral("dxMemOzelkod"));
    FormCreate();
}

TformRefundSpecodeList::~TformRefundSpecodeList() = default;

void TformRefundSpecodeList::FormShow()
{
    TSecimFormu::FormShow();
    // Without a connection, or when the query fails, nothing is copied and the dialog still opens.
    if (Database *db = OkunacakBaglanti(nullptr)) {
        Query q(*db);
        if (q.OpenSql(QStringLiteral("SELECT LOGICALREF, CODE, NAME FROM BV_CARDS XXNOLOCKXX "
                                     "WHERE TYPE_ = 1 ORDER BY LOGICALREF")))
            dxMemOzelkod.CopyFrom(q);
    }
    grdOzelkod->SetTable(&dxMemOzelkod);
    grdOzelkod->SetColumns({QStringLiteral("CODE"), QStringLiteral("NAME")},
                           {Tr("Kodu"), Tr("Açıklaması")}, {250, 600});
    dxMemOzelkod.First();
    int kural = 0;
    // The normal sales screen's document comes first, and the installment screen's is asked for
    // only when there is none. With neither, kural stays 0 and Cancel remains.
    TSatisBelgesi *b = EkranSatisBelgesi(etNormalSatis);
    if (!b)
        b = EkranSatisBelgesi(etTaksitliSatis);
    if (b) {
        // The document type selects the rule to check: type 6 leads to rule 2, type 4 to rule 26.
        // A type outside 0 to 7 leaves 0, which means no rule.
        const int t = b->FBelgeTipi;
        if (t == 2 || t == 3 || t == 6 || t == 7)
            kural = 2;
        else if (t == 0 || t == 1 || t == 4 || t == 5)
            kural = 26;
    }
    if (kural && ZorunlulukVarMi(kural))
        ui->pnlButtons_Vazgec->hide();
    edtOzelkodAciklamasi->setFocus();
}

void TformRefundSpecodeList::Filtrele()
{
    const QString kod = edtOzelKodu->text();
    const QString ad = edtOzelkodAciklamasi->text();
    // The texts are captured by value because the table keeps this function after Filtrele has
    // returned. Both boxes must match, ignoring case and at any position, and an empty box matches
    // every row.
    dxMemOzelkod.OnFilterRecord = [kod, ad](MemTable &t) {
        return (kod.isEmpty() || t.FieldByName(QStringLiteral("CODE"))
                                     .AsString()
                                     .contains(kod, Qt::CaseInsensitive)) &&
               (ad.isEmpty() ||
                t.FieldByName(QStringLiteral("NAME")).AsString().contains(ad, Qt::CaseInsensitive));
    };
    dxMemOzelkod.SetFiltered(!kod.isEmpty() || !ad.isEmpty());
    // The filter may have been on already with other texts, so the rows are evaluated again
    // explicitly. Moving to the first record then gives OK a row from the new selection.
    dxMemOzelkod.Refilter();
    dxMemOzelkod.First();
}

void TformRefundSpecodeList::lblButtons_TemizleClick()
{
    // The filter is switched off once, up front. Without the flag, emptying the first box would
    // filter by the second one's old text for a moment.
    m_temizleniyor = true;
    dxMemOzelkod.SetFiltered(false);
    edtOzelKodu->clear();
    edtOzelkodAciklamasi->clear();
    m_temizleniyor = false;
}

void TformRefundSpecodeList::lblButtons_TamamClick()
{
    // The checks run from table to record to value, so the field is read only when there is a
    // current record. A reference of 0 is not accepted as a choice.
    if (dxMemOzelkod.IsEmpty() || dxMemOzelkod.RecNo() == 0 ||
        dxMemOzelkod.FieldByName(QStringLiteral("LOGICALREF")).AsInteger() == 0) {
        ShowNoticeMessage(Tr("Hareket özelkodu girilmelidir."));
        return;
    }
    iOzelkodReferansi = dxMemOzelkod.FieldByName(QStringLiteral("LOGICALREF")).AsInteger();
    strOzelkodu = dxMemOzelkod.FieldByName(QStringLiteral("CODE")).AsString();
    strOzelkodAciklamasi = dxMemOzelkod.FieldByName(QStringLiteral("NAME")).AsString();
    accept();
}

void TformRefundSpecodeList::keyPressEvent(QKeyEvent *event)
{
    // Arrow keys that the focused widget leaves unhandled arrive here and move the table's record,
    // so the list can be walked while the cursor stays in a text box.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        lblButtons_TamamClick();
        return;
    case Qt::Key_Up:
        dxMemOzelkod.Prior();
        return;
    case Qt::Key_Down:
        dxMemOzelkod.Next();
        return;
    default:
        TSecimFormu::keyPressEvent(event);
    }
}

bool TformRefundSpecodeList::IadeOzelkodGetir(int &iOzelkodReferansi, QString &strOzelkodu,
                                              QString &strOzelkodAciklamasi)
{
    TformRefundSpecodeList form;
    form.exec();
    // The reference is tested besides the dialog result. On anything but a real choice all three
    // outputs are reset, so a code the caller held before does not survive.
    const bool secildi = form.result() == QDialog::Accepted && form.iOzelkodReferansi > 0;
    iOzelkodReferansi = secildi ? form.iOzelkodReferansi : 0;
    strOzelkodu = secildi ? form.strOzelkodu : QString();
    strOzelkodAciklamasi = secildi ? form.strOzelkodAciklamasi : QString();
    return secildi;
}
