#include "UnitCustomerCardNum.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "CustomerChoice.h"
#include "CustomerLookups.h"
#include "LookupQuery.h"
#include "MessageHelpers.h"
#include "RoutinesText.h"
#include "SalesDocument.h"
#include "Session.h"
#include "app/Text.h"
#include "db/Query.h"
#include "localizer/Localizer.h"
#include "ui_UnitCustomerCardNum.h"

TformCustomerCardNum::TformCustomerCardNum(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformCustomerCardNum>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    edtKartNo = ui->edtKartNo;
    TasarimiBagla({edtKartNo});
    Dugme("lblButtons_Tamam", [this] { lblButtons_TamamClick(); });
    Dugme("lblButtons_Vazgec", [this] { reject(); });
    tmrTemizle.setSingleShot(true);
    tmrTemizle.setInterval(2000);
    connect(&tmrTemizle, &QTimer::timeout, this, [this] { edtKartNo->clear(); });
    FormCreate();
}

TformCustomerCardNum::~TformCustomerCardNum() = default;

bool TformCustomerCardNum::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtKartNo && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            lblButtons_TamamClick();
            return true;
        }
        if (!tmrTemizle.isActive())
            tmrTemizle.start();
    }
    return TSecimFormu::eventFilter(watched, event);
}

void TformCustomerCardNum::lblButtons_TamamClick()
{
    tmrTemizle.stop();
    if (edtKartNo->text().trimmed().isEmpty())
        return;
    edtKartNo->setText(MusteriKartNoKirp(edtKartNo->text()));
    const QString kartNo = edtKartNo->text().trimmed();
    Database *db = OkunacakBaglanti(nullptr);
    std::unique_ptr<Query> okunan = db ? std::make_unique<Query>(*db) : nullptr;
    Query *qp = okunan.get();
    if (!qp || !KartNoMusteriVarMi(kartNo, db) ||
        !qp->OpenSql(QStringLiteral("SELECT LOGICALREF, CARDNO, NAME_, SURNAME, LOGOCLREF, "
                                    "LOGOCRMREF, LOGOCRMTYPE, SALESTATUS FROM BV_CUSTOMER "
                                    "XXNOLOCKXX WHERE CARDNO = :CARDNO ORDER BY LOGICALREF"),
                     {{QStringLiteral("CARDNO"), kartNo}}) ||
        qp->Eof()) {
        ShowNoticeMessage(Tr("Müşteri kart no bulunamadı."));
        edtKartNo->clear();
        edtKartNo->setFocus();
        return;
    }
    Query &q = *qp;
    iMusteriReferansi = q.FieldByName(QStringLiteral("LOGICALREF")).AsInteger();
    strMusteriKartNo = q.FieldByName(QStringLiteral("CARDNO")).AsString();
    strMusteriAdi = q.FieldByName(QStringLiteral("NAME_")).AsString();
    strMusteriSoyadi = q.FieldByName(QStringLiteral("SURNAME")).AsString();
    iMusteriLogoReferansi = q.FieldByName(QStringLiteral("LOGOCLREF")).AsInteger();
    iMusteriCrmReferansi = q.FieldByName(QStringLiteral("LOGOCRMREF")).AsInteger();
    iMusteriCrmKartTipi = q.FieldByName(QStringLiteral("LOGOCRMTYPE")).AsInteger();
    iSatisDurumu = q.FieldByName(QStringLiteral("SALESTATUS")).AsInteger();
    if (TSatisBelgesi *b = EkranSatisBelgesi(etNormalSatis)) {
        if (!Session().AskOpenCloseAcik)
            b->EvrakTipiniDefaultaCek();
        MusteriyeGoreEvrakTipiBelirle(*b, iMusteriReferansi, true);
    }
    accept();
}

bool TformCustomerCardNum::MusteriKartiGetir(int &iMusteriLogoReferansi, int &iMusteriCrmReferansi,
                                             int &iMusteriReferansi, int &iMusteriKartTipi,
                                             int &iSatisDurumu, QString &strMusteriKartNo,
                                             QString &strMusteriAdi, QString &strMusteriSoyadi)
{
    TformCustomerCardNum form;
    form.exec();
    iMusteriLogoReferansi = form.iMusteriLogoReferansi;
    iMusteriCrmReferansi = form.iMusteriCrmReferansi;
    iMusteriReferansi = form.iMusteriReferansi;
    iMusteriKartTipi = form.iMusteriCrmKartTipi;
    iSatisDurumu = form.iSatisDurumu;
    strMusteriKartNo = form.strMusteriKartNo;
    strMusteriAdi = form.strMusteriAdi;
    strMusteriSoyadi = form.strMusteriSoyadi;
    return iMusteriReferansi > 0;
}
