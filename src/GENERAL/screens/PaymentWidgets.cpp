/*
 * Supplies the shared parts of the payment dialogs: the amount editor, run-time buttons, caption
 * translation, the dialog frame, the currency block and the payment plan list. A dialog calls
 * TasarimiBagla once its design's widgets exist; from then on each focus change among the bound
 * editors redirects the keypad. The currency block looks up its widgets in the same dialog and
 * chains its signals: the currency mode decides which editors are enabled, the chosen currency
 * brings the rate, and rate and foreign amount give the local amount. Session() carries the local
 * currency in and the payment's exchange choices out.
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
#include "MessageHelpers.h"
#include "RoutinesNumbers.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "UnitNumpad.h"
#include "app/FormatSettings.h"
#include "app/Text.h"
#include "db/Query.h"

namespace {

// Runs a callback on Enter in the watched widget. It is made as a child of that widget, so it
// lives exactly as long as the widget does.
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
            // Return is the main key and Enter the one on the numeric keypad; Qt reports them as
            // different keys.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_islem();
                // Swallowing the key keeps it from the widget and from the dialog, where Enter
                // could press a default button.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_islem;
};

} // namespace

// ---------------------------------------------------------------------------

TTutarKutusu::TTutarKutusu(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setMaxLength(17);
    // The member initializer has already set two decimals here, so a new editor starts as a
    // formatted zero, not as empty text.
    DegerAta(0);
}

// Returns 0 both for a typed zero and for unreadable text; a caller that must tell them apart
// passes `okunabilir`.
double TTutarKutusu::Deger(bool *okunabilir) const
{
    double deger = 0;
    const bool ok = GirilenTutariOku(text(), deger);
    if (okunabilir)
        *okunabilir = ok;
    return ok ? deger : 0.0;
}

bool TTutarKutusu::TutarGecerliMi(double odenecek) const
{
    double deger = 0;
    return GirilenOdemeyiOku(text(), odenecek, deger);
}

void TTutarKutusu::DegerAta(double deger)
{
    // Builds the format from the number of decimals: 2 gives "0.00", 6 gives "0.000000". The value
    // is rounded to the same number of places first, and infinity or NaN is written as zero. A
    // later OndalikAta does not rewrite the text; the new precision shows from the next call here.
    const QString bicim = QStringLiteral("0.") + QString(m_ondalik, QLatin1Char('0'));
    setText(FormatSettings::FormatFloat(bicim, std::isfinite(deger) ? RoundAmount(-m_ondalik, deger)
                                                                    : 0.0));
}

// The parent owns the panel and the panel owns the button, so the caller deletes neither. The
// button fills the panel from 0,0 because its geometry is relative to the panel; to move or hide
// the whole key, act on the panel. Nothing is shown here: children added to a parent already on
// screen stay hidden until shown.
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

// The current text of each widget serves as the lookup key, so this belongs right after the design
// is built, before run-time values reach the labels.
void TasarimMetinleriniCevir(QWidget *form)
{
    const auto cevir = [](const QString &metin) {
        // Empty captions skip the lookup. The temporary UTF-8 buffer lives until the end of this
        // expression, long enough for the call.
        return metin.isEmpty() ? metin : Tr(metin.toUtf8().constData());
    };
    form->setWindowTitle(cevir(form->windowTitle()));
    // The keypad's keys are its own.
    const auto tusTakimindan = [](QWidget *w) {
        // Climbs the parent chain, since a key's label may sit several panels deep inside the
        // keypad.
        for (; w; w = w->parentWidget())
            if (qobject_cast<TfrmNumpad *>(w))
                return true;
        return false;
    };
    for (QLabel *l : form->findChildren<QLabel *>())
        if (!tusTakimindan(l))
            l->setText(cevir(l->text()));
    for (QGroupBox *g : form->findChildren<QGroupBox *>())
        g->setTitle(cevir(g->title()));
    for (QRadioButton *r : form->findChildren<QRadioButton *>())
        r->setText(cevir(r->text()));
}

void EnterIleCalistir(QWidget *widget, std::function<void()> islem)
{
    widget->installEventFilter(new EnterFiltresi(widget, std::move(islem)));
}

// ---------------------------------------------------------------------------

TOdemeDiyalogu::TOdemeDiyalogu(QWidget *parent)
    : TfmBasicForm(parent)
{
}

void TOdemeDiyalogu::TasarimiBagla(std::initializer_list<QWidget *> tusTakimiHedefleri)
{
    // Translation comes first, so the menu bar below receives the translated window title.
    TasarimMetinleriniCevir(this);
    if (lblInheritedMenuBar)
        lblInheritedMenuBar->setText(windowTitle());
    frmNumpad1 = findChild<TfrmNumpad *>(QStringLiteral("frmNumpad1"));
    // Both buttons must exist in the design under these names, as they are used without a check;
    // the keypad may be absent, which eventFilter allows for.
    lblButtons_Tamam = findChild<LabelButton *>(QStringLiteral("lblButtons_Tamam"));
    lblButtons_Vazgec = findChild<LabelButton *>(QStringLiteral("lblButtons_Vazgec"));
    // The call is virtual, so the click reaches the concrete dialog's own handler.
    lblButtons_Tamam->SetClickHandler([this] { lblButtons_TamamClick(); });
    lblButtons_Vazgec->SetClickHandler([this] { lblButtons_VazgecClick(); });
    for (QWidget *w : tusTakimiHedefleri)
        w->installEventFilter(this);
}

void TOdemeDiyalogu::lblButtons_VazgecClick()
{
    reject();
}

// Shows the notice before moving the focus, so that the editor has it, with its text selected for
// overtyping, once the message is closed.
bool TOdemeDiyalogu::TutarGecerli(TTutarKutusu *kutu, double odenecek)
{
    if (kutu->TutarGecerliMi(odenecek))
        return true;
    ShowNoticeMessage(GecersizTutarMetni());
    Odakla(kutu);
    return false;
}

void TOdemeDiyalogu::Odakla(QLineEdit *edit)
{
    if (!edit || !edit->isEnabled())
        return;
    edit->setFocus();
    edit->selectAll();
}

bool TOdemeDiyalogu::eventFilter(QObject *watched, QEvent *event)
{
    // Only notes which editor the keypad should type into; the event still goes on to the base
    // class and the editor.
    if (event->type() == QEvent::FocusIn && frmNumpad1) {
        if (auto *w = qobject_cast<QWidget *>(watched))
            frmNumpad1->xActiveControl = w;
    }
    return TfmBasicForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------

TParaBirimiBlogu::TParaBirimiBlogu(TOdemeDiyalogu *form, Tur tur, TTutarKutusu *toplam)
    : QObject(form)
    , m_tur(tur)
    , m_toplam(toplam)
{
    // The lookups are by object name, so the form's design must be set up before this block is
    // made.
    rgParaBirimi = form->findChild<QGroupBox *>(QStringLiteral("rgParaBirimi"));
    rbYerel = form->findChild<QRadioButton *>(QStringLiteral("rgParaBirimi_0"));
    rbIslemDovizi = form->findChild<QRadioButton *>(QStringLiteral("rgParaBirimi_1"));
    cmbDoviz = form->findChild<QComboBox *>(QStringLiteral("cmbDoviz"));
    currEdtTutar = form->findChild<TTutarKutusu *>(QStringLiteral("currEdtTutar"));
    currEdtDovizliTutar = form->findChild<TTutarKutusu *>(QStringLiteral("currEdtDovizliTutar"));
    currEdtKur = form->findChild<TTutarKutusu *>(QStringLiteral("currEdtKur"));
    // The dialog itself is the filter, so entering these widgets also retargets the keypad.
    // Installing the same filter twice on a widget does not make it run twice.
    for (QWidget *w :
         {static_cast<QWidget *>(cmbDoviz), static_cast<QWidget *>(currEdtTutar),
          static_cast<QWidget *>(currEdtDovizliTutar), static_cast<QWidget *>(currEdtKur)})
        w->installEventFilter(form);
    // Rates need more places than amounts: with two decimals, 0.030769 would be shown as 0.03.
    currEdtKur->OndalikAta(6);

    // The two radio buttons exclude each other, so this one's toggle reports a change in either
    // direction.
    connect(rbYerel, &QRadioButton::toggled, this, [this] { ParaBirimiDegisti(); });
    connect(cmbDoviz, &QComboBox::currentIndexChanged, this, [this] { DovizDegisti(); });
    // textEdited fires for typing only, not for setText, so amounts written by DegerAta do not
    // start another calculation.
    connect(currEdtDovizliTutar, &QLineEdit::textEdited, this, [this] { TutariHesapla(); });
    connect(currEdtKur, &QLineEdit::textEdited, this, [this] { TutariHesapla(); });
    ParaBirimiDegisti();
}

void TParaBirimiBlogu::Doldur()
{
    const SessionValues &s = Session();
    // Clearing and filling the list changes its current index; the flag keeps DovizDegisti from
    // looking up rates for those passing selections.
    m_dolduruluyor = true;
    cmbDoviz->clear();
    QString sql;
    if (m_tur == Nakit) {
        sql = QStringLiteral("SELECT CURRCODE, CURRTYPE FROM BV_CURRENCYLIST XXNOLOCKXX "
                             "ORDER BY LOGICALREF");
    } else {
        // Outside cash, the local currency is put first by hand, so it can be chosen even when the
        // database gives no rows.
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
    // Without a matching type findData gives -1 and the list has no selection; DovizKodu is then
    // empty and DovizTipi 0.
    const int yerel = cmbDoviz->findData(s.YerelParaBirimiTipi);
    cmbDoviz->setCurrentIndex(yerel);
    m_dolduruluyor = false;
    // Runs after the flag is cleared, so that a foreign currency selection can still load its
    // rate.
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

// Relies on the enabled states set by ParaBirimiDegisti and DovizDegisti; with both amounts
// disabled the focus stays where it is.
void TParaBirimiBlogu::TutaraOdaklan()
{
    if (currEdtTutar->isEnabled())
        TOdemeDiyalogu::Odakla(currEdtTutar);
    else if (currEdtDovizliTutar->isEnabled())
        TOdemeDiyalogu::Odakla(currEdtDovizliTutar);
}

void TParaBirimiBlogu::TamamDegerleriniYaz() const
{
    SessionValues &s = Session();
    s.OdemeGENEXCTYPE = 1;
    s.OdemeLINEEXCTYPE = IslemDovizi() ? 3 : 1;
}

void TParaBirimiBlogu::ParaBirimiDegisti()
{
    const bool doviz = IslemDovizi();
    cmbDoviz->setEnabled(doviz);
    currEdtDovizliTutar->setEnabled(doviz);
    // The rate can be edited for cash only; cheques and cards keep the rate that was looked up.
    currEdtKur->setEnabled(doviz && m_tur == Nakit);
    currEdtTutar->setEnabled(!doviz);
    if (doviz) {
        cmbDoviz->setFocus();
        if (DovizKodu() != Session().YerelParaBirimiKodu)
            DovizDegisti();
    }
}

void TParaBirimiBlogu::DovizDegisti()
{
    if (m_dolduruluyor)
        return;
    SessionValues &s = Session();
    // In foreign mode the list may still point at the local currency; no conversion is needed
    // then, so the local amount is typed directly.
    if (DovizKodu() == s.YerelParaBirimiKodu) {
        currEdtDovizliTutar->setEnabled(false);
        currEdtKur->setEnabled(false);
        currEdtTutar->setEnabled(true);
        return;
    }
    currEdtDovizliTutar->setEnabled(true);
    currEdtKur->setEnabled(m_tur == Nakit);
    currEdtTutar->setEnabled(false);
    // The session gets the currency type as soon as the currency is chosen, before the dialog is
    // confirmed.
    s.OdemeDovizTipi = DovizTipiGetir(DovizKodu());
    const double kur = DovizKuruGetir(DovizKodu());
    if (std::isfinite(kur))
        currEdtKur->DegerAta(kur);
    // A card payment proposes the whole total in the chosen currency: a total of 100 at a rate of
    // 32.5 gives 3.0769, entered as 3.08. The check on the rate prevents a division by zero and
    // also fails for NaN.
    if (m_tur == Kart && kur > 0 && m_toplam && m_toplam->Deger() > 0)
        currEdtDovizliTutar->DegerAta(RoundAmount(-2, m_toplam->Deger() / kur));
    TutariHesapla();
}

void TParaBirimiBlogu::TutariHesapla()
{
    bool okKur = false, okTutar = false;
    const double kur = currEdtKur->Deger(&okKur);
    const double doviz = currEdtDovizliTutar->Deger(&okTutar);
    // An unreadable rate or amount clears the local amount to zero, so no result of earlier input
    // stays on display.
    currEdtTutar->DegerAta(okKur && okTutar ? RoundAmount(-2, DovizTutariniCevir(kur, doviz))
                                            : 0.0);
}

// ---------------------------------------------------------------------------

void OdemePlanlariniDoldur(QComboBox *liste, int bankaHesapReferansi)
{
    liste->clear();
    // Added before the database is touched, so "no plan" can be chosen even when the connection or
    // the query fails. As the first item of an empty list it also becomes the selection.
    liste->addItem(QString(), 0);
    Database *db = LocalConnection();
    if (!db)
        return;
    Query q(*db);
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
        // The code is stored apart from the caption, so it need not be cut out of the "code
        // definition" text later.
        liste->setItemData(liste->count() - 1, kod, Qt::UserRole + 1);
    }
}

// The empty first item carries no code, so it gives an empty string, just like a list without a
// selection.
QString SeciliOdemePlaniKodu(const QComboBox *liste)
{
    return liste->currentIndex() < 0 ? QString() : liste->currentData(Qt::UserRole + 1).toString();
}

// 0 stands for no plan, whether the empty item or nothing is selected.
int SeciliOdemePlaniReferansi(const QComboBox *liste)
{
    return liste->currentIndex() < 0 ? 0 : liste->currentData().toInt();
}
