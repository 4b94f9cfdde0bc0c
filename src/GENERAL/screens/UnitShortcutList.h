#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

#include "BASICFORM.h"
#include "memdata/MemTable.h"

class GridView;
class LabelButton;

// Function codes of the shortcut keys (`ITEMREF` of `BV_SHORTKEYDEF` TYPE_ 3):
// their display position (0 for a code outside the list) and name; the
// headings 9000-9003 carry no key.
int KisayolGosterimSirasi(int functionCode);
QString KisayolFonksiyonAdi(int functionCode);
bool KisayolBaslikMi(int functionCode);
// Every listed code in display order.
QList<int> KisayolFonksiyonKodlari();
// The key of a key code (`LINENR`): 0 none, 1-11 "F2"-"F12", 12-22 "CTRL+F2"-
// "CTRL+F12", 23-33 "SHIFT+F2"-"SHIFT+F12"; anything else none.
QString KisayolTusuMetni(int keyCode);

// A cell of the list: the function's name (headings flush, functions indented
// by three blanks) or its key text (none on a heading) in place of the code.
class KisayolHucresi : public QStyledItemDelegate
{
public:
    KisayolHucresi(bool keyColumn, QObject *parent);
    QString Metin(const QModelIndex &index) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    bool m_keyColumn;
};

// "Kısayol Tuş Listesi": the read-only list of the function keys, grouped by
// the screen where they act. Re-read from the store at every show.
class TformShortcutKeyList : public TfmBasicForm
{
    Q_OBJECT

public:
    explicit TformShortcutKeyList(QWidget *parent = nullptr);
    ~TformShortcutKeyList() override;

    // Shows the list modally; nothing when one is already open.
    static void KisayolTusListesi();
    static TformShortcutKeyList *AcikListe();

    void FormShow() override;

    MemTable dxMemKisayolTus; // ITEMREF, KEYREF, LINENR
    GridView *grdKisayolTus = nullptr;
    LabelButton *lblButtons_Kapat = nullptr;
    QLabel *imgButtons_Kapat = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ListeyiDoldur();
};
