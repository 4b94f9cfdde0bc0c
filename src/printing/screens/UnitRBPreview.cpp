/*
 * Shows a laid-out report in a borderless, full-screen dialog and lets the user page, zoom, print
 * and export it. RaporuAyarla lays the report out into m_belge; after that, page and zoom changes
 * set m_sayfa, m_zoom or m_mod and end in SayfayiCiz, which renders the current page and refreshes
 * the boxes. Printing and export read the same m_belge and run between MesgulBasla and
 * MesgulBitir. The save dialog and the spreadsheet writer are reached through the replaceable
 * entries of Services.
 */
#include "UnitRBPreview.h"

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "BASICFORM.h"
#include "MessageHelpers.h"
#include "PrintOutput.h"
#include "RoutinesMachine.h"
#include "UnitSaveFile.h"
#include "app/Text.h"
#include "report/ReportDevice.h"

namespace {

// Room around the page, as the viewer leaves it.
constexpr int kKenar = 30;
// A zoom beyond these would make a page image of no use, or too large to hold.
constexpr int kEnAzZoom = 10;
constexpr int kEnCokZoom = 400;

QToolButton *Dugme(QWidget *parent, QHBoxLayout *row, const char *name, const QString &caption)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(caption);
    // A clicked button must not take the focus, or Space would press it again instead of
    // triggering ActionPrint.
    b->setFocusPolicy(Qt::NoFocus);
    row->addWidget(b);
    return b;
}

} // namespace

TFormRBPreview::Servisler &TFormRBPreview::Services()
{
    static Servisler s;
    static bool kuruldu = false;
    if (!kuruldu) {
        // Set before the call because VarsayilanServisleriKur calls Services itself; with the flag
        // still false the two would call each other without end.
        kuruldu = true;
        VarsayilanServisleriKur();
    }
    return s;
}

// Calling this again puts both defaults back over whatever had replaced them.
void TFormRBPreview::VarsayilanServisleriKur()
{
    Servisler &s = Services();
    s.KayitDosyasiSec = [](QWidget *parent, const QString &filter, int &filterIndex) {
        return TformSaveFile::KayitDosyasiSec(parent, Tr("Excel olarak kaydet"), QString(), filter,
                                              QStringLiteral("xls"), &filterIndex);
    };
    s.TabloYaz = &TabloDosyasinaYaz;
}

QString TFormRBPreview::ExcelFiltresi()
{
    // The order counts: ExcelOlarakKaydet takes entry 0 as xls and any other as xlsx.
    return QStringLiteral("Excel Dosyaları 97-2003 (*.xls)|*.xls|Excel Dosyaları (*.xlsx)|*.xlsx");
}

QString TFormRBPreview::KayitFiltresi()
{
    const QStringList parts = ExcelFiltresi().split(QLatin1Char('|'));
    QStringList entries;
    // Keeps the names at the even positions and drops the masks, since the names already carry
    // theirs in brackets. The four parts here give "Excel Dosyaları 97-2003 (*.xls);;Excel
    // Dosyaları (*.xlsx)". A last name without a mask would be left out.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        entries << parts[i];
    return entries.join(QStringLiteral(";;"));
}

TFormRBPreview::TFormRBPreview(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormRBPreview"));
    setWindowTitle(Tr("Rapor Önizleme"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setWindowState(windowState() | Qt::WindowMaximized);
    AraclariKur();
}

TFormRBPreview::~TFormRBPreview() = default;

void TFormRBPreview::AraclariKur()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar = new QWidget(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    // Held by the tool bar, Space and Esc reach the window's actions.
    ToolBar->setFocusPolicy(Qt::StrongFocus);
    auto *row = new QHBoxLayout(ToolBar);
    // Every tool fits the width of a 1024 pixel screen.
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    btnButunSayfa = Dugme(ToolBar, row, "btnButunSayfa", Tr("Bütün Sayfa"));
    btnSayfaGenisligi = Dugme(ToolBar, row, "btnSayfaGenisligi", Tr("Sayfa Genişliği"));
    btnYuzde100 = Dugme(ToolBar, row, "btnYuzde100", Tr("100 %"));
    for (QToolButton *b : {btnButunSayfa, btnSayfaGenisligi, btnYuzde100})
        b->setCheckable(true);
    btnIlkSayfa = Dugme(ToolBar, row, "btnIlkSayfa", Tr("İlk Sayfa"));
    btnOncekiSayfa = Dugme(ToolBar, row, "btnOncekiSayfa", Tr("Önceki Sayfa"));
    edtSayfa = new QLineEdit(ToolBar);
    edtSayfa->setObjectName(QStringLiteral("edtSayfa"));
    edtSayfa->setMaxLength(5);
    // An empty box also passes, so Enter can still arrive without a number; SayfaKutusuEnter
    // handles that.
    edtSayfa->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,5}")), edtSayfa));
    edtSayfa->setFixedWidth(46);
    row->addWidget(edtSayfa);
    edtSayfaSayisi = new QLineEdit(ToolBar);
    edtSayfaSayisi->setObjectName(QStringLiteral("edtSayfaSayisi"));
    edtSayfaSayisi->setReadOnly(true);
    edtSayfaSayisi->setFocusPolicy(Qt::NoFocus);
    edtSayfaSayisi->setFixedWidth(46);
    row->addWidget(edtSayfaSayisi);
    btnSonrakiSayfa = Dugme(ToolBar, row, "btnSonrakiSayfa", Tr("Sonraki Sayfa"));
    btnSonSayfa = Dugme(ToolBar, row, "btnSonSayfa", Tr("Son Sayfa"));
    edtZoom = new QLineEdit(ToolBar);
    edtZoom->setObjectName(QStringLiteral("edtZoom"));
    // Just enough for the text KutulariGuncelle writes, such as "400 %" at the largest zoom. The
    // validator takes the percent sign only after a space.
    edtZoom->setMaxLength(5);
    edtZoom->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,5}( %?)?")), edtZoom));
    edtZoom->setFixedWidth(60);
    row->addWidget(edtZoom);
    btnYazdir = Dugme(ToolBar, row, "btnYazdir", Tr("Yazdır"));
    btnExcelOlarakKaydet = Dugme(ToolBar, row, "btnExcelOlarakKaydet", Tr("Excel olarak kaydet"));
    row->addStretch(1);
    btnKapat = Dugme(ToolBar, row, "btnKapat", Tr("Kapat"));
    layout->addWidget(ToolBar);

    ppViewer = new QScrollArea(this);
    ppViewer->setObjectName(QStringLiteral("ppViewer"));
    ppViewer->setAlignment(Qt::AlignCenter);
    ppViewer->setBackgroundRole(QPalette::Window);
    lblSayfa = new QLabel;
    lblSayfa->setObjectName(QStringLiteral("lblSayfa"));
    lblSayfa->setAlignment(Qt::AlignCenter);
    lblSayfa->setContentsMargins(kKenar, kKenar, kKenar, kKenar);
    // The scroll area takes ownership of the label, which was created without a parent. As it does
    // not resize its widget, SayfayiCiz must call adjustSize after each change of the image.
    ppViewer->setWidget(lblSayfa);
    ppViewer->setWidgetResizable(false);
    // Wheel events arrive at the viewport, not at the scroll area, so the filter that turns them
    // into page changes has to sit there.
    ppViewer->viewport()->installEventFilter(this);
    layout->addWidget(ppViewer, 1);

    stbDurum = new QLabel(this);
    stbDurum->setObjectName(QStringLiteral("stbDurum"));
    stbDurum->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(stbDurum);

    ActionPrint = new QAction(this);
    ActionPrint->setObjectName(QStringLiteral("ActionPrint"));
    ActionPrint->setShortcut(QKeySequence(Qt::Key_Space));
    ActionPrint->setShortcutContext(Qt::WindowShortcut);
    addAction(ActionPrint);
    ActionClose = new QAction(this);
    ActionClose->setObjectName(QStringLiteral("ActionClose"));
    ActionClose->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(ActionClose);

    connect(btnButunSayfa, &QToolButton::clicked, this,
            [this] { ZoomModunuAyarla(ZoomModu::ButunSayfa); });
    connect(btnSayfaGenisligi, &QToolButton::clicked, this,
            [this] { ZoomModunuAyarla(ZoomModu::SayfaGenisligi); });
    connect(btnYuzde100, &QToolButton::clicked, this,
            [this] { ZoomModunuAyarla(ZoomModu::Yuzde100); });
    connect(btnIlkSayfa, &QToolButton::clicked, this, &TFormRBPreview::IlkSayfa);
    connect(btnOncekiSayfa, &QToolButton::clicked, this, &TFormRBPreview::OncekiSayfa);
    connect(btnSonrakiSayfa, &QToolButton::clicked, this, &TFormRBPreview::SonrakiSayfa);
    connect(btnSonSayfa, &QToolButton::clicked, this, &TFormRBPreview::SonSayfa);
    connect(btnYazdir, &QToolButton::clicked, this, &TFormRBPreview::Yazdir);
    connect(btnExcelOlarakKaydet, &QToolButton::clicked, this, &TFormRBPreview::ExcelOlarakKaydet);
    connect(btnKapat, &QToolButton::clicked, this, &QDialog::reject);
    connect(ActionPrint, &QAction::triggered, this, &TFormRBPreview::Yazdir);
    connect(ActionClose, &QAction::triggered, this, &QDialog::reject);
    connect(edtSayfa, &QLineEdit::returnPressed, this, &TFormRBPreview::SayfaKutusuEnter);
    connect(edtZoom, &QLineEdit::returnPressed, this, &TFormRBPreview::ZoomKutusuEnter);
}

// Lays the report out once; paging and zooming later only render from the result. A failed layout
// is reported but the window stays usable, and a document without pages shows an empty viewer.
void TFormRBPreview::RaporuAyarla(const report::ReportTemplate &sablon,
                                  const report::ReportData &veri, int reportType,
                                  bool yaziciDiyalogu)
{
    m_raporTipi = reportType;
    m_yaziciDiyalogu = yaziciDiyalogu;
    m_yazici = sablon.page.printer;
    MesgulBasla(Tr("Rapor hazırlanıyor..."));
    m_belge = report::LayOut(sablon, veri);
    MesgulBitir();
    if (!m_belge.ok())
        ShowWarningMessage(m_belge.error);
    // A second report starts on its first page at 100 %, whatever was chosen for the one before.
    m_sayfa = 0;
    ZoomModunuAyarla(ZoomModu::Yuzde100);
}

double TFormRBPreview::EkranDpi() const
{
    return logicalDpiX() > 0 ? logicalDpiX() : 96.0;
}

// Sets all three buttons from the mode instead of trusting their own state: a click on the active
// button unchecks it, and this checks it again. In the Yuzde mode none is checked. setChecked does
// not emit clicked, so the handlers are not entered again.
void TFormRBPreview::ToggleDurumu(ZoomModu mod)
{
    btnButunSayfa->setChecked(mod == ZoomModu::ButunSayfa);
    btnSayfaGenisligi->setChecked(mod == ZoomModu::SayfaGenisligi);
    btnYuzde100->setChecked(mod == ZoomModu::Yuzde100);
}

void TFormRBPreview::ZoomModunuAyarla(ZoomModu mod)
{
    // ZoomGuncelle reads m_mod and SayfayiCiz reads m_zoom, so the mode, the zoom and the drawing
    // must follow in this order.
    m_mod = mod;
    ToggleDurumu(mod);
    ZoomGuncelle();
    SayfayiCiz();
    // Takes the focus out of the page or zoom box, where Space would be typed as text, so that it
    // prints again.
    ToolBar->setFocus();
}

// Leaves the fit modes, so a later resize or page change keeps this percentage. Values outside the
// limits are pulled in: 5 becomes 10 and 999 becomes 400.
void TFormRBPreview::ZoomuAyarla(int yuzde)
{
    m_mod = ZoomModu::Yuzde;
    m_zoom = std::clamp(yuzde, kEnAzZoom, kEnCokZoom);
    ToggleDurumu(m_mod);
    SayfayiCiz();
}

void TFormRBPreview::ZoomGuncelle()
{
    if (m_mod == ZoomModu::Yuzde)
        return;
    if (m_mod == ZoomModu::Yuzde100 || m_belge.pages.isEmpty()) {
        m_zoom = 100;
        return;
    }
    // m_sayfa must already be a valid index here; SayfayaGit limits it before calling.
    const report::LayoutPage &page = m_belge.pages.at(m_sayfa);
    const double mmToPx = EkranDpi() / 25.4;
    // Takes off the same margin that the label adds on each side of the page.
    const QSize room = ppViewer->viewport()->size() - QSize(2 * kKenar, 2 * kKenar);
    const double byWidth = room.width() / (page.width * mmToPx);
    const double byHeight = room.height() / (page.height * mmToPx);
    const double factor = m_mod == ZoomModu::SayfaGenisligi ? byWidth : std::min(byWidth, byHeight);
    // Rounded down so that the page does not outgrow the room. A 210 x 297 mm page at 96 dpi
    // measures about 794 x 1123 pixels; a 1920 x 1000 viewport leaves 1860 x 940, which gives 234
    // % by width and 83 % for the whole page. A viewport smaller than the margins gives a negative
    // factor and ends at the lower limit.
    m_zoom = std::clamp(int(std::floor(factor * 100)), kEnAzZoom, kEnCokZoom);
}

void TFormRBPreview::SayfayiCiz()
{
    if (m_belge.pages.isEmpty()) {
        lblSayfa->clear();
        lblSayfa->adjustSize();
    } else {
        m_sayfa = std::clamp(m_sayfa, 0, int(m_belge.pages.size()) - 1);
        // The zoom goes into the resolution, so the page is rendered anew rather than stretched:
        // 150 % on a 96 dpi screen asks for 144 dpi.
        const QImage image =
            report::PageImage(m_belge.pages.at(m_sayfa), EkranDpi() * m_zoom / 100.0);
        lblSayfa->setPixmap(QPixmap::fromImage(image));
        lblSayfa->adjustSize();
    }
    KutulariGuncelle();
}

void TFormRBPreview::KutulariGuncelle()
{
    // SayfaNo gives 1 even without pages, so an empty document needs its own case here and in the
    // status line, which then reads 0 / 0.
    edtSayfa->setText(m_belge.pages.isEmpty() ? QString() : QString::number(SayfaNo()));
    edtSayfaSayisi->setText(QString::number(SayfaSayisi()));
    edtZoom->setText(QString::number(m_zoom) + QStringLiteral(" %"));
    // While busy, the status line keeps the text given to MesgulBasla.
    if (!m_mesgul)
        stbDurum->setText(
            Tr("Sayfa %1 / %2").arg(m_belge.pages.isEmpty() ? 0 : SayfaNo()).arg(SayfaSayisi()));
}

// Takes a number counted from 1 and stores an index counted from 0. With three pages, 9 leads to
// index 2, and 0 or less to index 0. The previous and next commands rely on this at both ends.
void TFormRBPreview::SayfayaGit(int sayfaNo)
{
    if (m_belge.pages.isEmpty())
        return;
    // Beyond the last page the viewer stays on the last one.
    m_sayfa = std::clamp(sayfaNo - 1, 0, int(m_belge.pages.size()) - 1);
    // Pages may differ in size, so a fit mode needs a new zoom for each one.
    ZoomGuncelle();
    SayfayiCiz();
}

void TFormRBPreview::IlkSayfa()
{
    SayfayaGit(1);
}

void TFormRBPreview::OncekiSayfa()
{
    SayfayaGit(SayfaNo() - 1);
}

void TFormRBPreview::SonrakiSayfa()
{
    SayfayaGit(SayfaNo() + 1);
}

void TFormRBPreview::SonSayfa()
{
    SayfayaGit(SayfaSayisi());
}

void TFormRBPreview::SayfaKutusuEnter()
{
    bool ok = false;
    const int n = edtSayfa->text().trimmed().toInt(&ok);
    if (ok)
        SayfayaGit(n);
}

// Strips the sign and spaces before reading, so "150 %" gives 150. An empty box or 0 falls back to
// 100 %; the limits are applied by ZoomuAyarla.
void TFormRBPreview::ZoomKutusuEnter()
{
    QString digits = edtZoom->text();
    digits.remove(QStringLiteral("%")).remove(QLatin1Char(' '));
    bool ok = false;
    const int n = digits.toInt(&ok);
    ZoomuAyarla(ok && n > 0 ? n : 100);
}

// Marks the window busy, which makes Yazdir and ExcelOlarakKaydet return at once. Each call needs
// its MesgulBitir on every path. m_mesgul is a flag and not a counter, so the pairs must not be
// nested.
void TFormRBPreview::MesgulBasla(const QString &durum)
{
    m_mesgul = true;
    edtSayfa->setEnabled(false);
    edtZoom->setEnabled(false);
    for (QWidget *w : {ToolBar, static_cast<QWidget *>(ppViewer), static_cast<QWidget *>(stbDurum)})
        w->setCursor(Qt::WaitCursor);
    stbDurum->setText(durum);
}

void TFormRBPreview::MesgulBitir()
{
    // Cleared first, because KutulariGuncelle below writes the page text over the busy text only
    // when the flag is off.
    m_mesgul = false;
    edtSayfa->setEnabled(true);
    edtZoom->setEnabled(true);
    for (QWidget *w : {ToolBar, static_cast<QWidget *>(ppViewer), static_cast<QWidget *>(stbDurum)})
        w->unsetCursor();
    // The cursor shape refreshes only when the mouse moves.
    QCursor::setPos(QCursor::pos());
    KutulariGuncelle();
}

void TFormRBPreview::Yazdir()
{
    // The button and the Space key both lead here; a second request during a running job is
    // dropped.
    if (m_mesgul)
        return;
    MesgulBasla(Tr("Yazdırılıyor..."));
    TYazdirmaIstegi istek;
    istek.BelgeAdi = QStringLiteral("Rapor%1").arg(m_raporTipi);
    istek.Yazici = m_yazici;
    istek.YaziciDiyalogu = m_yaziciDiyalogu;
    QString error;
    const bool ok = RaporuYazdir(m_belge, istek, error);
    // Ends the busy state before any warning, so the message does not appear over a waiting
    // window.
    MesgulBitir();
    if (!ok)
        ShowWarningMessage(error);
}

void TFormRBPreview::ExcelOlarakKaydet()
{
    if (m_mesgul || !Services().KayitDosyasiSec)
        return;
    int filterIndex = 0;
    const QString path = Services().KayitDosyasiSec(this, KayitFiltresi(), filterIndex);
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    if (!info.absoluteDir().exists()) {
        ShowWarningMessage(Tr("Klasör bulunamadı: ") + info.absolutePath());
        return;
    }
    MesgulBasla(Tr("Dosyaya yazılıyor..."));
    QString error;
    // The format follows the chosen filter entry, not the extension in the path. Without a writer
    // the result is false with an empty error, and the message below then names the path instead.
    const bool ok =
        Services().TabloYaz && Services().TabloYaz(m_belge, path, filterIndex == 0, error);
    MesgulBitir();
    if (!ok) {
        ShowWarningMessage(error.isEmpty() ? Tr("Dosya yazılamadı: ") + path : error);
        return;
    }
    MesajIsleyerekBekle(100);
    if (QFileInfo::exists(path) && TfmBasicForm::Services().DosyaAc)
        TfmBasicForm::Services().DosyaAc(path);
}

bool TFormRBPreview::eventFilter(QObject *watched, QEvent *event)
{
    // One wheel event turns one page, however large its step. Returning true keeps the viewer from
    // scrolling as well; an event without vertical movement is swallowed too.
    if (watched == ppViewer->viewport() && event->type() == QEvent::Wheel) {
        const int step = static_cast<QWheelEvent *>(event)->angleDelta().y();
        if (step > 0)
            SonrakiSayfa();
        else if (step < 0)
            OncekiSayfa();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormRBPreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Only the fit modes depend on the window's size; a fixed percentage needs no new image.
    if (m_mod == ZoomModu::ButunSayfa || m_mod == ZoomModu::SayfaGenisligi) {
        ZoomGuncelle();
        SayfayiCiz();
    }
}

void TFormRBPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The whole screen also where the window manager places a frameless
    // window before it maximises it.
    if (QScreen *s = screen())
        setGeometry(s->geometry());
    // An error while moving to the first page is the viewer's own; ignored.
    SayfayaGit(1);
    ToolBar->setFocus();
}
