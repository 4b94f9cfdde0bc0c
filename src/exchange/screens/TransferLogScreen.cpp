/*
 * Builds the shared body of the two transfer report screens and runs their report. The constructor
 * lays out the period, state filter, buttons and grid over dxMemLogView, and FormShow presets the
 * period to the whole of today. RaporuHazirla turns the fields into a filter, has the derived
 * screen fill the table through SatirlariOku and complete it through SatirlarOkundu, then sorts
 * and shows the rows.
 */
#include "TransferLogScreen.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QTimeEdit>

#include "Connections.h"
#include "GridRowPainter.h"
#include "GridView.h"
#include "LabelButton.h"
#include "MessageHelpers.h"
#include "Session.h"
#include "SolarDatePicker.h"
#include "WaitPanel.h"
#include "app/Clock.h"
#include "app/Text.h"

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// The frame belongs to the form and the label to the frame, so Qt frees both with the screen. The
// part names the pair: "Kapat" gives pnlButtons_Kapat and lblButtons_Kapat.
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

TAktarimLogEkrani::TAktarimLogEkrani(const char *baslik, QWidget *parent)
    : TfmBasicForm(parent)
{
    resize(TasarimBoyutu());
    setWindowTitle(Tr(baslik));
    lblInheritedMenuBar->setText(windowTitle());

    const auto etiket = [this](const char *name, const char *text, int x, int y, int w) {
        auto *l = new QLabel(Tr(text), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(x, y, w, 32);
    };
    TDonemAlanlari::Yerlesim yer;
    yer.ilk = QPoint(8, 102);
    yer.son = QPoint(372, 102);
    yer.etiketGenisligi = 80;
    yer.tarihGenisligi = 140;
    yer.saatGenisligi = 100;
    yer.yukseklik = 32;
    yer.aralik = 6;
    m_donem = std::make_unique<TDonemAlanlari>(this, yer);
    dtIlkTarih = m_donem->dtIlkTarih;
    tmIlkSaat = m_donem->tmIlkSaat;
    dtSonTarih = m_donem->dtSonTarih;
    tmSonSaat = m_donem->tmSonSaat;
    dtSolarIlkTarih = m_donem->dtSolarIlkTarih;
    dtSolarSonTarih = m_donem->dtSolarSonTarih;
    etiket("lblAktarimDurumu", "Aktarım Durumu", 8, 140, 130);
    cmbAktarimDurumu = new QComboBox(this);
    cmbAktarimDurumu->setObjectName(S("cmbAktarimDurumu"));
    // The order must stay that of TAktarimDurumu, because RaporuHazirla casts the index: picking
    // the third entry gives 2, Aktarilamayanlar.
    cmbAktarimDurumu->addItems({Tr("Hepsi"), Tr("Aktarılanlar"), Tr("Aktarılamayanlar")});
    cmbAktarimDurumu->setGeometry(142, 140, 195, 32);
    lblButtons_RaporAl = Dugme(this, "RaporAl", Tr("Rapor Al"), 780);
    lblButtons_Kapat = Dugme(this, "Kapat", Tr("Kapat"), 901);
    lblButtons_RaporAl->SetClickHandler([this] { RaporuHazirla(); });
    lblButtons_Kapat->SetClickHandler([this] { close(); });

    // Comes before the formats, the grid and FieldIndex below, which all need the fields to exist.
    AktarimSatirTablosunuKur(dxMemLogView);
    dxMemLogView.SetDisplayFormat(S("TOTAL"), Session().TutarGosterimFormati);
    dxMemLogView.SetDisplayFormat(S("INSTALLMENTTOTAL"), Session().TutarGosterimFormati);
    grdLog = new GridView(this);
    grdLog->setObjectName(S("grdLog"));
    grdLog->setGeometry(8, 180, 1008, 548);
    grdLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLog->SetTable(&dxMemLogView);
    grdLog->SetColumns({S("FICHETYPENAME"), S("DATETEXT"), S("TIME_"), S("CASHIERCODE"),
                        S("KSCODE"), S("CUSTOMERNAMESURNAME"), S("RECEIPTNR"), S("TOTAL"),
                        S("INSTALLMENTTOTAL"), S("ISSENT"), S("DESCRIPTION")},
                       {Tr("Fiş Tipi"), Tr("Tarih"), Tr("Saat"), Tr("Kasiyer Kodu"),
                        Tr("Kasa Kodu"), Tr("Müşteri Adı"), Tr("Fiş No"), Tr("Tutar"),
                        Tr("Taksit Tutarı"), Tr("Aktarıldı"), Tr("Hata Mesajı")});
    grdLog->SetColumnKind(S("DESCRIPTION"), GridView::ColumnKind::Description);
    TSatirCizici *cizici = TSatirCizici::Kur(grdLog);
    const int sent = dxMemLogView.FieldIndex(S("ISSENT"));
    // Marks the rows whose ISSENT is 0. The range test covers a row number the table does not
    // hold, such as -1.
    cizici->IsaretliMi = [sent](const MemTable &t, int row) {
        return row >= 0 && row < t.RecordCount() && t.NumberAt(row, sent) == 0;
    };
    cizici->OnayKutulari = {S("ISSENT")};
    lblKayitSayisi = new QLabel(this);
    lblKayitSayisi->setObjectName(S("lblKayitSayisi"));
    lblKayitSayisi->setGeometry(8, 732, 500, 28);
    FormCreate();
}

void TAktarimLogEkrani::FormShow()
{
    TfmBasicForm::FormShow();
    m_donem->Hazirla(Clock::CurrentNow().date(), QTime(0, 0), QTime(23, 59, 59),
                     Session().CALENDARTYPE == 2);
    SayiyiYaz();
}

void TAktarimLogEkrani::RaporuHazirla()
{
    BeklemePaneliGoster(Tr("Lütfen bekleyin..."));
    // Closed on every way out.
    struct Kapatici
    {
        ~Kapatici() { BeklemePaneliKapat(); }
    } kapatici;
    // Emptied before the period is read, so a refused period leaves an empty list and not the
    // previous report.
    dxMemLogView.EmptyTable();
    SayiyiYaz();
    // Taking the focus away and giving it back makes a field still being typed in finish its edit
    // before Oku reads it.
    if (QWidget *w = focusWidget()) {
        w->clearFocus();
        w->setFocus();
    }
    TAktarimRaporuFiltresi filtre;
    if (!m_donem->Oku(filtre.Baslangic, filtre.Bitis, [] { BeklemePaneliKapat(); }))
        return;
    // A combo box without a selection has index -1, which is clamped to 0 and so reads everything.
    filtre.Durum = TAktarimDurumu(qBound(0, cmbAktarimDurumu->currentIndex(), 2));
    filtre.GunesTakvimi = Session().CALENDARTYPE == 2;
    dxMemLogView.DisableControls();
    // The result is not tested: rows read before a database error are still completed, sorted and
    // counted.
    SatirlariOku(filtre);
    SatirlarOkundu();
    // Sorted only after SatirlarOkundu, so the error texts are matched while the rows stand in
    // reading order.
    dxMemLogView.SortBy({S("STFICHEREF"), S("FICHETYPE")});
    dxMemLogView.EnableControls();
    dxMemLogView.First();
    SayiyiYaz();
}

void TAktarimLogEkrani::SayiyiYaz()
{
    lblKayitSayisi->setText(Tr("Kayıt Sayısı") + QStringLiteral(": ") +
                            QString::number(dxMemLogView.RecordCount()));
}
