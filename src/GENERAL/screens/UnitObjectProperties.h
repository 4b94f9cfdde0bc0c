#pragma once

#include <functional>

#include <QPointer>
#include <QWidget>

class FormDesigner;
class QComboBox;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class TfmBasicForm;

// "Object Inspector": the one tool window of the design mode, on top of the
// screens. It lists the screen's controls and edits the design properties of
// the selected one; a control edited here is tagged 1453, so the button
// routine leaves its colour and picture alone.
class TfrmObjectInspector : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmObjectInspector(QWidget *parent = nullptr);
    ~TfrmObjectInspector() override;

    QComboBox *cmbObjectInspector = nullptr;
    QTabWidget *tbcObjectInspector = nullptr;
    QTableWidget *cmpObjectInspector = nullptr;

    // Inspects a screen in design mode; null forgets it.
    void Incele(TfmBasicForm *form, FormDesigner *designer);
    TfmBasicForm *InceleneEkran() const { return m_form; }
    QWidget *SeciliKontrol() const { return m_control; }

    // Sets a property of the selected control as the design applies it.
    bool OzellikDegeriniAyarla(const QString &property, const QString &value);

    // Chooses a picture file for "Image"; empty when cancelled (tests replace it).
    std::function<QString(QWidget *parent)> ResimDosyasiSec;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void KontrolleriDoldur();
    void KontrolSecildi(QWidget *control);
    void OzellikleriDoldur();
    void DegerDegisti(QTableWidgetItem *item);
    void ResimSec(int row);
    void OlaySeciciKur(int row, const QString &property, QTableWidgetItem *value);

    QPointer<TfmBasicForm> m_form;
    QPointer<FormDesigner> m_designer;
    QPointer<QWidget> m_control;
    bool m_dolduruluyor = false;
};

// The program's inspector, made on first use and kept for the run.
TfrmObjectInspector *frmObjectInspector();
