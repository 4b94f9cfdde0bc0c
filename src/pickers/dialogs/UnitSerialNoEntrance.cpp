#include "UnitSerialNoEntrance.h"

#include <algorithm>

#include <QFontInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "Connections.h"
#include "GridView.h"
#include "MessageHelpers.h"
#include "SalesDocument.h"
#include "SerialNumbers.h"
#include "WaitPanel.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitSerialNoEntrance.h"

namespace {

// The "Seç" column: a check box instead of the number.
class TSecimKutusu : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->features |= QStyleOptionViewItem::HasCheckIndicator;
        option->checkState =
            index.data(MemTableModel::ValueRole).toInt() == 1 ? Qt::Checked : Qt::Unchecked;
        option->text.clear();
    }
};

} // namespace

TformSerialNoEntrance::TformSerialNoEntrance(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformSerialNoEntrance>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    grdSeriNo = ui->grdSeriNo;
    edtSeriNo = ui->edtSeriNo;
    TasarimiBagla({edtSeriNo});
    Dugme("lblButtons_Tamam", [this] { lblButtons_TamamClick(); });
    Dugme("lblButtons_Vazgec", [this] {
        boolIslemSonucu = false;
        reject();
    });
    SeriNoListesiniKur(dxMemSeriNo);
    dxMemSeriNo.SetDisplayFormat(QStringLiteral("SONKULLANMATARIHI"), QStringLiteral("dd.mm.yyyy"));
    dxMemSeriNo.OnFilterRecord = [this](MemTable &t) {
        return t.FieldByName(QStringLiteral("SERINO"))
            .AsString()
            .contains(edtSeriNo->text(), Qt::CaseSensitive);
    };
    grdSeriNo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSeriNo->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSeriNo->SetTable(&dxMemSeriNo);
    grdSeriNo->SetColumns({QStringLiteral("SEC"), QStringLiteral("SERINO"),
                           QStringLiteral("ACIKLAMA"), QStringLiteral("SONKULLANMATARIHI")},
                          {Tr("Seç"), Tr("Seri No"), Tr("Açıklama"), Tr("Son Kullanma Tarihi")},
                          {70, 380, 330, 200});
    grdSeriNo->setItemDelegateForColumn(0, new TSecimKutusu(grdSeriNo));
    // The large titles of a touch list, in pixels as the screen scaler expects.
    QFont baslik = grdSeriNo->horizontalHeader()->font();
    const int px = baslik.pixelSize() > 0 ? baslik.pixelSize() : QFontInfo(baslik).pixelSize();
    baslik.setPixelSize(std::max(12, px * 13 / 10));
    baslik.setBold(true);
    grdSeriNo->horizontalHeader()->setFont(baslik);
    connect(grdSeriNo, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { SatiriSec(index.row()); });
    connect(edtSeriNo, &QLineEdit::textChanged, this, [this] { edtSeriNoChange(); });
    FormCreate();
}

TformSerialNoEntrance::~TformSerialNoEntrance() = default;

bool TformSerialNoEntrance::SeriListesiniDoldur()
{
    boolBaglantiVar = true;
    TSeriNoListesiSonucu sonuc;
    {
        BeklemePaneliKapatici panel(Tr("Serino bilgileri alınıyor. Lütfen bekleyin..."));
        Database *db = LocalConnection();
        if (db)
            sonuc = SeriNoListesiniDoldur(*db, iMalzemeReferansi, AcikSatisBelgesi(), dxMemSeriNo);
    }
    boolBaglantiVar = sonuc.BaglantiVar;
    dxMemSeriNo.First();
    if (!sonuc.Tamam) {
        ShowWarningMessage(sonuc.Hata);
        return false;
    }
    return true;
}

void TformSerialNoEntrance::edtSeriNoChange()
{
    dxMemSeriNo.SetFiltered(false);
    if (!edtSeriNo->text().isEmpty())
        dxMemSeriNo.SetFiltered(true);
}

void TformSerialNoEntrance::SatiriSec(int visibleRow)
{
    if (visibleRow < 0 || visibleRow >= dxMemSeriNo.RecordCount())
        return;
    dxMemSeriNo.SetRecNo(visibleRow + 1);
    const int sec = dxMemSeriNo.FieldByName(QStringLiteral("SEC")).AsInteger();
    dxMemSeriNo.Edit();
    dxMemSeriNo.FieldByName(QStringLiteral("SEC")).SetValue(sec == 1 ? 0 : 1);
    if (!dxMemSeriNo.Post())
        dxMemSeriNo.Cancel();
}

void TformSerialNoEntrance::lblButtons_TamamClick()
{
    {
        const QSignalBlocker sessiz(edtSeriNo);
        edtSeriNo->clear();
    }
    edtSeriNo->setFocus();
    dxMemSeriNo.SetFiltered(false);
    const TSeriNoOnayi o =
        SeriNoSeciminiOnayla(LocalConnection(), dxMemSeriNo, AcikSatisBelgesi(), iMalzemeReferansi,
                             SatisGuid, iSecebilecegiMaksimumAdet, boolPromosyondanGelen);
    iSeciliAdeti = o.iSeciliAdeti;
    iIslemTipi = o.iIslemTipi;
    if (!o.Kapat) {
        ShowNoticeMessage(o.Mesaj);
        return;
    }
    boolIslemSonucu = o.Sonuc;
    accept();
}

bool TformSerialNoEntrance::SeriNoGiris(int iMalzemeReferansi, const QUuid &ASatisGuid,
                                        int &iSeciliAdet, int &iIslemTipi,
                                        int &iSecebilecegiMaksimumAdet, bool boolPromosyondanGelen)
{
    TformSerialNoEntrance form;
    form.iMalzemeReferansi = iMalzemeReferansi;
    form.SatisGuid = ASatisGuid;
    form.iSecebilecegiMaksimumAdet = iSecebilecegiMaksimumAdet;
    form.boolPromosyondanGelen = boolPromosyondanGelen;
    if (!form.SeriListesiniDoldur())
        return false;
    form.exec();
    iIslemTipi = form.iIslemTipi;
    iSeciliAdet = form.iSeciliAdeti;
    return form.boolIslemSonucu;
}
