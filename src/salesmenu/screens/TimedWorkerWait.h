#pragma once

#include <memory>

#include <QUuid>

#include "BASICFORM.h"
#include "PencereSuruklemesi.h"

class QFrame;
class QLabel;
class QTimer;
class TMerkezSorusuIscisi;
struct TMerkezSorusu;

// The wait of one head-office question: a small light-blue box on top of every
// window, centred, with one white text, shown modally while the question's
// worker runs on its own thread. Every 500 ms the form looks at the question's
// flags on the UI thread and closes as soon as one is set; after its time-out
// it asks the worker to stop and closes with pbl_boolResult false. A worker
// still running from an earlier question that timed out is not started again:
// the form takes that run's flags when it asked the same, or else waits for it
// to end and then asks its own, within its time. Keys do nothing; pressing the
// mouse on the panel drags the window.
class TZamanliIsciBeklemesi : public TfmBasicForm
{
    Q_OBJECT

public:
    TZamanliIsciBeklemesi(const QString &metin, int zamanAsimiMs, TMerkezSorusuIscisi &isci,
                          QWidget *parent = nullptr);
    ~TZamanliIsciBeklemesi() override;

    // The question's input, set before the form is shown.
    QUuid pbl_ParentControlGuid;
    // The answer as the flags stood when the form closed on them; all false
    // after a time-out.
    bool pbl_boolResult = false;
    bool pbl_boolNoConnection = false;
    bool pbl_boolCloseForm = false;
    bool ZamanAsimiDoldu() const { return m_zamanAsimi; }

    QFrame *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QTimer *tmrRequestTimeOut = nullptr;
    QTimer *tmrResultControl = nullptr;

    void FormShow() override;
    void reject() override;

    // Tests shorten the poll and the time-out by this factor (1 in the till).
    static void SetZamanOlcegi(double olcek);
    static int Olcekli(int nominalMs);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Sor();
    void tmrResultControlTimer();
    void tmrRequestTimeOutTimer();
    void Kapan();

    TMerkezSorusuIscisi &m_isci;
    std::shared_ptr<TMerkezSorusu> m_soru;
    bool m_kendiSorusu = false;
    bool m_soruldu = false;
    bool m_bitti = false;
    bool m_zamanAsimi = false;
    PencereSuruklemesi m_surukleme;
};
