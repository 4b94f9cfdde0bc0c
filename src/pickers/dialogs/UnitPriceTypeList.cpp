#include "UnitPriceTypeList.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "GridView.h"
#include "LookupQuery.h"
#include "MessageHelpers.h"
#include "app/Text.h"
#include "db/Query.h"
#include "localizer/Localizer.h"
#include "ui_UnitPriceTypeList.h"

TformPriceTypeList::TformPriceTypeList(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformPriceTypeList>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    grdList = ui->grdList;
    grdList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdList->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdList->setSortingEnabled(false);
    grdList->horizontalHeader()->hide();
    grdList->verticalHeader()->setDefaultSectionSize(40);
    grdList->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    TasarimiBagla({});
    Dugme("lblButtons_Tamam", [this] { lblButtons_TamamClick(); });
    dxMemList.setObjectName(QStringLiteral("dxMemList"));
    dxMemList.AddField(QStringLiteral("PRICENR"), FieldType::Integer);
    dxMemList.AddField(QStringLiteral("NAME"), FieldType::String, 50);
    dxMemList.Open();
    grdList->SetTable(&dxMemList);
    grdList->SetColumns({QStringLiteral("NAME")}, {Tr("Açıklama")}, {380});
    FormCreate();
}

TformPriceTypeList::~TformPriceTypeList() = default;

void TformPriceTypeList::FormShow()
{
    TSecimFormu::FormShow();
    dxMemList.EmptyTable();
    dxMemList.AppendRows({{0, Tr("Normal Satış")}});
    if (Database *db = OkunacakBaglanti(nullptr)) {
        Query q(*db);
        if (q.OpenSql(QStringLiteral("SELECT CARDTYPE, NAME FROM BV_CARDS XXNOLOCKXX "
                                     "WHERE TYPE_ = 11 AND CARDTYPE <> 0 ORDER BY LOGICALREF"))) {
            QList<QVariantList> satirlar;
            for (q.First(); !q.Eof(); q.Next()) {
                const QString ad = q.FieldByName(QStringLiteral("NAME")).AsString();
                if (!ad.trimmed().isEmpty())
                    satirlar.append({q.FieldByName(QStringLiteral("CARDTYPE")).AsInteger(), ad});
            }
            dxMemList.AppendRows(satirlar);
        } else {
            ShowWarningMessage(HataMetni(q.LastError()));
        }
    }
    dxMemList.First();
}

void TformPriceTypeList::lblButtons_TamamClick()
{
    if (dxMemList.IsEmpty() || dxMemList.RecNo() == 0)
        return;
    boolResult = true;
    accept();
}

void TformPriceTypeList::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        lblButtons_TamamClick();
        return;
    }
    TSecimFormu::keyPressEvent(event);
}

bool TformPriceTypeList::fnFiyatBaslikEkraniniAc(int &iFiyatNo, QString &strFiyatBaslik)
{
    TformPriceTypeList form;
    form.exec();
    if (form.boolResult) {
        iFiyatNo = form.dxMemList.FieldByName(QStringLiteral("PRICENR")).AsInteger();
        strFiyatBaslik = form.dxMemList.FieldByName(QStringLiteral("NAME")).AsString();
    }
    return form.boolResult;
}
