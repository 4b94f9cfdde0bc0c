/*
 * Fills the boxes of the discount dialogs and reads the choices back: a currency box with its
 * rate, a multi-column code box, keypad amounts and a private copy of the sales lines. Both boxes
 * reserve row 0, for the local currency in one and for an empty code in the other, and the reading
 * functions depend on that position. A code box goes through KodKutusunuHazirla before
 * KodKutusunuDoldur, because the first installs the columns that the second fills. Without a
 * database or after a failed query, row 0 is still there to select.
 */
#include "DiscountCurrency.h"

#include <cmath>

#include <QApplication>
#include <QComboBox>
#include <QScreen>
#include <QHeaderView>
#include <QLineEdit>
#include <QSet>
#include <QStandardItemModel>
#include <QTreeView>

#include "Connections.h"
#include "CurrencyLookups.h"
#include "MessageHelpers.h"
#include "RoutinesNumbers.h"
#include "Session.h"
#include "app/Text.h"
#include "db/Query.h"
#include "memdata/MemTable.h"
#include "widgets/WindowFrame.h"

namespace {

// Role under which the code item carries its row's VAT; Qt::UserRole itself holds LOGICALREF.
constexpr int kKdvRolu = Qt::UserRole + 1;

// Opens a query and reports a failure to the cashier at once, so callers simply skip their loop on
// false.
bool Ac(Query &q, const QString &sql, const SqlParams &params = {})
{
    if (q.OpenSql(sql, params))
        return true;
    ShowWarningMessage(HataMetni(q.LastError()));
    return false;
}

int DovizIndeksi(const QComboBox *cmbDoviz, const QString &kod)
{
    for (int i = 0; i < cmbDoviz->count(); ++i) {
        if (cmbDoviz->itemText(i).compare(kod, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int DovizTipiIndeksi(const QComboBox *cmbDoviz, int tip)
{
    for (int i = 0; i < cmbDoviz->count(); ++i) {
        if (cmbDoviz->itemData(i).toInt() == tip)
            return i;
    }
    return -1;
}

} // namespace

void DovizKutusunuDoldur(QComboBox *cmbDoviz, MemTable &dxMemSatis,
                         const QString &strMalzemeDovizKodu)
{
    const SessionValues &s = Session();
    cmbDoviz->clear();
    cmbDoviz->addItem(s.YerelParaBirimiKodu, s.YerelParaBirimiTipi);
    if (Database *db = LocalConnection()) {
        Query q(*db);
        if (Ac(q, QStringLiteral("SELECT CURRCODE, CURRTYPE FROM BV_CURRENCYLIST XXNOLOCKXX "
                                 "WHERE TYPE_ = 2 ORDER BY LOGICALREF"))) {
            for (q.First(); !q.Eof(); q.Next())
                cmbDoviz->addItem(q.FieldByName(QStringLiteral("CURRCODE")).AsString(),
                                  q.FieldByName(QStringLiteral("CURRTYPE")).AsInteger());
        }
    }
    cmbDoviz->setCurrentIndex(0);

    // The item lines' currencies decide whether the cashier may choose one.
    QStringList kodlar;
    // Rows of LINETYPE 0 and 3 count, other kinds are passed over. Codes USD, USD, EUR give two
    // entries, so the box opens for choice; USD alone locks it. With no entry the enabled state
    // stays as it was.
    if (dxMemSatis.Active()) {
        const int fTip = dxMemSatis.FieldIndex(QStringLiteral("LINETYPE"));
        const int fKod = dxMemSatis.FieldIndex(QStringLiteral("SELLCURRCODE"));
        for (int row = 0; row < dxMemSatis.RecordCount(); ++row) {
            const int tip = dxMemSatis.ValueAt(row, fTip).toInt();
            const QString kod = dxMemSatis.ValueAt(row, fKod).toString();
            if ((tip == 0 || tip == 3) && !kodlar.contains(kod))
                kodlar << kod;
        }
    }
    if (kodlar.size() == 1) {
        cmbDoviz->setEnabled(false);
        int i = DovizIndeksi(cmbDoviz, kodlar.first());
        // The code may be missing from the list, so its type is tried next; if that fails too, the
        // local currency in row 0 stays selected.
        if (i < 0)
            i = DovizTipiIndeksi(cmbDoviz, DovizTipiGetir(kodlar.first()));
        if (i >= 0)
            cmbDoviz->setCurrentIndex(i);
    } else if (kodlar.size() > 1) {
        cmbDoviz->setEnabled(true);
        const int i = DovizIndeksi(cmbDoviz, strMalzemeDovizKodu);
        if (i >= 0)
            cmbDoviz->setCurrentIndex(i);
    }

    const int gosterim = s.LOCALCURRTYPE > 0 ? s.LOCALCURRTYPE : s.YerelParaBirimiTipi;
    // The display currency replaces the preset made above, but not in a disabled box, which must
    // keep the single currency of the lines.
    if (gosterim != s.YerelParaBirimiTipi && cmbDoviz->isEnabled()) {
        const int i = DovizTipiIndeksi(cmbDoviz, gosterim);
        if (i >= 0)
            cmbDoviz->setCurrentIndex(i);
    }
}

bool YerelDovizSecili(const QComboBox *cmbDoviz)
{
    // Index -1, an empty selection, counts as local too. The type test catches a later list row
    // that repeats the local currency.
    return cmbDoviz->currentIndex() <= 0 ||
           cmbDoviz->currentData().toInt() == Session().YerelParaBirimiTipi;
}

double SeciliDovizKuru(const QComboBox *cmbDoviz)
{
    if (YerelDovizSecili(cmbDoviz))
        return 1;
    const double kur = DovizKuruGetir(cmbDoviz->currentText());
    // A rate that is not finite becomes 0, which callers test with > 0 to refuse the currency.
    return std::isfinite(kur) ? kur : 0.0;
}

void KodKutusunuHazirla(QComboBox *kutu, bool kdvli)
{
    auto *model = new QStandardItemModel(kutu);
    QStringList basliklar{Tr("Kodu"), Tr("Açıklama")};
    if (kdvli)
        basliklar << Tr("KDV Oranı");
    model->setHorizontalHeaderLabels(basliklar);
    auto *liste = new QTreeView(kutu);
    liste->setRootIsDecorated(false);
    liste->setAllColumnsShowFocus(true);
    liste->header()->setStretchLastSection(true);
    kutu->setModel(model);
    kutu->setView(liste);
    kutu->setModelColumn(0);
}

void KodKutusunuDoldur(QComboBox *kutu, int kartTipi, bool kdvli)
{
    auto *model = qobject_cast<QStandardItemModel *>(kutu->model());
    if (!model)
        return;
    model->removeRows(0, model->rowCount());
    // Row 0 stands for no code; SeciliKod and SeciliKodunKdvsi treat index 0 as nothing chosen.
    model->appendRow(QList<QStandardItem *>{new QStandardItem, new QStandardItem});
    if (Database *db = LocalConnection()) {
        Query q(*db);
        if (Ac(q,
               QStringLiteral("SELECT LOGICALREF, CODE, NAME, CARDREF, VAT FROM BV_CARDS "
                              "XXNOLOCKXX WHERE TYPE_ = :TYPE_ ORDER BY CODE, LOGICALREF"),
               {{QStringLiteral("TYPE_"), kartTipi}})) {
            for (q.First(); !q.Eof(); q.Next()) {
                auto *kod = new QStandardItem(q.FieldByName(QStringLiteral("CODE")).AsString());
                const double kdv = q.FieldByName(QStringLiteral("VAT")).AsFloat();
                kod->setData(q.FieldByName(QStringLiteral("LOGICALREF")).AsInteger(), Qt::UserRole);
                // Stored on the code item because currentData reads model column 0; it is kept
                // even without kdvli, when no VAT column is shown.
                kod->setData(std::isfinite(kdv) ? kdv : 0.0, kKdvRolu);
                QList<QStandardItem *> satir{
                    kod, new QStandardItem(q.FieldByName(QStringLiteral("NAME")).AsString())};
                if (kdvli)
                    satir << new QStandardItem(QString::number(kdv, 'g', 10));
                model->appendRow(satir);
            }
        }
    }
    kutu->setCurrentIndex(0);
}

double SeciliKodunKdvsi(const QComboBox *kutu)
{
    return kutu->currentIndex() > 0 ? kutu->currentData(kKdvRolu).toDouble() : 0.0;
}

void KodKutusundaSec(QComboBox *kutu, const QString &kod)
{
    const int i = kod.trimmed().isEmpty() ? 0 : kutu->findText(kod.trimmed());
    kutu->setCurrentIndex(i > 0 ? i : 0);
}

QString SeciliKod(const QComboBox *kutu)
{
    return kutu->currentIndex() > 0 ? kutu->currentText() : QString();
}

void EkranOrtasinaYerlestir(QWidget *form)
{
    QRect alan;
    QWidget *ana = QApplication::activeWindow();
    if (ana && ana != form)
        alan = WindowFrame::Of(ana);
    else if (QScreen *ekran = QGuiApplication::primaryScreen())
        alan = ekran->availableGeometry();
    // Centres by half the form's size, so the form must have its final size by now. A 760 x 520
    // form on a 1920 x 1080 area at 0,0 has its centre at 959,539 and goes to 579,279.
    if (alan.isValid())
        form->move(alan.center() - QPoint(form->width() / 2, form->height() / 2));
}

double KutuDegeri(const QLineEdit *kutu)
{
    double deger = 0;
    // An unreadable text and a typed zero both give 0; call KutuDegeriOkunurMu first where the
    // difference matters.
    return GirilenTutariOku(kutu->text(), deger) ? deger : 0.0;
}

bool KutuDegeriOkunurMu(const QLineEdit *kutu)
{
    double deger = 0;
    return kutu->text().trimmed().isEmpty() || GirilenTutariOku(kutu->text(), deger);
}

bool KutuDegeriGecerli(QLineEdit *kutu)
{
    if (KutuDegeriOkunurMu(kutu))
        return true;
    ShowNoticeMessage(GecersizTutarMetni());
    kutu->setFocus();
    kutu->selectAll();
    return false;
}

void SatirlariKopyala(MemTable &hedef, const MemTable &kaynak)
{
    hedef.CopyStructureFrom(kaynak);
    hedef.Open();
    // A closed source has no rows to restore; the copy is opened all the same, so the dialog can
    // work on it.
    if (kaynak.Active())
        hedef.RestoreSnapshot(kaynak.TakeSnapshot());
}
