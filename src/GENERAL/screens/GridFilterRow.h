#pragma once

#include <QHash>
#include <QTimer>
#include <QWidget>

class GridView;
class QLineEdit;

// The filter row of a grid: a box above each shown column's title. A moment
// after the last key the grid keeps the rows whose shown text holds the text
// of every filled box, case ignored. It takes its height from the top of the
// grid and owns the table's record filter.
class TGridFiltreSatiri : public QWidget
{
    Q_OBJECT
public:
    explicit TGridFiltreSatiri(GridView *grid, int gecikmeMs = 500);

    // Puts a box above each shown column again (after the columns changed).
    void Yerlestir();
    // The box of a field; null when the field is not shown.
    QLineEdit *Kutu(const QString &field) const;
    // Filters now, without waiting.
    void Uygula();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    GridView *m_grid;
    QTimer m_zamanlayici;
    QHash<QString, QLineEdit *> m_kutular;
};
