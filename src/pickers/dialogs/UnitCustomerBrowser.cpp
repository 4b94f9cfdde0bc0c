#include "UnitCustomerBrowser.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "CustomerChoice.h"
#include "CustomerSearch.h"
#include "GridView.h"
#include "LookupQuery.h"
#include "MessageHelpers.h"
#include "RoutinesText.h"
#include "UnitFindInvoice.h"
#include "UnitUpdateInvoiceNumber.h"
#include "app/Text.h"
#include "db/Query.h"
#include "localizer/Localizer.h"
#include "ui_UnitCustomerBrowser.h"

TformCustomerBrowser::TformCustomerBrowser(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformCustomerBrowser>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    grdCustomer = ui->grdCustomer;
    TasarimiBagla({ui->edtKartNo, ui->edtMusteriAdi, ui->edtMusteriSoyadi, ui->edtCepTel,
                   ui->edtCepTel2, ui->edtCepTel3, ui->edtBabaAdi, ui->edtVergiNo});
    Dugme("lblButtons_Tamam", [this] { lblButtons_TamamClick(); });
    Dugme("lblButtons_Vazgec", [this] {
        prv_boolVazgecTiklandi = true;
        reject();
    });
    Dugme("lblButtons_Temizle", [this] { lblButtons_TemizleClick(); });
    Dugme("lblButtons_Kapat", [this] { reject(); });
    Dugme("lblButtons_FatNoBul", [this] {
        int ref = 0;
        if (!TformFindInvoice::fnFaturaNoyaGoreCariReferansiGetir(ref))
            return;
        if (dxMemCustomer.Active() && dxMemCustomer.Locate(QStringLiteral("LOGICALREF"), ref))
            grdCustomer->setFocus();
        else
            ShowNoticeMessage(Tr("Kayıt bulunamadı."));
    });
    Dugme("lblButtons_FaturaNoDuzelt", [this] {
        TformUpdateInvoiceNumber::FaturaNoDuzelt(FBelgeTipi, FEvrakTipi, iMusteriReferansi);
        BelgeNoKutusunuDoldur(ui->edtBelgeNo, FBelgeTipi, FEvrakTipi, iMusteriReferansi);
    });
    tmrArama.setSingleShot(true);
    tmrArama.setInterval(1000);
    connect(&tmrArama, &QTimer::timeout, this, [this] { Filtrele(); });
    for (QLineEdit *e : AramaKutulari())
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!m_temizleniyor)
                tmrArama.start();
        });
    ui->edtKartNo->installEventFilter(this);
    connect(grdCustomer, &QAbstractItemView::doubleClicked, this,
            [this] { lblButtons_TamamClick(); });
    connect(grdCustomer, &GridView::EnterPressed, this, [this] { lblButtons_TamamClick(); });
    dxMemCustomer.setObjectName(QStringLiteral("dxMemCustomer"));
    FormCreate();
}

TformCustomerBrowser::~TformCustomerBrowser() = default;

QList<QLineEdit *> TformCustomerBrowser::AramaKutulari() const
{
    return {ui->edtKartNo,  ui->edtMusteriAdi, ui->edtMusteriSoyadi, ui->edtCepTel,
            ui->edtCepTel2, ui->edtCepTel3,    ui->edtBabaAdi,       ui->edtVergiNo};
}

void TformCustomerBrowser::FormShow()
{
    TSecimFormu::FormShow();
    if (Database *db = OkunacakBaglanti(nullptr)) {
        Query q(*db);
        if (q.OpenSql(QStringLiteral("SELECT LOGICALREF, CARDNO, NAME_, SURNAME, ADDR, LOGOCLREF, "
                                     "LOGOCRMREF, LOGOCRMTYPE, MOBILETEL, MOBILETEL3, MOBILETEL4, "
                                     "FATHERNAME, TAXNR FROM BV_CUSTOMER XXNOLOCKXX "
                                     "WHERE TAXNR = :TAXNR ORDER BY LOGICALREF"),
                      {{QStringLiteral("TAXNR"), strVergiDairesi}}))
            dxMemCustomer.CopyFrom(q);
    }
    if (!dxMemCustomer.Active()) {
        dxMemCustomer.AddField(QStringLiteral("LOGICALREF"), FieldType::Integer);
        dxMemCustomer.Open();
    }
    grdCustomer->SetTable(&dxMemCustomer);
    grdCustomer->SetColumns(
        {QStringLiteral("CARDNO"), QStringLiteral("NAME_"), QStringLiteral("SURNAME"),
         QStringLiteral("ADDR"), QStringLiteral("MOBILETEL"), QStringLiteral("MOBILETEL3"),
         QStringLiteral("MOBILETEL4"), QStringLiteral("FATHERNAME"), QStringLiteral("TAXNR")},
        {Tr("Kodu"), Tr("Adı"), Tr("Soyadı"), Tr("Adresi"), Tr("Cep Telefonu"),
         Tr("Cep Telefonu 2"), Tr("Cep Telefonu 3"), Tr("Baba Adı"), Tr("Vergi No / T.C. No")},
        {110, 120, 120, 190, 110, 110, 110, 110, 120});
    dxMemCustomer.First();
    AcikBelgeTipleri(FBelgeTipi, FEvrakTipi);
    BelgeNoKutusunuDoldur(ui->edtBelgeNo, FBelgeTipi, FEvrakTipi, iMusteriReferansi);
    ui->edtMusteriAdi->setFocus();
}

void TformCustomerBrowser::Filtrele()
{
    tmrArama.stop();
    if (!dxMemCustomer.HasField(QStringLiteral("TAXNR")))
        return;
    QList<QPair<QString, QString>> kosullar;
    const QList<QLineEdit *> kutular = AramaKutulari();
    for (int i = 0; i < kutular.size(); ++i) {
        const QString metin = kutular[i]->text();
        if (metin.trimmed().isEmpty())
            continue;
        kosullar << qMakePair(MusteriAramaKolonlari()[i], MusteriAramaDeseni(metin));
    }
    dxMemCustomer.OnFilterRecord = [kosullar](MemTable &t) {
        for (const auto &k : kosullar) {
            if (!MusteriDeseniUyarMi(t.FieldByName(k.first).AsString(), k.second))
                return false;
        }
        return true;
    };
    dxMemCustomer.SetFiltered(!kosullar.isEmpty());
    dxMemCustomer.Refilter();
    dxMemCustomer.First();
}

void TformCustomerBrowser::lblButtons_TemizleClick()
{
    m_temizleniyor = true;
    dxMemCustomer.SetFiltered(false);
    for (QLineEdit *e : AramaKutulari()) {
        if (e != ui->edtVergiNo)
            e->clear();
    }
    m_temizleniyor = false;
}

void TformCustomerBrowser::lblButtons_TamamClick()
{
    if (dxMemCustomer.Active() && !dxMemCustomer.IsEmpty() && dxMemCustomer.RecNo() > 0)
        iMusteriReferansi = dxMemCustomer.FieldByName(QStringLiteral("LOGICALREF")).AsInteger();
    accept();
}

void TformCustomerBrowser::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        lblButtons_TamamClick();
        return;
    case Qt::Key_Up:
        dxMemCustomer.Prior();
        return;
    case Qt::Key_Down:
        dxMemCustomer.Next();
        return;
    default:
        TSecimFormu::keyPressEvent(event);
    }
}

bool TformCustomerBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->edtKartNo && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            ui->edtKartNo->setText(MusteriKartNoKirp(ui->edtKartNo->text()));
    }
    return TSecimFormu::eventFilter(watched, event);
}

bool TformCustomerBrowser::MusteriKartiGetir(int &iMusteriReferansi, bool &boolVazgecTiklandi,
                                             const QString &strVergiDairesi)
{
    TformCustomerBrowser form;
    form.strVergiDairesi = strVergiDairesi;
    form.exec();
    iMusteriReferansi = form.iMusteriReferansi;
    boolVazgecTiklandi = form.prv_boolVazgecTiklandi;
    return iMusteriReferansi > 0;
}
