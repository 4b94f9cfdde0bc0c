#include "StoreLockWait.h"

#include <QCoreApplication>
#include <QThread>

#include "WaitPanel.h"
#include "app/Text.h"
#include "db/Database.h"

namespace {

// A short wait for another till's commit passes unseen.
constexpr int kMesajSuresiMs = 1000;

struct Bekleme
{
    bool mesajGosterildi = false;
    bool oncekiPanelVar = false;
    QString oncekiMetin;
    bool oncekiBuyuk = false;
};

Bekleme &Durum()
{
    static Bekleme durum;
    return durum;
}

} // namespace

QString KilitBeklemeMetni()
{
    return Tr("Veritabanı başka bir kasa tarafından kullanılıyor. Lütfen bekleyin...");
}

void KilitBeklerkenEkraniBoya(int waitedMs)
{
    static bool calisiyor = false;
    const QCoreApplication *app = QCoreApplication::instance();
    if (calisiyor || !app || QThread::currentThread() != app->thread())
        return;
    Bekleme &d = Durum();
    if (waitedMs < 0) {
        if (!d.mesajGosterildi)
            return;
        d.mesajGosterildi = false;
        if (!d.oncekiPanelVar)
            BeklemePaneliKapat();
        else if (d.oncekiBuyuk)
            BeklemePaneliBuyukGoster(d.oncekiMetin);
        else
            BeklemePaneliGoster(d.oncekiMetin);
        return;
    }
    calisiyor = true;
    if (waitedMs >= kMesajSuresiMs && !d.mesajGosterildi) {
        d.oncekiPanelVar = BeklemePaneliAcikMi(&d.oncekiMetin, &d.oncekiBuyuk);
        d.mesajGosterildi = true;
        BeklemePaneliGoster(KilitBeklemeMetni());
    }
    // The cashier's input, the timers and the sockets wait until the statement ends.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::ExcludeSocketNotifiers |
                                    QEventLoop::X11ExcludeTimers);
    calisiyor = false;
}

void KilitBeklemesiniKur()
{
    Database::SetBusyWaitHook(&KilitBeklerkenEkraniBoya);
}
