/*
 * Opens a head-office connection on a worker thread and runs jobs on it while the calling thread
 * waits in a local event loop. Ac and Calistir both pass their work to Bekle, which queues it to
 * `baglam` and turns a thrown exception into a logged false. Calistir does nothing until Ac has
 * succeeded. The destructor drops the connection by the same route, then ends the thread.
 */
#include "HeadOfficeSession.h"

#include <atomic>

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include "Connections.h"
#include "Logs.h"
#include "WaitPanel.h"
#include "app/Text.h"

namespace {

// A job shorter than this shows no panel, so a quick answer does not flicker.
constexpr int kPanelGecikmesiMs = 100;

} // namespace

struct TMerkezOturumu::Ic
{
    ConnectionSettings ayarlar;
    QThread thread;
    QObject baglam; // lives on `thread`: the jobs are queued to it
    std::unique_ptr<Database> db;
};

TMerkezOturumu::TMerkezOturumu(ConnectionSettings ayarlar)
    : m(std::make_unique<Ic>())
{
    m->ayarlar = std::move(ayarlar);
    m->thread.setObjectName(QStringLiteral("MerkezOturumu"));
    m->baglam.moveToThread(&m->thread);
    m->thread.start();
}

TMerkezOturumu::~TMerkezOturumu()
{
    // The connection goes on the thread that opened it.
    if (m->db)
        Calistir([this](Database &) {
            m->db.reset();
            return true;
        });
    m->thread.quit();
    m->thread.wait();
}

QString TMerkezOturumu::BeklemeMetni()
{
    return Tr("Lütfen bekleyin...");
}

bool TMerkezOturumu::Acik() const
{
    return m->db != nullptr;
}

namespace {

bool Bekle(QObject *baglam, const std::function<bool()> &is)
{
    QEventLoop dongu;
    std::atomic<bool> sonuc{false};
    // The lambda captures this function's locals by reference, so it relies on the loop below
    // running until the job has posted its quit.
    QMetaObject::invokeMethod(
        baglam,
        [&] {
            bool tamam = false;
            try {
                tamam = is();
            } catch (const std::exception &e) {
                WriteDebugLog(QStringLiteral("MerkezOturumu: ") + QString::fromUtf8(e.what()));
            } catch (...) {
                WriteDebugLog(QStringLiteral("MerkezOturumu: unexpected error"));
            }
            sonuc = tamam;
            // Queued, the quit reaches the loop even when the job ends before exec has started.
            QMetaObject::invokeMethod(&dongu, &QEventLoop::quit, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    bool panelAcildi = false;
    QTimer panel;
    panel.setSingleShot(true);
    QObject::connect(&panel, &QTimer::timeout, &dongu, [&panelAcildi] {
        // A panel that is already up belongs to another wait: panelAcildi stays false, so it is
        // left open below.
        if (BeklemePaneliAcikMi())
            return;
        BeklemePaneliGoster(TMerkezOturumu::BeklemeMetni());
        panelAcildi = true;
    });
    panel.start(kPanelGecikmesiMs);
    // The cashier's keys and clicks wait until the head office has answered.
    dongu.exec(QEventLoop::ExcludeUserInputEvents);
    panel.stop();
    if (panelAcildi)
        BeklemePaneliKapat();
    return sonuc;
}

} // namespace

bool TMerkezOturumu::Ac(QString &hata)
{
    if (m->db)
        return true;
    QString neden;
    const bool acildi = Bekle(&m->baglam, [this, &neden] {
        m->db = MerkezBaglantisiAc(m->ayarlar, &neden);
        return m->db != nullptr;
    });
    // The reason given by MerkezBaglantisiAc wins; the general text stands in when there is none.
    if (!acildi)
        hata = neden.isEmpty() ? Tr("Merkeze bağlantı kurulamadı.") : neden;
    return acildi;
}

bool TMerkezOturumu::Calistir(const std::function<bool(Database &)> &is)
{
    if (!m->db)
        return false;
    return Bekle(&m->baglam, [this, &is] { return m->db && is(*m->db); });
}
