#pragma once

#include <QWidget>

class QLabel;

// The splash shown while the till starts.
class TformTarvoSplash : public QWidget
{
    Q_OBJECT

public:
    explicit TformTarvoSplash(QWidget *parent = nullptr);
    ~TformTarvoSplash() override;

    bool boolFormKapat = false;
    QLabel *Image1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
};

// Shows the splash (made once) and paints it at once; closes and frees it.
void AcilisEkraniniGoster();
void AcilisEkraniniKapat();
TformTarvoSplash *AcilisEkrani();
