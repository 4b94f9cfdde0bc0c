#pragma once

#include <QList>
#include <QPair>
#include <QTimer>

#include "ItemSearch.h"
#include "SelectionForm.h"
#include "memdata/MemTable.h"

class GridView;
class QLineEdit;

// What the item picker and the variant picker share: the list fetched once on
// show, search fields that filter it one second after the last key stroke, the
// row colours, the arrow keys and the balance and detail keys.
class TMalzemeSecimEkrani : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TMalzemeSecimEkrani(QWidget *parent = nullptr);

    // Results
    int iMalzemeReferansi = 0;
    int iVaryantReferansi = 0;
    QString strBarkod;
    bool boolClearingInputs = false;

    MemTable ADQueryList;
    GridView *grdList = nullptr;
    QTimer TimerIncSearch;

    void FormShow() override;
    // The timer's work: the filter of the search fields.
    void AramaYap();
    void lblButtons_TamamClick();
    void lblButtons_TemizleClick();
    void lblButtons_BakiyeSorgulaClick();
    void lblButtons_DetayClick();

protected:
    // After setupUi: the grid, the search fields with their filtered columns in
    // filter order, and the field that takes the focus on show.
    void Bagla(GridView *grid, const QList<QPair<QLineEdit *, QString>> &aramaAlanlari,
               QLineEdit *ilkOdak);
    virtual TMalzemeListesiSecenekleri ListeSecenekleri() const = 0;
    virtual QStringList GridKolonlari() const;
    // Enter anywhere: accepts (the item picker only once the typing is applied).
    virtual bool EnterKabulEdilir() const { return true; }
    virtual bool DetayAcilir(int itemRef, int variantRef) const;
    virtual void AramaDegisti() {}
    virtual void AramaUygulandi() {}

    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    int GecerliTamsayi(const char *alan) const;

private:
    bool ListeyiYukle();
    QList<QPair<QLineEdit *, QString>> m_aramaAlanlari;
    QLineEdit *m_ilkOdak = nullptr;
};
