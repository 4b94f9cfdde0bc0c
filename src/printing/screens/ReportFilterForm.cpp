/*
 * Builds the filter dialog shared by the sales reports and turns its input into a period and a
 * currency rate. The constructor creates only the rows that the given kind asks for, so the
 * pointers of left-out rows stay null and later code tests them. FormShow then fills in defaults
 * from the clock and the session, and a change of currency refreshes the stored rate. Accepting
 * checks the period and the cashier, then calls RaporuCalistir; till, cashier and salesman codes
 * are not passed along but stay in the public edit fields.
 */
#include "ReportFilterForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>

#include "Connections.h"
#include "CurrencyLookups.h"
#include "FormRows.h"
#include "LabelButton.h"
#include "MessageHelpers.h"
#include "Session.h"
#include "SolarDatePicker.h"
#include "SqlHelpers.h"
#include "UnitKeyboard.h"
#include "app/Clock.h"
#include "app/FormatSettings.h"
#include "app/Text.h"

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Labels are 200 wide, so they end at 270, 10 short of the boxes. Rows advance by 50, which leaves
// a gap of 10 below each 40-high control.
constexpr int kEtiketX = 70;
constexpr int kKutuX = 280;
constexpr int kSatir = 40;

// The label covers its whole panel, so a touch anywhere on the 135 by 60 area reaches the click
// handler.
LabelButton *Dugme(QWidget *form, const char *part, const QString &caption, int y)
{
    auto *panel = new QFrame(form);
    panel->setObjectName(S("pnlButtons_") + QString::fromLatin1(part));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setGeometry(819, y, 135, 60);
    auto *label = new LabelButton(caption, panel);
    label->setObjectName(S("lblButtons_") + QString::fromLatin1(part));
    label->setGeometry(0, 0, 135, 60);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TRaporFiltreFormu::TRaporFiltreFormu(const TRaporFiltresiTuru &tur, QWidget *parent)
    : TfmBasicForm(parent)
    , m_tur(tur)
{
    resize(TasarimBoyutu());
    setWindowTitle(Tr(tur.baslik));
    lblInheritedMenuBar->setText(windowTitle());

    // Running top of the next row; a skipped row takes no space. With the default kind the till is
    // at 110, the cashier at 160, the period at 210 and 260 and the currency at 310.
    int y = 110;
    Etiket("lblKasaKodu", "Kasa Kodu", y);
    edtKasaKodu = Kutu("edtKasaKodu", 4, y);
    y += 50;
    if (tur.kasiyerKodu) {
        Etiket("lblKasiyerKodu", "Kasiyer Kodu", y);
        edtKasiyerKodu = Kutu("edtKasiyerKodu", 4, y);
        y += 50;
    }
    if (tur.saticiKodu) {
        Etiket("lblSaticiKodu", "Satıcı Kodu", y);
        edtSaticiKodu = Kutu("edtSaticiKodu", 25, y);
        y += 50;
    }
    TDonemAlanlari::Yerlesim yer;
    yer.ilk = QPoint(kEtiketX, y);
    yer.son = QPoint(kEtiketX, y + 50);
    m_donem = std::make_unique<TDonemAlanlari>(this, yer);
    // These pointers only mirror the controls of m_donem, which reads and fills them.
    dtIlkTarih = m_donem->dtIlkTarih;
    tmIlkSaat = m_donem->tmIlkSaat;
    dtSonTarih = m_donem->dtSonTarih;
    tmSonSaat = m_donem->tmSonSaat;
    dtSolarIlkTarih = m_donem->dtSolarIlkTarih;
    dtSolarSonTarih = m_donem->dtSolarSonTarih;
    y += 50;
    y += 50;
    if (tur.raporlamaDovizi) {
        Etiket("lblDoviz", "Raporlama Dövizi", y);
        cmbDoviz = new QComboBox(this);
        cmbDoviz->setObjectName(S("cmbDoviz"));
        cmbDoviz->setGeometry(kKutuX, y, 240, kSatir);
        auto *kur = new QLabel(Tr("Kur"), this);
        kur->setObjectName(S("lblKur"));
        kur->setGeometry(kKutuX + 250, y, 60, kSatir);
        currEdtKur = new QLineEdit(this);
        currEdtKur->setObjectName(S("currEdtKur"));
        currEdtKur->setGeometry(kKutuX + 320, y, 150, kSatir);
        currEdtKur->setReadOnly(true);
        currEdtKur->setEnabled(false);
        currEdtKur->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        connect(cmbDoviz, &QComboBox::currentIndexChanged, this,
                [this] { cmbDovizPropertiesChange(); });
        y += 50;
    }
    if (tur.bakiyeKutusu) {
        chkBoxMalzemeBakiyeleriGosterilsin =
            new QCheckBox(Tr("Malzeme Bakiyeleri Gösterilsin"), this);
        chkBoxMalzemeBakiyeleriGosterilsin->setObjectName(S("chkBoxMalzemeBakiyeleriGosterilsin"));
        // As wide as its box and text: a touch beside the text would not tick it.
        chkBoxMalzemeBakiyeleriGosterilsin->setGeometry(
            kKutuX, y, chkBoxMalzemeBakiyeleriGosterilsin->sizeHint().width(), kSatir);
        y += 50;
    }
    frmKeyboard1 = new TfrmKeyboard(this);
    frmKeyboard1->setObjectName(S("frmKeyboard1"));
    // The keyboard stays at 420 or lower on the form: the default kind ends at y = 360 and gets
    // 420, while a form with every row ends at 460 and gets 470.
    frmKeyboard1->move(kEtiketX, qMax(y + 10, 420));

    lblButtons_Tamam = Dugme(this, "Tamam", Tr("Tamam"), 110);
    lblButtons_Vazgec = Dugme(this, "Vazgec", Tr("Vazgeç"), 180);
    lblButtons_Tamam->SetClickHandler([this] { lblButtons_TamamClick(); });
    lblButtons_Vazgec->SetClickHandler([this] { reject(); });

    // This has to run after all controls exist, since findChildren sees only the children created
    // so far. The date and time edits are covered by QAbstractSpinBox.
    for (QWidget *w : findChildren<QWidget *>()) {
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w) ||
            qobject_cast<QComboBox *>(w) || qobject_cast<TSolarDatePicker *>(w))
            w->installEventFilter(this);
    }
}

TRaporFiltreFormu::~TRaporFiltreFormu() = default;

QLabel *TRaporFiltreFormu::Etiket(const char *name, const char *text, int y)
{
    auto *label = new QLabel(Tr(text), this);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(kEtiketX, y, 200, kSatir);
    return label;
}

QLineEdit *TRaporFiltreFormu::Kutu(const char *name, int maxLength, int y)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    edit->setGeometry(kKutuX, y, 240, kSatir);
    return edit;
}

void TRaporFiltreFormu::FormShow()
{
    TfmBasicForm::FormShow();
    const QDateTime now = Clock::CurrentNow();
    // The period opens today at 00:00:01.001.
    m_donem->Hazirla(now.date(), QTime(0, 0, 1, 1),
                     m_tur.sonSaat.isValid() ? m_tur.sonSaat : now.time(),
                     Session().CALENDARTYPE == 2);
    // A blank group counts as unlocked, like "Z". Any other group, for example "A", is fixed to
    // the till of the session.
    const QString group = Session().AuthGroup.trimmed();
    const bool kilitli = !group.isEmpty() && group != QLatin1String("Z");
    edtKasaKodu->setEnabled(!kilitli);
    edtKasaKodu->setText(kilitli ? Session().KSCODE : QString());
    if (edtKasiyerKodu && m_tur.kasiyerKilitli) {
        edtKasiyerKodu->setEnabled(!kilitli);
        if (kilitli)
            edtKasiyerKodu->setText(Session().CashierCode);
    }
    // Signals are blocked because clearing and filling the list would otherwise trigger rate
    // lookups for passing selections. If the connection or the query fails, the local currency is
    // still offered.
    if (cmbDoviz) {
        // The local currency first, then the reporting currencies.
        const QSignalBlocker block(cmbDoviz);
        cmbDoviz->clear();
        cmbDoviz->addItem(Session().YerelParaBirimiKodu, Session().YerelParaBirimiTipi);
        QList<formrows::Satir> rows;
        if (Database *db = LocalConnection();
            db && formrows::Oku(*db,
                                S("SELECT CURRCODE, CURRTYPE FROM BV_CURRENCYLIST XXNOLOCKXX "
                                  "WHERE TYPE_ = 2 ORDER BY LOGICALREF ASC"),
                                {}, rows)) {
            for (const formrows::Satir &r : rows)
                cmbDoviz->addItem(r.value(S("CURRCODE")).toString(),
                                  r.value(S("CURRTYPE")).toInt());
        }
        // A session type of 0 means the local currency. A type missing from the list gives index
        // -1, hence an empty text and a rate of 0.
        const int rd = Session().SALERDCURRTYPE != 0 ? Session().SALERDCURRTYPE
                                                     : Session().YerelParaBirimiTipi;
        cmbDoviz->setCurrentIndex(cmbDoviz->findData(rd));
    }
    // The blocked signals did not refresh the rate, so it is done once here.
    if (cmbDoviz)
        cmbDovizPropertiesChange();
    if (chkBoxMalzemeBakiyeleriGosterilsin)
        chkBoxMalzemeBakiyeleriGosterilsin->setChecked(false);
    // A disabled till box cannot take the focus, so the first date control of the active calendar
    // gets it instead.
    QWidget *first = edtSaticiKodu                 ? edtSaticiKodu
                     : edtKasaKodu->isEnabled()    ? static_cast<QWidget *>(edtKasaKodu)
                     : Session().CALENDARTYPE == 2 ? static_cast<QWidget *>(dtSolarIlkTarih)
                                                   : static_cast<QWidget *>(dtIlkTarih);
    first->setFocus();
    // Set directly as well, because the focus event may arrive only once the window is active.
    frmKeyboard1->xActiveControl = first;
}

// Keeps the unrounded rate in m_kur; the box shows it with two decimals and is never read back.
void TRaporFiltreFormu::cmbDovizPropertiesChange()
{
    m_kur = cmbDoviz->currentText().isEmpty()
                ? 0
                : DovizKuruGetir(cmbDoviz->currentText(), LocalConnection());
    currEdtKur->setText(FormatSettings::FormatFloat(S(",0.00;-,0.00"), m_kur));
}

bool TRaporFiltreFormu::eventFilter(QObject *watched, QEvent *event)
{
    // The keyboard types into the control entered last.
    if (event->type() == QEvent::FocusIn) {
        if (auto *w = qobject_cast<QWidget *>(watched))
            frmKeyboard1->xActiveControl = w;
    }
    return TfmBasicForm::eventFilter(watched, event);
}

void TRaporFiltreFormu::lblButtons_TamamClick()
{
    // A value typed into a control takes effect when the control is left.
    if (QWidget *w = focusWidget()) {
        // Must happen before the period is read. Focus then returns to the same control, so typing
        // can continue there.
        w->clearFocus();
        w->setFocus();
    }
    QDateTime baslangic, bitis;
    if (!m_donem->Oku(baslangic, bitis))
        return;
    // A blank code skips the check, and so does a kind without the cashier row.
    if (edtKasiyerKodu && !edtKasiyerKodu->text().trimmed().isEmpty()) {
        Database *db = LocalConnection();
        if (!db)
            return;
        Query q(*db);
        QString error;
        const bool found =
            OpenQuery(S("SELECT CODE FROM BV_USERS XXNOLOCKXX WHERE TYPE_ = 2 AND CODE = "
                        ":CODE"),
                      q, {{S("CODE"), edtKasiyerKodu->text().trimmed()}}, true, true, &error);
        if (!found) {
            // An empty error means that the query ran but found no such cashier; a failed query
            // must not be reported as an unknown code. Either way the report does not run.
            if (error.isEmpty())
                ShowNoticeMessage(Tr("Kasiyer kodu bulunamadı."));
            return;
        }
    }
    // A rate of 0, from a currency without one or a kind without the currency row, is passed as 1,
    // while 32.5 goes through unchanged. Kur() still returns the 0.
    RaporuCalistir(baslangic, bitis, m_kur != 0 ? m_kur : 1);
}
