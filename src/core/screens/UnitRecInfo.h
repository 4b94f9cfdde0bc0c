#pragma once

#include <QDateTime>

#include "BASICFORM.h"

class QLabel;
class QPushButton;

// "Kayıt Bilgileri": who added a record and who changed it last, and when.
class TformRecInfo : public TfmBasicForm
{
    Q_OBJECT

public:
    explicit TformRecInfo(QWidget *parent = nullptr);
    ~TformRecInfo() override;

    // Shows the dialog modally with the values and frees it.
    static void KayitBilgileriniGoster(const QString &ekleyen, const QDateTime &eklemeZamani,
                                       const QString &degistiren,
                                       const QDateTime &degistirmeZamani);

    QLabel *lblEkleyenKullanici = nullptr;
    QLabel *lblEkleyenTarih = nullptr;
    QLabel *lblEkleyenSaat = nullptr;
    QLabel *lblDegistirenKullanici = nullptr;
    QLabel *lblDegistirenTarih = nullptr;
    QLabel *lblDegistirenSaat = nullptr;
    QPushButton *btnKapat = nullptr;

    void Doldur(const QString &ekleyen, const QDateTime &eklemeZamani, const QString &degistiren,
                const QDateTime &degistirmeZamani);
};
