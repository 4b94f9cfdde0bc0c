/*
 * Text typed above a grid's columns becomes a record filter on the grid's table. Header and scroll
 * signals, and layout events of the grid, lead to Yerlestir, which makes the boxes and keeps them
 * over their columns. Typing restarts a single-shot timer, and its timeout runs Uygula, which
 * turns the texts into conditions.
 */
#include "GridFilterRow.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>

#include "GridView.h"
#include "memdata/MemTable.h"

namespace {

constexpr int kYukseklik = 30;

} // namespace

TGridFiltreSatiri::TGridFiltreSatiri(GridView *grid, int gecikmeMs)
    : QWidget(grid->parentWidget())
    , m_grid(grid)
{
    setObjectName(grid->objectName() + QStringLiteral("FilterRow"));
    const QRect alan = grid->geometry();
    // With a grid at y 100 and 400 high, this row takes 100 to 130 and the grid keeps 370 from 130
    // on.
    setGeometry(alan.x(), alan.y(), alan.width(), kYukseklik);
    grid->setGeometry(alan.x(), alan.y() + kYukseklik, alan.width(), alan.height() - kYukseklik);
    m_zamanlayici.setSingleShot(true);
    m_zamanlayici.setInterval(gecikmeMs);
    connect(&m_zamanlayici, &QTimer::timeout, this, &TGridFiltreSatiri::Uygula);
    QHeaderView *baslik = grid->horizontalHeader();
    connect(baslik, &QHeaderView::sectionResized, this, &TGridFiltreSatiri::Yerlestir);
    connect(baslik, &QHeaderView::sectionMoved, this, &TGridFiltreSatiri::Yerlestir);
    connect(baslik, &QHeaderView::geometriesChanged, this, &TGridFiltreSatiri::Yerlestir);
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &TGridFiltreSatiri::Yerlestir);
    // The titles settle once the grid is laid out: the boxes follow them.
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    Yerlestir();
    show();
}

void TGridFiltreSatiri::Yerlestir()
{
    // No table (not yet, or no longer while the screen closes): nothing to follow.
    if (!m_grid->Table())
        return;
    const QHeaderView *baslik = m_grid->horizontalHeader();
    const QStringList alanlar = m_grid->VisibleFields();
    // Boxes of columns no longer shown are hidden, not deleted, so their text is still there when
    // the column returns.
    for (auto it = m_kutular.begin(); it != m_kutular.end(); ++it)
        it.value()->setVisible(alanlar.contains(it.key()));
    const int sol = m_grid->viewport()->x();
    for (const QString &alan : alanlar) {
        QLineEdit *kutu = m_kutular.value(alan);
        if (!kutu) {
            kutu = new QLineEdit(this);
            kutu->setObjectName(QStringLiteral("edtFilter_") + alan);
            connect(kutu, &QLineEdit::textChanged, this, [this] { m_zamanlayici.start(); });
            m_kutular.insert(alan, kutu);
        }
        const int kolon = m_grid->ColumnOfField(alan);
        // The section position counts from the viewport, so the viewport's offset in the grid is
        // added. With offset 1, a section 80 wide scrolled to -50 gives x -49 and a right edge at
        // 31: still partly shown.
        const int x = sol + baslik->sectionViewportPosition(kolon);
        const int genislik = baslik->sectionSize(kolon);
        // A box scrolled out of the grid's width is not shown.
        const bool gorunur = x + genislik > sol && x < width();
        kutu->setGeometry(x, 0, genislik, kYukseklik);
        kutu->setVisible(gorunur);
    }
}

bool TGridFiltreSatiri::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::LayoutRequest:
        Yerlestir();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

QLineEdit *TGridFiltreSatiri::Kutu(const QString &field) const
{
    return m_kutular.value(field);
}

void TGridFiltreSatiri::Uygula()
{
    // A direct call makes a pending timeout needless.
    m_zamanlayici.stop();
    MemTable *tablo = m_grid->Table();
    if (!tablo || !tablo->Active())
        return;
    QList<QPair<QString, QString>> kosullar;
    for (auto it = m_kutular.cbegin(); it != m_kutular.cend(); ++it) {
        const QString metin = it.value()->text().trimmed();
        // A box made for an earlier table may name a field this one lacks; it must not reach
        // FieldByName.
        if (!metin.isEmpty() && tablo->HasField(it.key()))
            kosullar.append({it.key(), metin});
    }
    // The conditions are copied into the filter, which stays with the table and must not depend on
    // the boxes.
    tablo->OnFilterRecord = [kosullar](MemTable &t) {
        for (const auto &[alan, metin] : kosullar) {
            if (!t.FieldByName(alan).DisplayText().contains(metin, Qt::CaseInsensitive))
                return false;
        }
        return true;
    };
    // Switching off first makes the switch on a real change even when a filter was active. Without
    // conditions it stays off.
    tablo->SetFiltered(false);
    tablo->SetFiltered(!kosullar.isEmpty());
}
