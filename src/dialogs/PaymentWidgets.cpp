/*
 * Builds the parts the payment dialogs share: amount boxes, buttons, the number pad link and the
 * currency block. TOdemeDiyalogu installs itself as event filter on the boxes it makes, so the
 * number pad follows the focus. TParaBirimiBlogu places its widgets on such a dialog and keeps
 * local amount, foreign amount and rate in step through signals. A dialog constructs the block
 * first and calls Doldur when it is shown; on confirmation TamamDegerleriniYaz puts the exchange
 * types into the shared Session, where DovizDegisti leaves the currency type. The payment plan
 * functions fill a list and read the hidden values of its chosen row.
 */
#include "PaymentWidgets.h"

#include <cmath>

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

#include "CurrencyLookups.h"
#include "LabelButton.h"
#include "RoutinesNumbers.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "UnitNumpad.h"
#include "app/FormatSettings.h"
#include "app/Text.h"
#include "db/Query.h"

namespace {

// Runs a callback on Enter, from the main keys or the keypad, and swallows the key so that neither
// the box nor the dialog acts on it as well. Other events pass through.
class EnterFiltresi : public QObject
{
public:
    EnterFiltresi(QObject *parent, std::function<void()> islem)
        : QObject(parent)
        , m_islem(std::move(islem))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_islem();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_islem;
};

constexpr int kEtiketGenisligi = 170;
constexpr int kKutuGenisligi = 200;
constexpr int kSatirYuksekligi = 34;

} // namespace

// ---------------------------------------------------------------------------

TTutarKutusu::TTutarKutusu(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setMaxLength(17);
    DegerAta(0);
}

// Reads the number with spaces dropped. Empty or unreadable text gives 0; `okunabilir`, when
// passed, tells that apart from a typed 0.
double TTutarKutusu::Deger(bool *okunabilir) const
{
    QString metin = text().trimmed();
    metin.remove(QLatin1Char(' '));
    double deger = 0;
    bool ok = !metin.isEmpty() && FormatSettings::TryStrToFloat(metin, deger);
    if (!ok && !metin.isEmpty()) {
        // A scanner or a foreign keyboard may type "." for the decimals.
        QString noktali = metin;
        // With a comma as separator, "12.50" becomes "12,50" and gives 12.5. "1.234.50" would
        // become "1,234,50", and its two separators get it refused.
        noktali.replace(QLatin1Char('.'), FormatSettings::Current().decimalSeparator);
        ok = noktali.count(FormatSettings::Current().decimalSeparator) <= 1 &&
             FormatSettings::TryStrToFloat(noktali, deger);
    }
    if (!ok || !std::isfinite(deger))
        deger = 0;
    if (okunabilir)
        *okunabilir = ok;
    return ok ? deger : 0.0;
}

// Rounds to the box's own number of decimals and builds the format to match: with two, the format
// is "0.00" and 7.126 shows as 7.13. Infinity and NaN are shown as 0.
void TTutarKutusu::DegerAta(double deger)
{
    const QString bicim = QStringLiteral("0.") + QString(m_ondalik, QLatin1Char('0'));
    setText(FormatSettings::FormatFloat(bicim, std::isfinite(deger) ? RoundAmount(-m_ondalik, deger)
                                                                    : 0.0));
}

// The label covers its frame completely, so the whole framed area takes the click. The frame
// belongs to `parent` and the label to the frame, so the caller deletes neither.
LabelButton *DugmeEkle(QWidget *parent, const QString &ad, const QString &baslik, const QRect &yer)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("pnlButtons_") + ad);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setGeometry(yer);
    auto *dugme = new LabelButton(baslik, panel);
    dugme->setObjectName(QStringLiteral("lblButtons_") + ad);
    dugme->setGeometry(0, 0, yer.width(), yer.height());
    dugme->setAlignment(Qt::AlignCenter);
    dugme->setWordWrap(true);
    return dugme;
}

QLabel *EtiketEkle(QWidget *parent, const QString &ad, const QString &metin, const QRect &yer)
{
    auto *etiket = new QLabel(metin, parent);
    etiket->setObjectName(ad);
    etiket->setGeometry(yer);
    return etiket;
}

// The filter is a child of the widget and dies with it. Qt asks the filter installed last first,
// so on a box that already has the dialog's filter this one sees the key earlier.
void EnterIleCalistir(QWidget *widget, std::function<void()> islem)
{
    widget->installEventFilter(new EnterFiltresi(widget, std::move(islem)));
}

// ---------------------------------------------------------------------------

TOdemeDiyalogu::TOdemeDiyalogu(const QString &ad, const QString &baslik, const QSize &boyut,
                               QWidget *parent)
    : TfmBasicForm(parent)
{
    setObjectName(ad);
    setWindowTitle(baslik);
    resize(boyut);
    if (lblInheritedMenuBar)
        lblInheritedMenuBar->setText(baslik);
}

void TOdemeDiyalogu::lblButtons_VazgecClick()
{
    reject();
}

// Label and box form one row, the box starting 170 pixels to the right. `ad` must begin with a
// seven-letter prefix, which is cut off to name the label: "currEdtToplam" gives "lblToplam".
TTutarKutusu *TOdemeDiyalogu::TutarKutusu(const char *ad, const QString &baslik, const QPoint &yer,
                                          bool etkin)
{
    const QString isim = QString::fromLatin1(ad);
    EtiketEkle(this, QStringLiteral("lbl") + isim.mid(7), baslik,
               QRect(yer, QSize(kEtiketGenisligi, kSatirYuksekligi)));
    auto *kutu = new TTutarKutusu(this);
    kutu->setObjectName(isim);
    kutu->setGeometry(
        QRect(yer + QPoint(kEtiketGenisligi, 0), QSize(kKutuGenisligi, kSatirYuksekligi)));
    kutu->setEnabled(etkin);
    kutu->installEventFilter(this);
    return kutu;
}

// Here the cut prefix has three letters, so "edtCekNo" gives "lblCekNo". `enFazla` is the longest
// text the box accepts, in characters.
QLineEdit *TOdemeDiyalogu::MetinKutusu(const char *ad, const QString &baslik, const QPoint &yer,
                                       int enFazla)
{
    const QString isim = QString::fromLatin1(ad);
    EtiketEkle(this, QStringLiteral("lbl") + isim.mid(3), baslik,
               QRect(yer, QSize(kEtiketGenisligi, kSatirYuksekligi)));
    auto *kutu = new QLineEdit(this);
    kutu->setObjectName(isim);
    kutu->setGeometry(
        QRect(yer + QPoint(kEtiketGenisligi, 0), QSize(kKutuGenisligi + 80, kSatirYuksekligi)));
    kutu->setMaxLength(enFazla);
    kutu->installEventFilter(this);
    return kutu;
}

void TOdemeDiyalogu::TusTakiminiKur(const QPoint &yer)
{
    frmNumpad1 = new TfrmNumpad(this);
    frmNumpad1->setObjectName(QStringLiteral("frmNumpad1"));
    frmNumpad1->setGeometry(QRect(yer, QSize(218, 244)));
}

// Centres two 135-pixel buttons with a 14-pixel gap, so the dialog must already have its final
// width: at 1024 the first starts at 370 and the second at 519.
void TOdemeDiyalogu::DugmeleriKur(int y)
{
    const int x = (width() - 2 * 135 - 14) / 2;
    lblButtons_Tamam = DugmeEkle(this, QStringLiteral("Tamam"), Tr("Tamam"), QRect(x, y, 135, 55));
    lblButtons_Vazgec =
        DugmeEkle(this, QStringLiteral("Vazgec"), Tr("Vazgeç"), QRect(x + 149, y, 135, 55));
    lblButtons_Tamam->SetClickHandler([this] { lblButtons_TamamClick(); });
    lblButtons_Vazgec->SetClickHandler([this] { lblButtons_VazgecClick(); });
}

// A missing or disabled box is skipped. Selecting the text lets the next key replace the old
// content.
void TOdemeDiyalogu::Odakla(QLineEdit *edit)
{
    if (!edit || !edit->isEnabled())
        return;
    edit->setFocus();
    edit->selectAll();
}

// Points the number pad at the widget that has just received the focus. The pad is made after the
// boxes, hence the null check. The event is still passed on, so the box handles its own focus as
// usual.
bool TOdemeDiyalogu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && frmNumpad1) {
        if (auto *w = qobject_cast<QWidget *>(watched))
            frmNumpad1->xActiveControl = w;
    }
    return TfmBasicForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------

TParaBirimiBlogu::TParaBirimiBlogu(TOdemeDiyalogu *form, Tur tur, const QPoint &yer,
                                   TTutarKutusu *toplam)
    : QObject(form)
    , m_tur(tur)
    , m_toplam(toplam)
{
    rgParaBirimi = new QGroupBox(Tr("Kullanılacak Para Birimi"), form);
    rgParaBirimi->setObjectName(QStringLiteral("rgParaBirimi"));
    rgParaBirimi->setGeometry(QRect(yer, QSize(370, 60)));
    rbYerel = new QRadioButton(Tr("Yerel Para Birimi"), rgParaBirimi);
    rbYerel->setObjectName(QStringLiteral("rgParaBirimi_0"));
    rbYerel->setGeometry(10, 24, 170, 28);
    rbIslemDovizi = new QRadioButton(Tr("İşlem Dövizi"), rgParaBirimi);
    rbIslemDovizi->setObjectName(QStringLiteral("rgParaBirimi_1"));
    rbIslemDovizi->setGeometry(190, 24, 170, 28);
    // Checked before the signals are connected, so no handler runs while the block is half built.
    rbYerel->setChecked(true);

    const QPoint satir = yer + QPoint(0, 70);
    EtiketEkle(form, QStringLiteral("lblDoviz"), Tr("Döviz"), QRect(satir, QSize(170, 34)));
    cmbDoviz = new QComboBox(form);
    cmbDoviz->setObjectName(QStringLiteral("cmbDoviz"));
    cmbDoviz->setGeometry(QRect(satir + QPoint(170, 0), QSize(200, 34)));
    cmbDoviz->installEventFilter(form);
    currEdtTutar = new TTutarKutusu(form);
    currEdtDovizliTutar = new TTutarKutusu(form);
    currEdtKur = new TTutarKutusu(form);
    const struct
    {
        TTutarKutusu *kutu;
        const char *ad;
        const char *etiket;
        const char *baslik;
    } kutular[] = {{currEdtTutar, "currEdtTutar", "lblTutar", "Tutar"},
                   {currEdtDovizliTutar, "currEdtDovizliTutar", "lblDovizliTutar", "Dövizli Tutar"},
                   {currEdtKur, "currEdtKur", "lblKur", "Kur"}};
    int y = 40;
    for (const auto &k : kutular) {
        EtiketEkle(form, QString::fromLatin1(k.etiket), Tr(k.baslik),
                   QRect(satir + QPoint(0, y), QSize(170, 34)));
        k.kutu->setObjectName(QString::fromLatin1(k.ad));
        k.kutu->setGeometry(QRect(satir + QPoint(170, y), QSize(200, 34)));
        k.kutu->installEventFilter(form);
        y += 40;
    }
    // The rate shows six decimals, so it gets more room than the 17 characters of the other amount
    // boxes.
    currEdtKur->setMaxLength(20);
    currEdtKur->OndalikAta(6);

    // The two buttons exclude each other, so watching one of them reports a switch in either
    // direction, and only once.
    connect(rbYerel, &QRadioButton::toggled, this, [this] { ParaBirimiDegisti(); });
    connect(cmbDoviz, &QComboBox::currentIndexChanged, this, [this] { DovizDegisti(); });
    // textEdited is not emitted by setText, so values written by DegerAta do not start the sum.
    // DovizDegisti therefore calls TutariHesapla itself.
    connect(currEdtDovizliTutar, &QLineEdit::textEdited, this, [this] { TutariHesapla(); });
    connect(currEdtKur, &QLineEdit::textEdited, this, [this] { TutariHesapla(); });
    // Brings the boxes into their starting state: only the local amount is open for typing.
    ParaBirimiDegisti();
}

// Refills the currency list and selects the local currency. Without a local connection the cash
// list stays empty, and the other kinds offer the local currency alone.
void TParaBirimiBlogu::Doldur()
{
    const SessionValues &s = Session();
    // Clearing, adding and selecting can each emit currentIndexChanged. The flag makes
    // DovizDegisti return at once, so no rate is looked up for a half-filled list.
    m_dolduruluyor = true;
    cmbDoviz->clear();
    QString sql;
    // Cash offers every row of the currency table; the other kinds put the local currency first
    // and add the rows with TYPE_ 2.
    if (m_tur == Nakit) {
        sql = QStringLiteral("SELECT CURRCODE, CURRTYPE FROM BV_CURRENCYLIST XXNOLOCKXX "
                             "ORDER BY LOGICALREF");
    } else {
        cmbDoviz->addItem(s.YerelParaBirimiKodu, s.YerelParaBirimiTipi);
        sql = QStringLiteral("SELECT CURRCODE, CURRTYPE FROM BV_CURRENCYLIST XXNOLOCKXX "
                             "WHERE TYPE_ = 2 ORDER BY LOGICALREF ASC");
    }
    if (Database *db = LocalConnection()) {
        Query q(*db);
        if (OpenQuery(sql, q)) {
            for (q.First(); !q.Eof(); q.Next())
                cmbDoviz->addItem(q.FieldByName(QStringLiteral("CURRCODE")).AsString(),
                                  q.FieldByName(QStringLiteral("CURRTYPE")).AsInteger());
        }
    }
    // findData gives -1 when the local currency is not listed; the combo then has no selection and
    // DovizKodu is empty.
    const int yerel = cmbDoviz->findData(s.YerelParaBirimiTipi);
    cmbDoviz->setCurrentIndex(yerel);
    m_dolduruluyor = false;
    ParaBirimiDegisti();
}

bool TParaBirimiBlogu::IslemDovizi() const
{
    return rbIslemDovizi->isChecked();
}

int TParaBirimiBlogu::DovizTipi() const
{
    return cmbDoviz->currentData().toInt();
}

QString TParaBirimiBlogu::DovizKodu() const
{
    return cmbDoviz->currentText();
}

// Goes to whichever amount box is open, local first, so a refused amount brings the user back to a
// box that can be corrected.
void TParaBirimiBlogu::TutaraOdaklan()
{
    if (currEdtTutar->isEnabled())
        TOdemeDiyalogu::Odakla(currEdtTutar);
    else if (currEdtDovizliTutar->isEnabled())
        TOdemeDiyalogu::Odakla(currEdtDovizliTutar);
}

// Called by the dialogs just before accept, once their checks have passed. The line type follows
// the radio button: 3 for the transaction currency, 1 for the local one.
void TParaBirimiBlogu::TamamDegerleriniYaz() const
{
    SessionValues &s = Session();
    s.OdemeGENEXCTYPE = 1;
    s.OdemeLINEEXCTYPE = IslemDovizi() ? 3 : 1;
}

// Opens one side and closes the other: with the transaction currency on, the local amount is a
// computed result and cannot be typed. The rate can be edited for cash only.
void TParaBirimiBlogu::ParaBirimiDegisti()
{
    const bool doviz = IslemDovizi();
    cmbDoviz->setEnabled(doviz);
    currEdtDovizliTutar->setEnabled(doviz);
    currEdtKur->setEnabled(doviz && m_tur == Nakit);
    currEdtTutar->setEnabled(!doviz);
    if (doviz) {
        cmbDoviz->setFocus();
        // While the local currency is still selected there is no rate to fetch; picking another
        // entry later reaches DovizDegisti through the combo's signal.
        if (DovizKodu() != Session().YerelParaBirimiKodu)
            DovizDegisti();
    }
}

void TParaBirimiBlogu::DovizDegisti()
{
    if (m_dolduruluyor)
        return;
    SessionValues &s = Session();
    // The local currency needs no conversion, so the local amount opens again even though the
    // transaction currency button stays on.
    if (DovizKodu() == s.YerelParaBirimiKodu) {
        currEdtDovizliTutar->setEnabled(false);
        currEdtKur->setEnabled(false);
        currEdtTutar->setEnabled(true);
        return;
    }
    currEdtDovizliTutar->setEnabled(true);
    currEdtKur->setEnabled(m_tur == Nakit);
    currEdtTutar->setEnabled(false);
    s.OdemeDovizTipi = DovizTipiGetir(DovizKodu());
    const double kur = DovizKuruGetir(DovizKodu());
    // Without a finite rate the box keeps what it had, since DegerAta would turn it into 0.
    if (std::isfinite(kur))
        currEdtKur->DegerAta(kur);
    // For a card the whole total is proposed in the chosen currency: 1000 at a rate of 32.5 gives
    // 30.77. The test for a positive rate also prevents a division by zero.
    if (m_tur == Kart && kur > 0 && m_toplam && m_toplam->Deger() > 0)
        currEdtDovizliTutar->DegerAta(RoundAmount(-2, m_toplam->Deger() / kur));
    TutariHesapla();
}

// Derives the local amount from the rate and the foreign amount. If either cannot be read it
// becomes 0, which the cash and check dialogs refuse on Tamam, so an old result cannot be
// confirmed by mistake.
void TParaBirimiBlogu::TutariHesapla()
{
    bool okKur = false, okTutar = false;
    const double kur = currEdtKur->Deger(&okKur);
    const double doviz = currEdtDovizliTutar->Deger(&okTutar);
    currEdtTutar->DegerAta(okKur && okTutar ? RoundAmount(-2, DovizTutariniCevir(kur, doviz))
                                            : 0.0);
}

// ---------------------------------------------------------------------------

void OdemePlanlariniDoldur(QComboBox *liste, int bankaHesapReferansi)
{
    liste->clear();
    // The blank first row means no plan: its reference is 0 and it has no code. It is there even
    // when the connection or the query fails.
    liste->addItem(QString(), 0);
    Database *db = LocalConnection();
    if (!db)
        return;
    Query q(*db);
    // Lists plans of TYPE_ 1 that have at least one payment line with PAYMENTTYPE 4 for the given
    // bank account. The IN test keeps a plan with several such lines from appearing more than
    // once.
    if (!OpenQuery(QStringLiteral("SELECT LOGICALREF, LOGOPAYPLANREF, CODE, DEFINITION_ "
                                  "FROM BV_PAYPLANS XXNOLOCKXX WHERE TYPE_ = 1 "
                                  "AND LOGOPAYPLANREF IN (SELECT LOGOPAYPLANREF FROM BV_PAYLINES "
                                  "XXNOLOCKXX WHERE PAYMENTTYPE = 4 AND BANKACCREF = :REF) "
                                  "ORDER BY LOGICALREF"),
                   q, {{QStringLiteral("REF"), bankaHesapReferansi}}))
        return;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString kod = q.FieldByName(QStringLiteral("CODE")).AsString();
        liste->addItem(kod + QStringLiteral("  ") +
                           q.FieldByName(QStringLiteral("DEFINITION_")).AsString(),
                       q.FieldByName(QStringLiteral("LOGOPAYPLANREF")).AsInteger());
        // addItem stores the reference in Qt::UserRole; the bare code goes into the next role,
        // because the visible text also holds the definition.
        liste->setItemData(liste->count() - 1, kod, Qt::UserRole + 1);
    }
}

// The blank row has nothing in this role, so it gives an empty code just as a list without a
// selection does.
QString SeciliOdemePlaniKodu(const QComboBox *liste)
{
    return liste->currentIndex() < 0 ? QString() : liste->currentData(Qt::UserRole + 1).toString();
}

// 0 covers both the blank row and no selection, so callers need only one test for no plan.
int SeciliOdemePlaniReferansi(const QComboBox *liste)
{
    return liste->currentIndex() < 0 ? 0 : liste->currentData().toInt();
}
