/*
 * Shows the properties of the control selected in a form being designed and writes edits back to
 * it. Incele binds the window to a form and its designer, fills the control list and shows the
 * current selection; from then on the designer's signals keep the table up to date. An edit is
 * queued, applied by OzellikDegeriniAyarla, and followed by a rebuild of the table from the
 * control. While the lists are being filled, m_dolduruluyor keeps the change handlers from taking
 * the program's own writes for user edits.
 */
#include "UnitObjectProperties.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>

#include "BASICFORM.h"
#include "DesignMode.h"
#include "widgets/FormDesigner.h"

namespace {

// Becomes null by itself when the window is deleted, so the next call of frmObjectInspector makes
// a new one instead of returning a dangling pointer.
QPointer<TfrmObjectInspector> g_inspector;

constexpr int kOzellikSutunu = 0;
constexpr int kDegerSutunu = 1;

} // namespace

TfrmObjectInspector *frmObjectInspector()
{
    if (!g_inspector)
        g_inspector = new TfrmObjectInspector;
    return g_inspector;
}

TfrmObjectInspector::TfrmObjectInspector(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmObjectInspector"));
    setWindowTitle(QStringLiteral("Object Inspector"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(300, 520);

    cmbObjectInspector = new QComboBox(this);
    cmbObjectInspector->setObjectName(QStringLiteral("cmbObjectInspector"));
    tbcObjectInspector = new QTabWidget(this);
    tbcObjectInspector->setObjectName(QStringLiteral("tbcObjectInspector"));
    // Created without a parent because addTab below hands it over to the tab widget.
    cmpObjectInspector = new QTableWidget(0, 2);
    cmpObjectInspector->setObjectName(QStringLiteral("cmpObjectInspector"));
    cmpObjectInspector->setHorizontalHeaderLabels(
        {QStringLiteral("Property"), QStringLiteral("Value")});
    cmpObjectInspector->horizontalHeader()->setStretchLastSection(true);
    cmpObjectInspector->verticalHeader()->hide();
    cmpObjectInspector->setSelectionMode(QAbstractItemView::SingleSelection);
    tbcObjectInspector->addTab(cmpObjectInspector, QStringLiteral("Properties"));

    // activated fires for a choice by the user, not for setCurrentIndex. With a designer attached
    // the choice goes to it, and the table follows through its SelectionChanged signal; without
    // one the control is shown directly.
    connect(cmbObjectInspector, &QComboBox::activated, this, [this](int index) {
        if (m_dolduruluyor || !m_form)
            return;
        QWidget *control = m_form->findChild<QWidget *>(cmbObjectInspector->itemText(index));
        if (m_designer)
            m_designer->Select(control);
        else
            KontrolSecildi(control);
    });
    connect(tbcObjectInspector, &QTabWidget::currentChanged, this, [this](int) {
        // One tab only: a change just redraws the list, locked meanwhile.
        cmpObjectInspector->setUpdatesEnabled(false);
        OzellikleriDoldur();
        cmpObjectInspector->setUpdatesEnabled(true);
    });
    // itemChanged also fires when the program fills or alters items, so DegerDegisti has to check
    // m_dolduruluyor.
    connect(cmpObjectInspector, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem *item) { DegerDegisti(item); });
    connect(cmpObjectInspector, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        const QTableWidgetItem *p = cmpObjectInspector->item(row, kOzellikSutunu);
        if (p && p->text() == QLatin1String("Image"))
            ResimSec(row);
    });
    // The file dialog is held as a replaceable function. ResimSec does nothing when it is empty
    // and treats an empty path as a cancelled choice.
    ResimDosyasiSec = [](QWidget *parent) {
        return QFileDialog::getOpenFileName(parent, QString(), QString(),
                                            QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp)"));
    };
}

TfrmObjectInspector::~TfrmObjectInspector() = default;

// Can be called again at any time, with nullptr to detach. The old connections are cut first;
// otherwise inspecting the same form twice would run the handlers twice, and a former designer
// could still change the selection shown.
void TfrmObjectInspector::Incele(TfmBasicForm *form, FormDesigner *designer)
{
    if (m_designer)
        disconnect(m_designer, nullptr, this, nullptr);
    if (m_form)
        disconnect(m_form, nullptr, this, nullptr);
    m_form = form;
    if (form) {
        // A screen closed in design mode takes the inspector away with it.
        connect(form, &QObject::destroyed, this, [this] {
            Incele(nullptr, nullptr);
            hide();
        });
    }
    m_designer = designer;
    // Cleared so that no control of the former form stays selected while the lists are refilled.
    m_control = nullptr;
    if (designer) {
        connect(designer, &FormDesigner::SelectionChanged, this,
                [this](QWidget *control) { KontrolSecildi(control); });
        connect(designer, &FormDesigner::ControlChanged, this, [this](QWidget *control) {
            if (control == m_control)
                OzellikleriDoldur();
        });
    }
    KontrolleriDoldur();
    KontrolSecildi(designer ? designer->Selected() : nullptr);
}

void TfrmObjectInspector::KontrolleriDoldur()
{
    m_dolduruluyor = true;
    cmbObjectInspector->clear();
    if (m_form) {
        for (QWidget *w : DesignableControls(m_form))
            cmbObjectInspector->addItem(w->objectName());
    }
    // Adding the first item to an empty combo box makes it current, which would show a control as
    // chosen before one is.
    cmbObjectInspector->setCurrentIndex(-1);
    m_dolduruluyor = false;
}

// The one place where the shown control changes. nullptr, or a name not in the list, leaves the
// combo box blank; with nullptr the table ends up empty as well.
void TfrmObjectInspector::KontrolSecildi(QWidget *control)
{
    m_control = control;
    m_dolduruluyor = true;
    cmbObjectInspector->setCurrentIndex(
        control ? cmbObjectInspector->findText(control->objectName()) : -1);
    m_dolduruluyor = false;
    OzellikleriDoldur();
}

// Rebuilds the table from scratch, which deletes the old items and cell widgets, so pointers to
// them must not be kept across this call. The flag is a plain bool cleared at the end, so this
// must not be called in the middle of another guarded fill.
void TfrmObjectInspector::OzellikleriDoldur()
{
    m_dolduruluyor = true;
    cmpObjectInspector->setRowCount(0);
    if (m_control) {
        const QStringList properties = TasarimOzellikleri(m_control);
        cmpObjectInspector->setRowCount(int(properties.size()));
        for (int i = 0; i < properties.size(); ++i) {
            auto *name = new QTableWidgetItem(properties[i]);
            name->setFlags(Qt::ItemIsEnabled);
            const bool image = properties[i] == QLatin1String("Image");
            auto *value =
                new QTableWidgetItem(image ? QStringLiteral("(Picture)")
                                           : TasarimOzellikDegeri(m_control, properties[i]));
            value->setFlags(image ? Qt::ItemIsEnabled
                                  : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            cmpObjectInspector->setItem(i, kOzellikSutunu, name);
            cmpObjectInspector->setItem(i, kDegerSutunu, value);
            // Done after setItem, as the selector is laid over a cell already in the table. It
            // changes the flags of that item, which fires itemChanged, and the fill flag is still
            // set to hold it back.
            if (properties[i] == QLatin1String(kTiklamaOlayi))
                OlaySeciciKur(i, properties[i], value);
        }
    }
    m_dolduruluyor = false;
}

void TfrmObjectInspector::OlaySeciciKur(int row, const QString &property, QTableWidgetItem *value)
{
    // An event property takes one of its values from a list, never typed.
    value->setFlags(Qt::ItemIsEnabled);
    auto *list = new QComboBox;
    list->setObjectName(QStringLiteral("cmbOlay_") + property);
    list->addItems(OlayDegerleri());
    list->setCurrentText(value->text());
    connect(list, &QComboBox::activated, this, [this, list, property] {
        const QString chosen = list->currentText();
        // The table is rebuilt by the change, the list with it.
        QMetaObject::invokeMethod(
            this, [this, property, chosen] { OzellikDegeriniAyarla(property, chosen); },
            Qt::QueuedConnection);
    });
    cmpObjectInspector->setCellWidget(row, kDegerSutunu, list);
}

// Checks form, control and property afresh because the queued callers run later, when the
// selection may be gone; it then returns false and changes nothing. After applying, the table is
// read again from the control, so it shows the value the control reports and not the text typed.
bool TfrmObjectInspector::OzellikDegeriniAyarla(const QString &property, const QString &value)
{
    if (!m_form || !m_control || !TasarimOzellikleri(m_control).contains(property))
        return false;
    TfmBasicForm::TasarimOzelliginiUygula(m_control, property, value);
    // The control, found again by its name in the screen, is marked as edited.
    if (QWidget *w = m_form->findChild<QWidget *>(m_control->objectName()))
        TagDegeriAyarla(w, kTagTasarimdaDuzenlendi);
    if (m_designer)
        m_designer->Refresh();
    OzellikleriDoldur();
    return true;
}

void TfrmObjectInspector::DegerDegisti(QTableWidgetItem *item)
{
    if (m_dolduruluyor || !item || item->column() != kDegerSutunu)
        return;
    const QTableWidgetItem *name = cmpObjectInspector->item(item->row(), kOzellikSutunu);
    if (!name)
        return;
    // Copied now, since the item may already have been deleted by a rebuild when the queued call
    // runs.
    const QString property = name->text();
    const QString value = item->text();
    // Applied after the table has finished with the edited item.
    QMetaObject::invokeMethod(
        this, [this, property, value] { OzellikDegeriniAyarla(property, value); },
        Qt::QueuedConnection);
}

// Works on the selected control and not on the row; a control that is not a QLabel is ignored. A
// cancelled dialog or an unreadable file leaves the picture and the edited mark as they were. The
// table needs no rebuild, because the Image row shows "(Picture)" whatever the image.
void TfrmObjectInspector::ResimSec(int)
{
    auto *label = qobject_cast<QLabel *>(m_control.data());
    if (!label || !ResimDosyasiSec)
        return;
    const QString path = ResimDosyasiSec(this);
    QPixmap picture;
    if (path.isEmpty() || !picture.load(path))
        return;
    label->setPixmap(picture);
    TagDegeriAyarla(label, kTagTasarimdaDuzenlendi);
    if (m_designer)
        m_designer->Refresh();
}

void TfrmObjectInspector::showEvent(QShowEvent *event)
{
    // Stays on top by its window flags and shows without taking the focus.
    QWidget::showEvent(event);
}

// Lays the window out by hand: the combo box keeps its preferred height and the tabs take the rest
// below a gap of 4. With a combo box 24 high in a window 520 high, the tabs start at 28 and are
// 492 high.
void TfrmObjectInspector::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int h = cmbObjectInspector->sizeHint().height();
    cmbObjectInspector->setGeometry(0, 0, width(), h);
    tbcObjectInspector->setGeometry(0, h + 4, width(), height() - h - 4);
}
