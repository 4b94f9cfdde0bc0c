#include "UnitViewItemSerial.h"

#include <QKeyEvent>

#include "GridView.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitViewItemSerial.h"

TformViewItemSerial::TformViewItemSerial(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformViewItemSerial>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    grdSeriNo = ui->grdSeriNo;
    TasarimiBagla({});
    Dugme("lblButtons_Kapat", [this] { accept(); });
    dxMemSLTrans.setObjectName(QStringLiteral("dxMemSLTrans"));
    grdSeriNo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSeriNo->setSelectionBehavior(QAbstractItemView::SelectRows);
    FormCreate();
}

TformViewItemSerial::~TformViewItemSerial() = default;

void TformViewItemSerial::SerileriAl(const MemTable &kaynak)
{
    // The caller's table is copied, then filtered to the line.
    dxMemSLTrans.CopyFrom(kaynak);
    if (!dxMemSLTrans.Active())
        dxMemSLTrans.Open();
    const int fGuid = dxMemSLTrans.FieldIndex(QStringLiteral("SatisGuid"));
    dxMemSLTrans.OnFilterRecord = [this, fGuid](MemTable &t) {
        return fGuid >= 0 && t.FieldByIndex(fGuid).Value().toUuid() == prv_AGuid;
    };
    dxMemSLTrans.SetFiltered(true);
    grdSeriNo->SetTable(&dxMemSLTrans);
    grdSeriNo->SetColumns({QStringLiteral("SERIALNO")}, {Tr("Seri No")}, {560});
    dxMemSLTrans.First();
}

void TformViewItemSerial::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up && !grdSeriNo->hasFocus()) {
        if (dxMemSLTrans.RecNo() > 1)
            dxMemSLTrans.Prior();
        return;
    }
    if (event->key() == Qt::Key_Down && !grdSeriNo->hasFocus()) {
        if (dxMemSLTrans.RecNo() < dxMemSLTrans.RecordCount())
            dxMemSLTrans.Next();
        return;
    }
    TSecimFormu::keyPressEvent(event);
}

void TformViewItemSerial::MalzemeyeGirilenSerileriGoster(const QUuid &AGuid, const MemTable &dxMem)
{
    TformViewItemSerial form;
    form.prv_AGuid = AGuid;
    form.SerileriAl(dxMem);
    form.exec();
}
