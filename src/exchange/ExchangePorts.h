#pragma once

#include <QString>

#include "Port.h"

// What the head-office exchange needs of the libraries above it, filled by the
// registration routine named beside each.
struct TVeriAlPortlari
{
    // exchange screens (VeriAlEkranlariniKaydet): shows the modal wait dialog of
    // job type `tip`, whose worker applies the staged data; true when it was
    // applied, else false with the reason in `hata`.
    Port<bool(int tip, QString &hata)> VeriAlDialogGoster{"VeriAlDialogGoster", false};
};
TVeriAlPortlari &VeriAlPortlari();

// The wait dialog through its port (UI thread). A dialog that could not be
// shown, or that failed, applied nothing: false with the reason in `hata`.
bool VeriAlDialogGoster(int tip, QString &hata);
