#pragma once

#include "TimedWorkerWait.h"

// "Merkez bağlantısı kuruluyor...": is the head office's integration web
// service reachable? Asked before a quick return goes to the head office.
class TformCheckCenterConnection : public TZamanliIsciBeklemesi
{
    Q_OBJECT

public:
    explicit TformCheckCenterConnection(QWidget *parent = nullptr);

    // True when the web service answered its probe within 10 s.
    static bool fnMerkezBaglantiKontrolThread();
};
