/*
 * Runs the screen on which a sale is paid in several parts, by cash, card, cheque, points or open
 * account. EvraklaOdeme loads the caller's tables into Hesap, which holds the payments and does
 * the work behind the buttons; the form binds its grids to Hesap's tables and forwards the clicks.
 * Hesap opens the single payment dialogs through the callbacks from ParcaliOdemeDiyaloglari. After
 * a payment the form checks whether Hesap has completed the sale and then closes itself. The
 * results go back to the caller's tables only when the screen was accepted.
 */
#include "UnitPartialPaying.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>

#include "UnitPOSDevicePrint.h"
#include "GridView.h"
#include "LabelButton.h"
#include "SalesDocument.h"
#include "UnitCheckPayment.h"
#include "UnitGiftChequePayment.h"
#include "UnitMakePayment.h"
#include "UnitPuanPayment.h"
#include "peripherals/Umico.h"
#include "UnitUmicoGetBalance.h"
#include "Session.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitPartialPaying.h"

namespace {

// The amounts of the currency grid carry their currency's sign.
class DovizSonekiCizici : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Adds the sign only to the text being drawn; the table keeps the plain number. The sign comes
    // from the CURRTYPE of the same row, so rows in different currencies can stand in one grid.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Set before the early returns, so every cell gets the white background, text columns
        // included.
        option->backgroundBrush = Qt::white;
        const auto *model = qobject_cast<const MemTableModel *>(index.model());
        if (!model || !model->Table())
            return;
        const MemTable *t = model->Table();
        // A grid column is not the field's position in the table, so it is translated first;
        // columns without a field and fields that are not Float keep their text.
        const int alan = model->FieldOf(index.column());
        if (alan < 0 || t->Fields().at(alan).type != FieldType::Float)
            return;
        const int tip = t->ValueAt(index.row(), t->FieldIndex(QStringLiteral("CURRTYPE"))).toInt();
        const char *sonek = tip == 160  ? " ₺"
                            : tip == 1  ? " $"
                            : tip == 20 ? " €"
                            : tip == 17 ? " £"
                                        : nullptr;
        // A currency type outside the four above is drawn without a sign.
        if (sonek)
            option->text += QString::fromUtf8(sonek);
    }
};

// A press or click on the currency grid only moves the focus to "Tamam".
class DovizGridiFiltresi : public QObject
{
public:
    DovizGridiFiltresi(QObject *parent, QWidget *hedef)
        : QObject(parent)
        , m_hedef(hedef)
    {
    }

protected:
    // Returning true ends the event here, so the grid neither selects a row nor opens an editor on
    // a click. Other events, such as painting and wheel movement, pass through.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            if (m_hedef)
                m_hedef->setFocus();
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    // Not owned; it only has to live as long as the filter is installed.
    QWidget *m_hedef;
};

const char *const kTutarBicimi = ",0.00;-,0.00";

// Replaces the rows of hedef with those of kaynak, matching fields by name. The target keeps its
// own field list: source fields it lacks are dropped, and its fields missing in the source become
// empty values.
void KopyalaAdIle(MemTable &kaynak, MemTable &hedef)
{
    if (!hedef.Active())
        hedef.Open();
    hedef.EmptyTable();
    // Holds one source position per target field, negative where there is none. A target with A,
    // B, C and a source with C, A gives 1, -1, 0.
    QList<int> eslesen;
    for (const FieldDef &f : hedef.Fields())
        eslesen.append(kaynak.FieldIndex(f.name));
    // The rows are gathered first and appended in one call, in the order of the target's fields.
    QList<QVariantList> satirlar;
    for (int row = 0; row < kaynak.RecordCount(); ++row) {
        QVariantList satir;
        for (int k : eslesen)
            satir.append(k >= 0 ? kaynak.ValueAt(row, k) : QVariant());
        satirlar.append(satir);
    }
    hedef.AppendRows(satirlar);
    hedef.First();
}

} // namespace

// Gathers the payment dialogs as callbacks, so the account logic can open them without knowing the
// form classes.
TParcaliOdemeDiyaloglari ParcaliOdemeDiyaloglari()
{
    TParcaliOdemeDiyaloglari d;
    d.OdemeGirisi = &TformMakePayment::OdemeGirisi;
    d.KrediKartiOdemeGirisi = &TformMakePayment::KrediKartiOdemeGirisi;
    d.CekIleOdeme = &TformCheckPayment::CekIleOdeme;
    // The wrapper fits the dialog to the callback's shorter argument list by fixing the
    // installment-screen flag to false.
    d.HediyeCekileOdeme = [](double fltTutar, double &fltOdenen, double fltKalan,
                             QString &strCekNo) {
        return TformGiftChequePayment::HediyeCekileOdeme(fltTutar, false, fltOdenen, fltKalan,
                                                         strCekNo);
    };
    d.PuanlaOdeme = &TformPuanPayment::PuanlaOdeme;
    // The settings are read at each call, so the answer is not frozen when the callbacks are set
    // up.
    d.UmicoKullanilir = [] { return UmicoAyarlariniOku().Kullanilir(); };
    d.UmicoPuaniGetir = &TformUmicoGetBalance::UmicoBakiyesiGetir;
    d.BankaPOSIslemi = &TformPOSDevicePrint::BankaPOSIslemi;
    return d;
}

TformPartialPaying::TformPartialPaying(QWidget *parent)
    : TfmBasicForm(parent)
    , ui(std::make_unique<Ui::TformPartialPaying>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    // The callbacks must be in place before a button can be clicked, as the handlers below lead
    // into Hesap.
    Hesap.Diyaloglar = ParcaliOdemeDiyaloglari();
    TasarimMetinleriniCevir(this);
    if (lblInheritedMenuBar)
        lblInheritedMenuBar->setText(windowTitle());
    grdParcaliOdeme = ui->grdParcaliOdeme;
    grdDovizGrid = ui->grdDovizGrid;
    lblButtons_PuanlaOde = ui->lblButtons_PuanlaOde;
    lblButtons_HediyeCeki = ui->lblButtons_HediyeCeki;
    lblButtons_Cek = ui->lblButtons_Cek;
    lblButtons_SipAcikHesap = ui->lblButtons_SipAcikHesap;
    lblButtons_AcikHesap = ui->lblButtons_AcikHesap;
    lblButtons_Umico = ui->lblButtons_Umico;
    lblButtons_OdemeSil = ui->lblButtons_OdemeSil;
    lblButtons_Vazgec = ui->lblButtons_Vazgec;
    lblButtons_Tamam = ui->lblButtons_Tamam;
    // The grid does not take ownership of a delegate, so passing the grid as parent is what gets
    // it deleted.
    grdDovizGrid->setItemDelegate(new DovizSonekiCizici(grdDovizGrid));

    // One slot per currency and per bank account, captioned when the screen shows.
    for (int i = 0; i < 8; ++i)
        lblButtons_Cash.append(DugmeEkle(this, QStringLiteral("Cash%1").arg(i + 1), QString(),
                                         QRect(620 + (i % 4) * 98, 64 + (i / 4) * 44, 94, 40)));
    // Four buttons stand in a row: Credit6, with i = 5, lies in the second column of the second
    // row, at 718, 218.
    for (int i = 0; i < 24; ++i)
        lblButtons_Credit.append(DugmeEkle(this, QStringLiteral("Credit%1").arg(i + 1), QString(),
                                           QRect(620 + (i % 4) * 98, 174 + (i / 4) * 44, 94, 40)));

    // An item view receives its mouse events on the viewport, so the filter is installed there and
    // not on the grid.
    grdDovizGrid->viewport()->installEventFilter(
        new DovizGridiFiltresi(this, lblButtons_Tamam->parentWidget()));
    grdDovizGrid->horizontalHeader()->installEventFilter(
        new DovizGridiFiltresi(this, lblButtons_Tamam->parentWidget()));

    // A kind that paid the rest has run the completion: the screen closes.
    const auto odeme = [this](auto kind) {
        // The payment call is copied into the returned handler, because the handler is used long
        // after this constructor has ended.
        return [this, kind] {
            kind();
            if (Hesap.boolTamamlandi)
                accept();
        };
    };
    for (int i = 0; i < lblButtons_Cash.size(); ++i)
        lblButtons_Cash[i]->SetClickHandler(odeme([this, i] {
            // The slots exist before the currency list is filled, and there may be more slots than
            // currencies; a click on an unused one does nothing.
            if (i < m_nakit.size())
                Hesap.lblButtons_CashGeneralClick(m_nakit[i]);
        }));
    for (int i = 0; i < lblButtons_Credit.size(); ++i)
        lblButtons_Credit[i]->SetClickHandler(odeme([this, i] {
            if (i < m_banka.size())
                Hesap.lblButtons_CreditGeneralClick(m_banka[i]);
        }));
    lblButtons_PuanlaOde->SetClickHandler(odeme([this] { Hesap.lblButtons_PuanlaOdeClick(); }));
    lblButtons_HediyeCeki->SetClickHandler(odeme([this] { Hesap.lblButtons_HediyeCekiClick(); }));
    lblButtons_Cek->SetClickHandler(odeme([this] { Hesap.lblButtons_CekClick(); }));
    lblButtons_SipAcikHesap->SetClickHandler(
        odeme([this] { Hesap.lblButtons_SipAcikHesapClick(); }));
    lblButtons_AcikHesap->SetClickHandler(odeme([this] { Hesap.lblButtons_AcikHesapClick(); }));
    lblButtons_Umico->SetClickHandler(odeme([this] { Hesap.lblButtons_UmicoClick(); }));
    // Deleting is not wrapped in the completion check, so it never closes the screen.
    lblButtons_OdemeSil->SetClickHandler([this] {
        const QModelIndex i = grdParcaliOdeme->currentIndex();
        // Grid rows count from 0 and record numbers from 1, so row 2 selects record 3. Without a
        // current row the table's own current record stays in place.
        if (i.isValid())
            Hesap.dxMemParcaliOdeme.SetRecNo(i.row() + 1);
        Hesap.OdemeSil();
    });
    lblButtons_Vazgec->SetClickHandler([this] { reject(); });
    // The screen stays open when Hesap does not agree to finish.
    lblButtons_Tamam->SetClickHandler([this] {
        if (Hesap.lblButtons_TamamClick())
            accept();
    });
    FormCreate();
}

TformPartialPaying::~TformPartialPaying() = default;

void TformPartialPaying::FormShow()
{
    TfmBasicForm::FormShow();
    // The setup runs once. A second show would otherwise add the shortcut actions again, and two
    // actions on one key make the shortcut ambiguous.
    if (m_dolduruldu)
        return;
    m_dolduruldu = true;
    MemTable &o = Hesap.dxMemParcaliOdeme;
    // The format is set only where the field exists, since these tables get their contents from
    // outside the form.
    for (const char *alan : {"CURRTOTAL", "TOTAL", "PAIDTOTAL"})
        if (o.HasField(QString::fromLatin1(alan)))
            o.SetDisplayFormat(QString::fromLatin1(alan), QString::fromLatin1(kTutarBicimi));
    MemTable &g = Hesap.dxMemDovizGrid;
    for (const char *alan : {"SATISTOPLAM", "SIPARISTOPLAM", "TOPLAM", "ODENEN", "KALAN"})
        if (g.HasField(QString::fromLatin1(alan)))
            g.SetDisplayFormat(QString::fromLatin1(alan), QString::fromLatin1(kTutarBicimi));
    grdParcaliOdeme->SetTable(&o);
    grdParcaliOdeme->SetColumns(
        {QStringLiteral("ODEMETIPIADI"), QStringLiteral("DUEDATE"), QStringLiteral("CURRCODE"),
         QStringLiteral("CURRTOTAL")},
        {Tr("Ödeme Tipi"), Tr("Vade Tarihi"), Tr("Döviz Kodu"), Tr("Tutarı")},
        {170, 130, 120, 150});
    grdDovizGrid->SetTable(&g);
    grdDovizGrid->SetColumns({QStringLiteral("CURRNAME"), QStringLiteral("SATISTOPLAM"),
                              QStringLiteral("SIPARISTOPLAM"), QStringLiteral("TOPLAM"),
                              QStringLiteral("ODENEN"), QStringLiteral("KALAN")},
                             {Tr("Döviz Türü"), Tr("Satış Toplamı"), Tr("Sipariş Toplamı"),
                              Tr("Toplam"), Tr("Ödenen"), Tr("Kalan")},
                             {120, 100, 100, 90, 90, 90});
    // Hesap must be loaded by now, because the captions come from its currency and account lists.
    DugmeleriDoldur();
    // The callback is tested before it is called; if it is not set, the panel is hidden just as
    // when it answers no.
    ui->pnlButtons_Umico->setVisible(Hesap.Diyaloglar.UmicoKullanilir &&
                                     Hesap.Diyaloglar.UmicoKullanilir());
    KisayollariEkle();
    g.First();
    // The keyboard starts at "Tamam", the same place a click on the currency grid leads to.
    lblButtons_Tamam->parentWidget()->setFocus();
}

// Slot i stands for entry i of the list. Both lists are kept as members because the click handlers
// look up their entry there by the same index; refilling a list without the captions would make a
// button pay with something other than it shows.
void TformPartialPaying::DugmeleriDoldur()
{
    m_nakit = Hesap.NakitDugmeleri();
    m_banka = Hesap.BankaDugmeleri();
    for (int i = 0; i < lblButtons_Cash.size(); ++i) {
        LabelButton *d = lblButtons_Cash[i];
        // Unused slots get an empty caption: with three currencies, Cash4 to Cash8 are blank.
        d->setText(i < m_nakit.size() ? m_nakit[i].Baslik : QString());
        if (i < m_nakit.size()) {
            // These properties repeat the entry on the button; the click handler passes the list
            // entry itself and does not read them.
            d->setProperty("iDovizTipi", m_nakit[i].iDovizTipi);
            d->setProperty("strDovizKodu", m_nakit[i].strDovizKodu);
            d->setProperty("strDovizAdi", m_nakit[i].strDovizAdi);
        }
    }
    for (int i = 0; i < lblButtons_Credit.size(); ++i) {
        LabelButton *d = lblButtons_Credit[i];
        d->setText(i < m_banka.size() ? m_banka[i].Baslik : QString());
        if (i < m_banka.size()) {
            d->setProperty("iBankaHesapReferansi", m_banka[i].iBankaHesapReferansi);
            d->setProperty("strBankaHesapKodu", m_banka[i].strBankaHesapKodu);
            d->setProperty("iOrtakPosBankaID", m_banka[i].iOrtakPosBankaID);
        }
    }
}

// Turns the key texts from the session into window shortcuts that click the matching button. Going
// through the button keeps one path for key and mouse, including the check that closes the screen
// after completion.
void TformPartialPaying::KisayollariEkle()
{
    const SessionValues &s = Session();
    const struct
    {
        // A reference into the session's values, so the table is meant for use inside this
        // function only; the lambdas below take just the button pointer.
        const QString &kisayol;
        const char *ad;
        LabelButton *dugme;
    } eylemler[] = {
        {s.Kisayol_EvraklaOdeme_PuanlaOdeme, "Kisayol_EvraklaOdeme_PuanlaOdeme",
         lblButtons_PuanlaOde},
        {s.Kisayol_EvraklaOdeme_Cek, "Kisayol_EvraklaOdeme_Cek", lblButtons_Cek},
        {s.Kisayol_EvraklaOdeme_AcikHesap, "Kisayol_EvraklaOdeme_AcikHesap", lblButtons_AcikHesap},
        {s.Kisayol_EvraklaOdeme_SiparisAcikHesap, "Kisayol_EvraklaOdeme_SiparisAcikHesap",
         lblButtons_SipAcikHesap},
        {s.Kisayol_EvraklaOdeme_HediyeCeki, "Kisayol_EvraklaOdeme_HediyeCeki",
         lblButtons_HediyeCeki},
    };
    for (const auto &e : eylemler) {
        // An empty setting means no shortcut for that button.
        if (e.kisayol.trimmed().isEmpty())
            continue;
        // The action belongs to the inherited action list if there is one, otherwise to the form;
        // either way its parent deletes it.
        auto *eylem =
            new QAction(ActionListInherited ? ActionListInherited : static_cast<QObject *>(this));
        eylem->setObjectName(QString::fromLatin1(e.ad));
        // PortableText reads key names such as "Ctrl+F5" the same way in every interface language.
        eylem->setShortcut(
            QKeySequence::fromString(e.kisayol.trimmed(), QKeySequence::PortableText));
        eylem->setShortcutContext(Qt::WindowShortcut);
        // The pointer is copied out because the loop entry is gone when the key is pressed.
        LabelButton *dugme = e.dugme;
        connect(eylem, &QAction::triggered, this, [this, dugme] {
            // Further presses are dropped while one is pending. The flag is raised before the
            // delay and lowered only after the click has returned, so a key held down cannot open
            // a second dialog over the first.
            if (Hesap.boolKisayolTusunaBasildi)
                return;
            Hesap.boolKisayolTusunaBasildi = true;
            // The key's own release goes first, so it does not reach the dialog the button opens.
            QTimer::singleShot(100, this, [this, dugme] {
                // Checked when the timer fires and not when the key is pressed, since the button
                // or its panel may have been disabled in between.
                if (dugme->isEnabled() && dugme->parentWidget()->isEnabled())
                    dugme->click();
                Hesap.boolKisayolTusunaBasildi = false;
            });
        });
        // A window shortcut works only for an action that is attached to a widget of that window;
        // the parent alone does not do that.
        addAction(eylem);
    }
}

// Works on the caller's tables through a form that lives only for this call. The five amounts are
// not used; the totals come from the tables. After a cancel the method returns before anything is
// copied back.
bool TformPartialPaying::EvraklaOdeme(double fltToplam, double fltSiparisToplami,
                                      double fltSatisToplami, double &fltOdenen,
                                      double &fltParaUstu, MemTable &dxMemOdemeler,
                                      MemTable &dxMemPuanHarca, MemTable &dxMemDovizGrid,
                                      bool &boolTaksitHareketiVarMi, MemTable &dxMemOdenenOdemeler)
{
    Q_UNUSED(fltToplam);
    Q_UNUSED(fltSiparisToplami);
    Q_UNUSED(fltSatisToplami);
    Q_UNUSED(fltOdenen);
    Q_UNUSED(fltParaUstu);
    TformPartialPaying form;
    // Has to come before exec, because the first show binds the grids and captions the buttons
    // from the loaded data.
    form.Hesap.Yukle(dxMemDovizGrid, dxMemOdemeler, dxMemPuanHarca, boolTaksitHareketiVarMi,
                     AcikSatisBelgesi());
    form.setWindowState(form.windowState() | Qt::WindowMaximized);
    if (form.exec() != QDialog::Accepted)
        return false;
    boolTaksitHareketiVarMi = form.Hesap.boolTaksitHareketiVarmi;
    // The form's tables end with the form, so the rows are copied out, and by name, since the
    // caller's tables may have other fields or another order.
    KopyalaAdIle(form.Hesap.dxMemParcaliOdeme, dxMemOdenenOdemeler);
    KopyalaAdIle(form.Hesap.dxMemDovizGrid, dxMemDovizGrid);
    // The points table is optional: a closed one is skipped, whereas the copy would open it.
    if (dxMemPuanHarca.Active())
        KopyalaAdIle(form.Hesap.dxMemPuanHarca, dxMemPuanHarca);
    return true;
}
