#pragma once

#include <functional>

#include <QThread>

// One probe of the integration web service for the sales screen's connection
// indicator. Starts at once and frees itself when done; the answer comes back
// to the UI thread through BaglantiDurumuBelirlendi (queued), and nothing else
// is touched from the worker.
class TMerkezBaglantiKontrolThread : public QThread
{
    Q_OBJECT

public:
    explicit TMerkezBaglantiKontrolThread(QObject *receiver,
                                          std::function<void(bool basarili)> sonuc);

signals:
    void BaglantiDurumuBelirlendi(bool basarili);

protected:
    void run() override;

private:
    void BaglantiDurumunuYaz();
};
