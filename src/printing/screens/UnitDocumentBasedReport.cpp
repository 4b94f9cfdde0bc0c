/*
 * Lists the documents of a chosen period in a read-only grid with a line of sums below it. Opening
 * the screen sets the period to today but queries nothing; the report button reads the period from
 * m_donem, refills dxMemLogView and writes the sums again. The grid's painter works on the same
 * table, taking from it the cancelled mark and the reference of the document to preview.
 */
#include "UnitDocumentBasedReport.h"

#include <QFrame>
#include <QLabel>

#include "Connections.h"
#include "DocumentBasedReport.h"
#include "GridRowPainter.h"
#include "GridView.h"
#include "LabelButton.h"
#include "Session.h"
#include "UnitFicheLinesPreview.h"
#include "WaitPanel.h"
#include "app/Clock.h"
#include "app/FormatSettings.h"
#include "app/Text.h"

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Builds a framed button: the form owns the frame, the frame owns the label, and the label is
// returned so the caller can attach the click handler. The part given ends both object names, so
// "Kapat" yields pnlButtons_Kapat and lblButtons_Kapat.
LabelButton *Dugme(QWidget *form, const char *part, const QString &caption, int x)
{
    auto *panel = new QFrame(form);
    panel->setObjectName(S("pnlButtons_") + QString::fromLatin1(part));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setGeometry(x, 102, 115, 50);
    auto *label = new LabelButton(caption, panel);
    label->setObjectName(S("lblButtons_") + QString::fromLatin1(part));
    label->setGeometry(0, 0, 115, 50);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TformDocumentBasedReport::TformDocumentBasedReport(QWidget *parent)
    : TfmBasicForm(parent)
{
    // The base screen's "Gönder" menu belongs to this screen by its name.
    setObjectName(S("formDocumentBasedReport"));
    resize(TasarimBoyutu());
    setWindowTitle(Tr("Belge Bazlı Satış Raporu"));
    lblInheritedMenuBar->setText(windowTitle());

    TDonemAlanlari::Yerlesim yer;
    yer.ilk = QPoint(8, 102);
    yer.son = QPoint(372, 102);
    yer.etiketGenisligi = 80;
    yer.tarihGenisligi = 140;
    yer.saatGenisligi = 100;
    yer.yukseklik = 32;
    yer.aralik = 6;
    m_donem = std::make_unique<TDonemAlanlari>(this, yer);
    // These public pointers are shortcuts to the widgets held by m_donem, which has to be created
    // first.
    dtIlkTarih = m_donem->dtIlkTarih;
    tmIlkSaat = m_donem->tmIlkSaat;
    dtSonTarih = m_donem->dtSonTarih;
    tmSonSaat = m_donem->tmSonSaat;
    dtSolarIlkTarih = m_donem->dtSolarIlkTarih;
    dtSolarSonTarih = m_donem->dtSolarSonTarih;
    lblButtons_RaporAl = Dugme(this, "RaporAl", Tr("Rapor Al"), 780);
    lblButtons_Kapat = Dugme(this, "Kapat", Tr("Kapat"), 901);
    lblButtons_RaporAl->SetClickHandler([this] { lblButtons_RaporAlClick(); });
    lblButtons_Kapat->SetClickHandler([this] { close(); });

    BelgeBazliTablosunuKur(dxMemLogView);
    grdBelgeler = new GridView(this);
    grdBelgeler->setObjectName(S("grdBelgeler"));
    grdBelgeler->setGeometry(8, 160, 1008, 568);
    grdBelgeler->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdBelgeler->SetTable(&dxMemLogView);
    grdBelgeler->SetColumns(
        {S("ONIZLEME"), S("TYPENAME"), S("DATETEXT"), S("TIME_"), S("CASHIERCODE"),
         S("CUSTOMERNAMESURNAME"), S("RECEIPTNR"), S("TOTALDISCOUNTS"), S("TOTALSURCHARGE"),
         S("NETTOTAL"), S("CURRCODE"), S("REPORTNETTOTAL"), S("CANCELLED"), S("PAYMENTTYPES")},
        {Tr("Önizleme"), Tr("Fiş Tipi"), Tr("Tarih"), Tr("Saat"), Tr("Kasiyer Kodu"),
         Tr("Müşteri Adı"), Tr("Fiş No"), Tr("İndirim Tutarı"), Tr("Masraf Tutarı"),
         Tr("Net Tutar"), Tr("RD Tipi"), Tr("RD Tutar"), Tr("Belge İptal"), Tr("Ödeme Tipi")});
    grdBelgeler->SetColumnKind(S("PAYMENTTYPES"), GridView::ColumnKind::Description);
    TSatirCizici *cizici = TSatirCizici::Kur(grdBelgeler);
    // The painter's functions keep this index and the one of LOGICALREF by value, so the table's
    // fields must be complete by now and keep their order afterwards.
    const int cancelled = dxMemLogView.FieldIndex(S("CANCELLED"));
    cizici->IsaretliMi = [cancelled](const MemTable &t, int row) {
        return row >= 0 && row < t.RecordCount() && t.NumberAt(row, cancelled) == 1;
    };
    cizici->OnayKutulari = {S("CANCELLED")};
    cizici->DugmeAlani = S("ONIZLEME");
    cizici->DugmeBasligi = Tr("Önizleme");
    const int ref = dxMemLogView.FieldIndex(S("LOGICALREF"));
    // The click brings a row number, which is checked against the current count because the table
    // is emptied and refilled with each report.
    cizici->DugmeTiklandi = [this, ref](int row) {
        if (row >= 0 && row < dxMemLogView.RecordCount())
            TformFicheLinesPreview::FisOnizleme(dxMemLogView.ValueAt(row, ref).toInt());
    };
    lblAltToplam = new QLabel(this);
    lblAltToplam->setObjectName(S("lblAltToplam"));
    lblAltToplam->setGeometry(8, 732, 1008, 28);
    FormCreate();
}

TformDocumentBasedReport::~TformDocumentBasedReport() = default;

void TformDocumentBasedReport::BelgeBazliSatisRaporu()
{
    TformDocumentBasedReport form;
    form.exec();
}

void TformDocumentBasedReport::FormShow()
{
    TfmBasicForm::FormShow();
    // Covers today from 00:00:00 to 23:59:59. The same CALENDARTYPE test goes to
    // BelgeBazliSatirlariOku later, so the fields and the rows follow one calendar.
    m_donem->Hazirla(Clock::CurrentNow().date(), QTime(0, 0), QTime(23, 59, 59),
                     Session().CALENDARTYPE == 2);
    AltToplamiYaz();
}

void TformDocumentBasedReport::lblButtons_RaporAlClick()
{
    BeklemePaneliGoster(Tr("Lütfen bekleyin..."));
    // Closed on every way out.
    struct Kapatici
    {
        ~Kapatici() { BeklemePaneliKapat(); }
    } kapatici;
    // Emptied before the period is checked, so a refused period leaves an empty list rather than
    // old rows under new dates.
    dxMemLogView.EmptyTable();
    // Losing the focus makes a date or time field take over what was typed into it, before Oku
    // reads it; the focus is then given back.
    if (QWidget *w = focusWidget()) {
        w->clearFocus();
        w->setFocus();
    }
    QDateTime baslangic, bitis;
    // The callback lets Oku take the wait panel down before it returns. The guard above closes it
    // again at the end, so BeklemePaneliKapat has to bear a second call.
    if (m_donem->Oku(baslangic, bitis, [] { BeklemePaneliKapat(); })) {
        if (Database *db = LocalConnection()) {
            // Keeps the grid from following each added row; EnableControls lets it catch up once.
            dxMemLogView.DisableControls();
            BelgeBazliSatirlariOku(*db, baslangic, bitis, Session().CALENDARTYPE == 2,
                                   dxMemLogView);
            dxMemLogView.EnableControls();
        }
    }
    // Runs after a refused period too, when it shows a count of 0.
    AltToplamiYaz();
}

void TformDocumentBasedReport::AltToplamiYaz()
{
    const QString amount = S(",0.00;-,0.00");
    // Adds up the whole table without looking at CANCELLED. Returns are negative, so a sale of 100
    // and a return of 30 come to 70.
    const auto sum = [this](const char *field) {
        const int f = dxMemLogView.FieldIndex(QLatin1String(field));
        double total = 0;
        for (int r = 0; r < dxMemLogView.RecordCount(); ++r)
            total += dxMemLogView.NumberAt(r, f);
        return total;
    };
    lblAltToplam->setText(
        Tr("Kayıt Sayısı") + S(": ") + QString::number(dxMemLogView.RecordCount()) + S("   ") +
        Tr("İndirim Tutarı") + S(": ") +
        FormatSettings::FormatFloat(amount, sum("TOTALDISCOUNTS")) + S("   ") +
        Tr("Masraf Tutarı") + S(": ") + FormatSettings::FormatFloat(amount, sum("TOTALSURCHARGE")) +
        S("   ") + Tr("Net Tutar") + S(": ") +
        FormatSettings::FormatFloat(amount, sum("NETTOTAL")) + S("   ") + Tr("RD Tutar") + S(": ") +
        FormatSettings::FormatFloat(amount, sum("REPORTNETTOTAL")));
}
