/*
 * Fetches an item's warehouse balances from the head office and lists them in a read-only grid.
 * BakiyeSorgula drives it all: it builds the form, makes the call behind a wait panel, lets
 * YanitiYaz turn the answer into rows of dxMemBakiye, and only then runs the dialog. The grid
 * reads that table directly, and the arrow keys move the table's current row even while the grid
 * lacks the focus.
 */
#include "UnitItemBalanceList.h"

#include <QKeyEvent>

#include "PickerPorts.h"
#include "GridView.h"
#include "ItemServices.h"
#include "MessageHelpers.h"
#include "RoutinesNumbers.h"
#include "Session.h"
#include "WaitPanel.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitItemBalanceList.h"

namespace {

constexpr int kProbMs = 5000;
constexpr int kIslemMs = 1200000;

} // namespace

TformItemBalanceList::TformItemBalanceList(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformItemBalanceList>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    grdBakiye = ui->grdBakiye;
    grdBakiye->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdBakiye->setSelectionBehavior(QAbstractItemView::SelectRows);
    TasarimiBagla({});
    Dugme("lblButtons_Kapat", [this] { accept(); });
    dxMemBakiye.setObjectName(QStringLiteral("dxMemBakiye"));
    const QString miktar = Session().MiktarGosterimFormati;
    dxMemBakiye.AddField(QStringLiteral("AMBARNO"), FieldType::Integer);
    dxMemBakiye.AddField(QStringLiteral("AMBARACIKLAMASI"), FieldType::String, 100);
    dxMemBakiye.AddField(QStringLiteral("TOTAL"), FieldType::Float, 0, miktar);
    dxMemBakiye.AddField(QStringLiteral("REEL_TOTAL"), FieldType::Float, 0, miktar);
    // The fields are declared before the table is opened, and the table is open before the grid is
    // given its columns.
    dxMemBakiye.Open();
    grdBakiye->SetTable(&dxMemBakiye);
    grdBakiye->SetColumns({QStringLiteral("AMBARNO"), QStringLiteral("AMBARACIKLAMASI"),
                           QStringLiteral("TOTAL"), QStringLiteral("REEL_TOTAL")},
                          {Tr("Ambar No"), Tr("Ambar Adı"), Tr("Bakiye"), Tr("Gerçek Stok")},
                          {120, 480, 180, 180});
    FormCreate();
}

TformItemBalanceList::~TformItemBalanceList() = default;

// Rows are added to what the table already holds, so a second call would extend the list, not
// replace it.
void TformItemBalanceList::YanitiYaz(const QByteArray &yanit)
{
    MemTable satirlar;
    MerkezYanitSatirlariniOku(yanit, satirlar);
    if (!dxMemBakiye.Active())
        dxMemBakiye.Open();
    // An answer without columns adds nothing; the table has been opened by now, so the screen can
    // still be shown empty.
    if (!satirlar.Active() || satirlar.FieldCount() == 0)
        return;
    // A column the answer lacks yields an invalid QVariant instead of a lookup of an unknown
    // field, so a partial answer still produces rows.
    const auto metin = [&satirlar](const char *ad) {
        return satirlar.HasField(QLatin1String(ad))
                   ? satirlar.FieldByName(QLatin1String(ad)).Value()
                   : QVariant();
    };
    for (satirlar.First(); !satirlar.Eof(); satirlar.Next()) {
        dxMemBakiye.Append();
        dxMemBakiye.FieldByName(QStringLiteral("AMBARNO"))
            .SetValue(int(VaryantiSayiyaCevir(metin("AMBARNO"))));
        dxMemBakiye.FieldByName(QStringLiteral("AMBARACIKLAMASI"))
            .SetValue(metin("AMBARACIKLAMASI").toString());
        dxMemBakiye.FieldByName(QStringLiteral("TOTAL"))
            .SetValue(VaryantiSayiyaCevir(metin("TOTAL")));
        dxMemBakiye.FieldByName(QStringLiteral("REEL_TOTAL"))
            .SetValue(VaryantiSayiyaCevir(metin("REEL_TOTAL")));
        dxMemBakiye.Post();
    }
}

void TformItemBalanceList::FormShow()
{
    TSecimFormu::FormShow();
    // The rows were appended before the screen opened, so the cursor has to be brought back to the
    // top.
    dxMemBakiye.First();
}

void TformItemBalanceList::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up && !grdBakiye->hasFocus()) {
        // Both arrow keys are swallowed even at the ends of the list: with three rows, Down on row
        // 3 and Up on row 1 do nothing and never reach the base class.
        if (dxMemBakiye.RecNo() > 1)
            dxMemBakiye.Prior();
        return;
    }
    if (event->key() == Qt::Key_Down && !grdBakiye->hasFocus()) {
        if (dxMemBakiye.RecNo() < dxMemBakiye.RecordCount())
            dxMemBakiye.Next();
        return;
    }
    TSecimFormu::keyPressEvent(event);
}

void TformItemBalanceList::BakiyeSorgula(int iMalzemeReferansi, int iVaryantReferansi)
{
    TformItemBalanceList form;
    form.iMalzemeReferansi = iMalzemeReferansi;
    form.iVaryantReferansi = iVaryantReferansi;
    // Starting from Ulasilamadi makes a service that was never installed end like an unreachable
    // head office.
    TMerkezCagriSonucu sonuc = TMerkezCagriSonucu::Ulasilamadi;
    QString hata;
    {
        // The inner block ends the panel's life before any message or the dialog itself appears.
        BeklemePaneliKapatici panel(Tr("Malzeme bakiyeleri alınıyor. Lütfen bekleyin..."));
        const TMalzemeMerkezServisleri servis = MalzemeMerkezServisleriKopyasi();
        QByteArray yanit;
        if (servis.LogodanMalzemeBakiyeGetir)
            sonuc = servis.LogodanMalzemeBakiyeGetir(
                kProbMs, kIslemMs, QString::number(iMalzemeReferansi),
                QString::number(iVaryantReferansi), Session().CashierWhouseNr, yanit, hata);
        if (sonuc == TMerkezCagriSonucu::Tamam)
            form.YanitiYaz(yanit);
    }
    // Only this outcome skips the screen; after any other failure the dialog opens with an empty
    // grid.
    if (sonuc == TMerkezCagriSonucu::Ulasilamadi) {
        ShowNoticeMessage(Tr("Merkeze bağlantı kurulamadı."));
        return;
    }
    form.exec();
    // A failed operation is told after the screen, as its error would have been.
    if (sonuc == TMerkezCagriSonucu::YanitYok && !hata.isEmpty())
        ShowWarningMessage(HataMetni(hata));
}
