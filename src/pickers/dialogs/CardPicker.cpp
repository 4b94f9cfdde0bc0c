/*
 * Loads the cards of one type into memory when the form is shown and narrows that list from the
 * two boxes without going back to the database. A derived form hands over its widgets through
 * Bagla, which has to run before FormShow because that uses the grid and the description box.
 * Double click and Enter both end in lblButtons_TamamClick, which copies the current row into the
 * result fields before the form closes.
 */
#include "CardPicker.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "GridView.h"
#include "ItemSearch.h"
#include "LookupQuery.h"
#include "MessageHelpers.h"
#include "app/Text.h"
#include "db/Query.h"

TKartSecimFormu::TKartSecimFormu(int kartTipi, QString redMesaji, QWidget *parent)
    : TSecimFormu(parent)
    , m_redMesaji(std::move(redMesaji))
    , m_kartTipi(kartTipi)
{
    dxMemList.setObjectName(QStringLiteral("dxMemList"));
}

void TKartSecimFormu::Bagla(QLineEdit *kod, QLineEdit *aciklama, GridView *grid)
{
    edtKodu = kod;
    edtAciklamasi = aciklama;
    grdList = grid;
    grdList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdList->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (QLineEdit *e : {edtKodu, edtAciklamasi})
        connect(e, &QLineEdit::textChanged, this, [this] {
            // Clearing a box also emits textChanged; the flag keeps the clear button from
            // filtering again for each box.
            if (!m_temizleniyor)
                Filtrele();
        });
    connect(grdList, &QAbstractItemView::doubleClicked, this, [this] { lblButtons_TamamClick(); });
    connect(grdList, &GridView::EnterPressed, this, [this] { lblButtons_TamamClick(); });
}

void TKartSecimFormu::FormShow()
{
    TSecimFormu::FormShow();
    if (Database *db = OkunacakBaglanti(nullptr)) {
        Query q(*db);
        if (q.OpenSql(QStringLiteral("SELECT CRD.LOGICALREF, CRD.CODE, CRD.NAME FROM BV_CARDS CRD "
                                     "XXNOLOCKXX WHERE CRD.TYPE_ = :TYPE ORDER BY CRD.LOGICALREF"),
                      {{QStringLiteral("TYPE"), m_kartTipi}}))
            dxMemList.CopyFrom(q);
        else
            ShowWarningMessage(HataMetni(q.LastError()));
    }
    // Without a connection or after a failed query the list is opened empty with the same three
    // fields, so the grid still has its columns and OK answers with the refusal message.
    if (!dxMemList.Active()) {
        dxMemList.AddField(QStringLiteral("LOGICALREF"), FieldType::Integer);
        dxMemList.AddField(QStringLiteral("CODE"), FieldType::String, 50);
        dxMemList.AddField(QStringLiteral("NAME"), FieldType::String, 200);
        dxMemList.Open();
    }
    grdList->SetTable(&dxMemList);
    grdList->SetColumns({QStringLiteral("CODE"), QStringLiteral("NAME")},
                        {Tr("Kodu"), Tr("Açıklaması")}, {250, 600});
    dxMemList.First();
    edtAciklamasi->setFocus();
}

QString TKartSecimFormu::FiltreMetni() const
{
    // Builds the same two conditions as Filtrele, so a change to one belongs in the other as well.
    TMalzemeFiltresi f;
    f.Ekle(QStringLiteral("CODE"), edtKodu->text());
    f.Ekle(QStringLiteral("NAME"), edtAciklamasi->text());
    return f.Metin();
}

void TKartSecimFormu::Filtrele()
{
    // Contains, without regard to case, on the text as typed.
    TMalzemeFiltresi f;
    f.Ekle(QStringLiteral("CODE"), edtKodu->text());
    f.Ekle(QStringLiteral("NAME"), edtAciklamasi->text());
    // The boxes can change before FormShow has opened the list.
    if (dxMemList.Active())
        MalzemeFiltresiniUygula(dxMemList, f);
}

void TKartSecimFormu::lblButtons_TemizleClick()
{
    m_temizleniyor = true;
    // The empty filter is applied here directly, because the guarded clears below do not trigger
    // Filtrele.
    if (dxMemList.Active())
        MalzemeFiltresiniUygula(dxMemList, TMalzemeFiltresi());
    edtKodu->clear();
    edtAciklamasi->clear();
    m_temizleniyor = false;
}

void TKartSecimFormu::lblButtons_TamamClick()
{
    // The row is tested before its field is read. A LOGICALREF of 0 counts as no choice, and the
    // form stays open.
    if (!dxMemList.Active() || dxMemList.IsEmpty() || dxMemList.RecNo() == 0 ||
        dxMemList.FieldByName(QStringLiteral("LOGICALREF")).AsInteger() == 0) {
        ShowNoticeMessage(m_redMesaji);
        return;
    }
    iSecilenReferans = dxMemList.FieldByName(QStringLiteral("LOGICALREF")).AsInteger();
    strSecilenKod = dxMemList.FieldByName(QStringLiteral("CODE")).AsString();
    strSecilenAciklama = dxMemList.FieldByName(QStringLiteral("NAME")).AsString();
    accept();
}

void TKartSecimFormu::keyPressEvent(QKeyEvent *event)
{
    // The arrows move the table's own record, counted from 1: with 5 records, Down works on 1 to 4
    // and does nothing on 5.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        lblButtons_TamamClick();
        return;
    case Qt::Key_Up:
        if (dxMemList.Active() && dxMemList.RecNo() > 1)
            dxMemList.Prior();
        return;
    case Qt::Key_Down:
        if (dxMemList.Active() && dxMemList.RecNo() < dxMemList.RecordCount())
            dxMemList.Next();
        return;
    default:
        TSecimFormu::keyPressEvent(event);
    }
}
