#pragma once

#include <functional>

#include <QKeyEvent>
#include <QStyledItemDelegate>

#include "GridView.h"
#include "LabelButton.h"

// A code column that shows the kind's name in place of its code.
class KodAdiHucresi : public QStyledItemDelegate
{
public:
    KodAdiHucresi(std::function<QString(int)> ad, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_ad(std::move(ad))
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = m_ad(index.data(MemTableModel::ValueRole).toInt());
        option->displayAlignment = Qt::AlignLeading | Qt::AlignVCenter;
    }

private:
    std::function<QString(int)> m_ad;
};

// A key of the list screens, placed by hand.
inline LabelButton *ListeButonu(QWidget *parent, const char *ad, const QString &metin,
                                const QRect &yer)
{
    auto *b = new LabelButton(metin, parent);
    b->setObjectName(QString::fromLatin1(ad));
    b->setGeometry(yer);
    b->setAlignment(Qt::AlignCenter);
    return b;
}

// The keys of the list screens: Enter applies, Escape cancels, the arrows move
// the list while the grid does not hold the focus. False: not one of them.
inline bool ListeTusunuIsle(QKeyEvent *event, GridView *grid, MemTable &liste,
                            const std::function<void()> &uygula,
                            const std::function<void()> &vazgec)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        uygula();
        return true;
    case Qt::Key_Escape:
        vazgec();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (grid->hasFocus())
            return false;
        if (event->key() == Qt::Key_Up)
            liste.Prior();
        else
            liste.Next();
        return true;
    default:
        return false;
    }
}
