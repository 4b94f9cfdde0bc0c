#pragma once

#include <functional>
#include <memory>

#include <QPointer>
#include <QString>

#include "BASICFORM.h"

class GridView;
class MemTable;
class QLabel;

namespace Ui {
class TformCustomerDisplayPanel;
}

// The customer texts the display copies from the sales screen's edits.
struct TMusteriDisplayBilgisi
{
    QString Musteri;    // edtCustName
    QString KartNo;     // edtCustCardNo
    QString PuanOrani;  // edtPoint
    QString PuanTutari; // edtPointPrice
};

// What the display is bound to: the sales screen's line and totals tables,
// which it follows by itself, and its customer edits, copied on request.
struct TMusteriDisplayKaynagi
{
    QObject *SatisEkrani = nullptr; // the display closes when it goes
    MemTable *dxMemSatis = nullptr;
    MemTable *dxMemTotals = nullptr;
    std::function<TMusteriDisplayBilgisi()> MusteriBilgisi;
};

// The customer display on the second monitor: the open receipt's lines, its
// net total and the customer with the customer's points. One exists at most.
class TformCustomerDisplayPanel : public TfmBasicForm
{
    Q_OBJECT

public:
    ~TformCustomerDisplayPanel() override;

    // Creates the display (no owner), keeps it as the one display and shows it
    // without waiting and without taking the focus.
    static TformCustomerDisplayPanel *
    MusteriDisplayPaneliniAc(const TMusteriDisplayKaynagi &kaynak);
    // Copies the sales screen's four customer texts; nothing without a display.
    static void MusteriDisplayPanelGuncelle();
    // Closes the display, which frees it; nothing without one.
    static void MusteriDisplayEkraniniKapat();
    // The open display, or null.
    static TformCustomerDisplayPanel *AcikDisplay();
    // The "İşlem" column's text of a line kind; none for 98, 99 and unknown kinds.
    static QString IslemMetni(int satirTipi);

    QLabel *lblMusteri = nullptr;
    QLabel *lblKartNo = nullptr;
    QLabel *lblPuanOrani = nullptr;
    QLabel *lblPuanTutari = nullptr;
    QLabel *lblNetTutar = nullptr;
    GridView *cxGridSatis = nullptr;

    void FormShow() override;

private:
    explicit TformCustomerDisplayPanel(const TMusteriDisplayKaynagi &kaynak);
    void MusteriBilgileriniKopyala();
    void NetTutariGoster();
    void SatisGridiniKur();

    std::unique_ptr<Ui::TformCustomerDisplayPanel> ui;
    TMusteriDisplayKaynagi m_kaynak;
    QPointer<MemTable> m_toplamlar;
};
