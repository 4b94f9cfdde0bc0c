/*
 * Lets the cashier pick a stored design for a report and prints or previews it.
 * BaskiEkranlariniKaydet connects the print routines to this form; a print then enters through
 * DizaynSecVeYazdir, which fills the form's public fields and calls Calistir. That lists the
 * designs and either prints one at once or shows the list. The usual road ends in DizayniBas,
 * which loads the design, adapts it, sends it to the printer or the preview and leaves its outcome
 * in m_sonBaski. Report is borrowed, so the report must outlive the form.
 */
#include "UnitUserReportsList.h"

#include <memory>
#include <optional>

#include <QApplication>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStyle>
#include <QVBoxLayout>

#include "Connections.h"
#include "DesignChooser.h"
#include "LabelButton.h"
#include "MessageHelpers.h"
#include "PrintingPorts.h"
#include "RoutinesForms.h"
#include "Session.h"
#include "SlipForms.h"
#include "ProjectForms.h"
#include "UnitLastPaymentPrint.h"
#include "UnitRBPreview.h"
#include "WaitPanel.h"
#include "app/Text.h"
#include "report/printer/ReportPrinter.h"

namespace {

// Not an owner: the constructor sets it, and the destructor clears it only while it still points
// at the form being destroyed.
TformUserReportsList *g_acik = nullptr;

} // namespace

// A label of a design as the language files see it: a component of the design
// form by its name, with a caption.
class TasarimEtiketi : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)

public:
    TasarimEtiketi(report::Component *label, QObject *parent)
        : QObject(parent)
        , m_label(label)
    {
        setObjectName(label->name);
    }
    QString caption() const { return m_label->caption; }
    // Writes straight into the template's label, so a translation stays after the adapter is gone.
    void setCaption(const QString &caption) { m_label->caption = caption; }

private:
    // Borrowed from the template, which must outlive this object.
    report::Component *m_label;
};

void BaskiEkranlariniKaydet()
{
    DizaynSecici() = &TformUserReportsList::DizaynSecVeYazdir;
    // Runs one job on the printer named in the request. The dialog callback is set only when the
    // request asks for it; otherwise the device gets no askPrinter function.
    SistemYazicisi() = [](const report::LayoutDocument &document, const TYazdirmaIstegi &istek,
                          QString &error) {
        report::PrintOptions options;
        if (!istek.BelgeAdi.isEmpty())
            options.documentName = istek.BelgeAdi;
        if (istek.YaziciDiyalogu) {
            options.askPrinter = [](QPrinter &printer) {
                // The cashier answers the dialog: no "please wait" over it. The
                // wait panel comes back for the job itself.
                QString text;
                bool buyuk = false;
                // Text and size are read before the panel closes, since they are needed to bring
                // back the same one.
                const bool panel = BeklemePaneliAcikMi(&text, &buyuk);
                if (panel)
                    BeklemePaneliKapat();
                QPrintDialog dialog(&printer, QApplication::activeWindow());
                dialog.setObjectName(QStringLiteral("dlgPrinter"));
                const bool ok = dialog.exec() == QDialog::Accepted;
                // After a cancelled dialog the panel stays closed, because no job follows it.
                if (panel && ok) {
                    if (buyuk)
                        BeklemePaneliBuyukGoster(text);
                    else
                        BeklemePaneliGoster(text);
                }
                return ok;
            };
        }
        return report::PrinterDevice(istek.Yazici, options).Write(document, error);
    };
    SistemYazicisiVar() = [] { return !QPrinterInfo::availablePrinterNames().isEmpty(); };
    // Opened by its class name only; a class is registered once a run.
    static bool siniflarKaydedildi = false;
    if (!siniflarKaydedildi) {
        siniflarKaydedildi = true;
        RegisterFormClass<TformLastPaymentPrint>();
    }
}

TformUserReportsList::TformUserReportsList(QWidget *parent)
    : TfmBasicForm(parent)
{
    setObjectName(QStringLiteral("formUserReportsList"));
    setWindowTitle(Tr("Kullanıcı Raporları"));
    // A small dialog of fixed size on every screen.
    SetResizeKitEnabled(false);
    resize(441, 460);
    lblInheritedMenuBar->setText(windowTitle());

    lvRaporlar = new QListWidget(this);
    lvRaporlar->setObjectName(QStringLiteral("lvRaporlar"));
    lvRaporlar->setViewMode(QListView::IconMode);
    lvRaporlar->setIconSize(QSize(48, 48));
    lvRaporlar->setGridSize(QSize(130, 90));
    lvRaporlar->setResizeMode(QListView::Adjust);
    lvRaporlar->setMovement(QListView::Static);
    lvRaporlar->setWordWrap(true);
    lvRaporlar->setSelectionMode(QAbstractItemView::SingleSelection);
    lvRaporlar->setGeometry(8, 105, 425, 255);

    lblRaporBilgisi = new QLabel(this);
    lblRaporBilgisi->setObjectName(QStringLiteral("lblRaporBilgisi"));
    lblRaporBilgisi->setGeometry(8, 364, 425, 28);

    lblButtons_Tamam = new LabelButton(Tr("Tamam"), this);
    lblButtons_Tamam->setObjectName(QStringLiteral("lblButtons_Tamam"));
    lblButtons_Tamam->setGeometry(60, 398, 150, 55);
    lblButtons_Tamam->setAlignment(Qt::AlignCenter);
    lblButtons_Vazgec = new LabelButton(Tr("Vazgeç"), this);
    lblButtons_Vazgec->setObjectName(QStringLiteral("lblButtons_Vazgec"));
    lblButtons_Vazgec->setGeometry(231, 398, 150, 55);
    lblButtons_Vazgec->setAlignment(Qt::AlignCenter);
    lblButtons_Tamam->SetClickHandler([this] { lblButtons_TamamClick(); });
    lblButtons_Vazgec->SetClickHandler([this] { lblButtons_VazgecClick(); });

    connect(lvRaporlar, &QListWidget::itemSelectionChanged, this,
            &TformUserReportsList::SecimDegisti);
    // A double click takes the same road as OK, and does nothing while no design is selected.
    connect(lvRaporlar, &QListWidget::itemDoubleClicked, this, [this] {
        if (lblButtons_Tamam->isEnabled())
            lblButtons_Tamam->click();
    });

    FormCreate();
    FormuEkranaOrtala(this);
    g_acik = this;
}

TformUserReportsList::~TformUserReportsList()
{
    if (g_acik == this)
        g_acik = nullptr;
}

TformUserReportsList *TformUserReportsList::Acik()
{
    return g_acik;
}

bool TformUserReportsList::DizaynSecVeYazdir(TRaporTasarimi rapor,
                                             const TDizaynSecimAyarlari &ayarlar)
{
    // The job may have to wait until an open chooser is over, after this call has returned. It
    // therefore owns the report through a shared pointer, which keeps the lambda copyable, and
    // holds its own copy of the settings.
    auto shared = std::make_shared<TRaporTasarimi>(std::move(rapor));
    return BaskiSirasindaCalistir([shared, ayarlar] {
        TformUserReportsList form;
        form.Report = shared.get();
        form.xReportType = ayarlar.xReportType;
        form.xOwnerForm = ayarlar.xOwnerForm;
        form.boolDirectPrint = ayarlar.boolDirectPrint;
        form.FBelgeTipi = ayarlar.FBelgeTipi;
        form.FEvrakTipi = ayarlar.FEvrakTipi;
        form.boolMusteriKartliSatis = ayarlar.boolMusteriKartliSatis;
        form.boolVarsayilanDizaynKontrolu = ayarlar.boolVarsayilanDizaynKontrolu;
        form.iSTFicheRef = ayarlar.iSTFicheRef;
        form.boolHepsiniGoster = ayarlar.boolHepsiniGoster;
        form.boolShowWaitWindow = ayarlar.boolShowWaitWindow;
        if (!ayarlar.MenuBasligi.isEmpty())
            form.lblInheritedMenuBar->setText(ayarlar.MenuBasligi);
        form.Calistir();
    });
}

void TformUserReportsList::Listele()
{
    lvRaporlar->clear();
    lblRaporBilgisi->clear();
    QList<TDizaynSatiri> rows;
    QString error;
    DizaynlariListele(xReportType, rows, error); // a failure has shown its message
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const TDizaynSatiri &row : rows) {
        auto *item = new QListWidgetItem(icon, row.NAME_, lvRaporlar);
        // The reference kept here is what SecimDegisti and the OK handler later read as the design
        // to load.
        item->setData(Qt::UserRole, row.LOGICALREF);
    }
    lblButtons_Tamam->setEnabled(false);
    m_listeOkundu = true;
}

// The rules are tried in order: a lone design is printed unless boolHepsiniGoster asks for the
// list, then a default design is printed for report type 0, and only then does the modal list
// open. With two designs and a default reference of 7, design 7 is printed and no list appears.
void TformUserReportsList::Calistir()
{
    if (!Report)
        return;
    xForm = xOwnerForm.isEmpty() ? Report->FormAdi : xOwnerForm;
    Listele();
    if (lvRaporlar->count() == 1 && !boolHepsiniGoster) {
        // The OK handler reads the selection, so the single row must be selected first.
        lvRaporlar->item(0)->setSelected(true);
        lblButtons_TamamClick();
        return;
    }
    if (xReportType == 0 && boolVarsayilanDizaynKontrolu) {
        const int varsayilan =
            VarsayilanDizaynGetir(FBelgeTipi, FEvrakTipi, boolMusteriKartliSatis);
        if (varsayilan > 0) {
            // Passing false leaves out the translation and the wait panel.
            DizayniBas(varsayilan, false);
            return;
        }
    }
    exec();
}

void TformUserReportsList::SecimDegisti()
{
    const QList<QListWidgetItem *> selected = lvRaporlar->selectedItems();
    if (selected.isEmpty()) {
        lblRaporBilgisi->clear();
        lblButtons_Tamam->setEnabled(false);
        return;
    }
    QListWidgetItem *item = selected.constFirst();
    lblRaporBilgisi->setText(DizaynSecimMetni(item->data(Qt::UserRole).toInt(), item->text()));
    lblButtons_Tamam->setEnabled(true);
}

void TformUserReportsList::lblButtons_TamamClick()
{
    const QList<QListWidgetItem *> selected = lvRaporlar->selectedItems();
    if (selected.isEmpty())
        return;
    const int ref = selected.constFirst()->data(Qt::UserRole).toInt();
    // A type 12 print goes to the callback if one is set, else cheque by cheque; other types print
    // the one report held in Report.
    if (xReportType == 12 && HediyeCekiYazdir)
        HediyeCekiYazdir(*this, ref);
    else if (xReportType == 12)
        HediyeCekleriniTekTekYazdir(ref);
    else
        DizayniBas(ref, true);
    // Closed once its print has returned: nothing of it runs after the close.
    boolFormuKapat = true;
    // Calistir also calls this for a lone design without showing the form, and then there is no
    // dialog to accept.
    if (isVisible())
        accept();
}

void TformUserReportsList::HediyeCekleriniTekTekYazdir(int dizaynRef)
{
    Database *db = LocalConnection();
    if (!db)
        return;
    QList<TRaporTasarimi> cekler =
        HediyeCekiRaporlari(*db, iSTFicheRef, Session().PrintTrSupportAcik, true);
    // Report, xForm and boolDirectPrint are lent to each cheque in turn. They must be put back
    // before the function returns, because Report points into the local list, which dies here.
    TRaporTasarimi *verilen = Report;
    const QString form = xForm;
    const bool dogrudan = boolDirectPrint;
    boolDirectPrint = true;
    for (TRaporTasarimi &cek : cekler) {
        Report = &cek;
        xForm = cek.FormAdi;
        DizayniBas(dizaynRef, true);
    }
    Report = verilen;
    xForm = form;
    boolDirectPrint = dogrudan;
}

void TformUserReportsList::lblButtons_VazgecClick()
{
    reject();
}

void TformUserReportsList::DilineCevir(report::ReportTemplate &sablon) const
{
    const int language = Session().DESIGNRESOURCE;
    if (language == 0)
        return;
    // The container plays the design form: it bears the form's name and owns the label adapters,
    // which are destroyed with it at the end of the function.
    QObject container;
    container.setObjectName(xForm);
    for (report::Component *label : sablon.StaticLabels()) {
        if (!label->name.isEmpty())
            new TasarimEtiketi(label, &container);
    }
    DilUygula(&container, language);
}

// Report must be set, as it is used without a check. Version label, translation and folding are
// applied to the loaded template before the roads part, so print and preview get the same one. A
// direct print returns its success; a preview returns true however it was closed.
bool TformUserReportsList::DizayniBas(int dizaynRef, bool secilen)
{
    // The old outcome is cleared first, so a field left unset cannot keep the value of an earlier
    // print.
    m_sonBaski = {};
    TYuklenenDizayn dizayn = DizayniYukle(*Report, dizaynRef);
    xSelectedReportID = dizayn.xSelectedReportID;
    xReportName = dizayn.xReportName;
    m_sonBaski.kayitliSablon = dizayn.Kayitli;
    m_sonBaski.onizlemeBasligi = dizayn.OnizlemeBasligi;
    SurumEtiketiniYaz(dizayn.Sablon);
    if (secilen)
        DilineCevir(dizayn.Sablon);
    EtiketleriKatla(dizayn.Sablon);

    const bool ctrl = CtrlBasiliMi();
    if (ctrl || boolDirectPrint) {
        // With Ctrl held the template decides, and ours has no printer dialog.
        m_sonBaski.yol = TBaski::Yol::Yazici;
        m_sonBaski.yaziciDiyalogu = !ctrl && Session().AskPrinterAcik;
        QString error;
        bool ok = false;
        {
            // Closed on every way out, a failing print's too.
            std::optional<BeklemePaneliKapatici> panel;
            // The inner block ends the panel before the warning below can open.
            m_sonBaski.bekletmePaneli = secilen && boolShowWaitWindow;
            if (m_sonBaski.bekletmePaneli)
                panel.emplace(Tr("Belge yazdırılıyor. Lütfen bekleyin..."), true);
            ok = DizayniYazdir(dizayn.Sablon, Report->Veri, xReportType, m_sonBaski.yaziciDiyalogu,
                               error);
        }
        if (!ok) {
            m_sonBaski.hata = error;
            ShowWarningMessage(error);
        }
        return ok;
    }
    m_sonBaski.yol = TBaski::Yol::Onizleme;
    m_sonBaski.yaziciDiyalogu = Session().AskPrinterAcik;
    TFormRBPreview preview;
    preview.setWindowTitle(dizayn.OnizlemeBasligi);
    preview.RaporuAyarla(dizayn.Sablon, Report->Veri, xReportType, m_sonBaski.yaziciDiyalogu);
    preview.exec();
    return true;
}

#include "UnitUserReportsList.moc"
