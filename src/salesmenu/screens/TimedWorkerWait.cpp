/*
 * Runs a modal wait that ends on a worker's answer or on a time-out. FormShow starts both timers
 * and asks through Sor; tmrResultControlTimer polls the question and copies its flags, while
 * tmrRequestTimeOutTimer gives up with the flags false. Both finish in Kapan, which sets m_bitti,
 * and until then reject and closeEvent refuse to close the form.
 */
#include "TimedWorkerWait.h"

#include <atomic>
#include <cmath>

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTimer>

#include "DiyalogCercevesi.h"
#include "Logs.h"
#include "QuickReturnHeadOffice.h"

namespace {

constexpr int kAnketMs = 500;
const QColor kPanelRengi(136, 230, 247);
std::atomic<double> g_olcek{1.0};

} // namespace

void TZamanliIsciBeklemesi::SetZamanOlcegi(double olcek)
{
    // Zero or a negative factor counts as 1.0, so an interval can never be scaled to nothing or
    // below.
    g_olcek = olcek > 0 ? olcek : 1.0;
}

int TZamanliIsciBeklemesi::Olcekli(int nominalMs)
{
    // Rounds to the nearest millisecond but gives at least 1, because a QTimer with interval 0
    // fires on every pass of the event loop. At 0.01 the 500 ms poll becomes 5 ms; at 0.0001 it
    // rounds to 0 and is raised to 1.
    return qMax(1, int(std::lround(nominalMs * g_olcek.load())));
}

TZamanliIsciBeklemesi::TZamanliIsciBeklemesi(const QString &metin, int zamanAsimiMs,
                                             TMerkezSorusuIscisi &isci, QWidget *parent)
    : TfmBasicForm(parent)
    , m_isci(isci)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    pnlInheritedMenuBar->hide();
    resize(559, 209);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, kPanelRengi);
    pal.setColor(QPalette::WindowText, Qt::white);
    Panel1->setPalette(pal);
    TagDegeriAyarla(Panel1, kTagKendiArkaPlani);

    Label1 = new QLabel(metin, Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(24);
    f.setBold(true);
    Label1->setFont(f);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    // The text is the form's title: it has no title band.
    setProperty(kDiyalogBasligi, Label1->objectName());

    tmrRequestTimeOut = new QTimer(this);
    tmrRequestTimeOut->setObjectName(QStringLiteral("tmrRequestTimeOut"));
    tmrRequestTimeOut->setSingleShot(true);
    // The scale is read while the form is built, so a later SetZamanOlcegi does not change its
    // timers.
    tmrRequestTimeOut->setInterval(Olcekli(zamanAsimiMs));
    connect(tmrRequestTimeOut, &QTimer::timeout, this, [this] { tmrRequestTimeOutTimer(); });
    tmrResultControl = new QTimer(this);
    tmrResultControl->setObjectName(QStringLiteral("tmrResultControl"));
    tmrResultControl->setInterval(Olcekli(kAnketMs));
    connect(tmrResultControl, &QTimer::timeout, this, [this] { tmrResultControlTimer(); });

    // The panel fills the form, so the mouse lands on it or on the label. Without these filters
    // eventFilter would see no press to drag by.
    Panel1->installEventFilter(this);
    Label1->installEventFilter(this);
}

TZamanliIsciBeklemesi::~TZamanliIsciBeklemesi() = default;

void TZamanliIsciBeklemesi::resizeEvent(QResizeEvent *event)
{
    TfmBasicForm::resizeEvent(event);
    Panel1->setGeometry(rect());
    Label1->setGeometry(Panel1->rect().adjusted(10, 0, -10, 0));
}

void TZamanliIsciBeklemesi::FormShow()
{
    TfmBasicForm::FormShow();
    Panel1->setGeometry(rect());
    Label1->setGeometry(Panel1->rect().adjusted(10, 0, -10, 0));
    // A second show neither asks again nor restarts the time-out.
    if (m_soruldu || m_bitti)
        return;
    m_soruldu = true;
    tmrRequestTimeOut->start();
    tmrResultControl->start();
    Sor();
}

void TZamanliIsciBeklemesi::Sor()
{
    auto soru = std::make_shared<TMerkezSorusu>();
    soru->pbl_ParentControlGuid = pbl_ParentControlGuid;
    // The worker may hand back another question than the one passed in, namely that of a run still
    // going. m_soru then points to that one, and its guid decides whether its answer can be used.
    m_soru = m_isci.Sor(soru);
    // An earlier run that asked the same answers this question too.
    m_kendiSorusu = m_soru == soru || m_soru->pbl_ParentControlGuid == pbl_ParentControlGuid;
    if (m_soru != soru)
        WriteDebugLog(m_isci.ThreadAdi() + QStringLiteral(" is still running: not started again"));
}

void TZamanliIsciBeklemesi::tmrResultControlTimer()
{
    if (m_bitti || !m_soru || !m_soru->Yanitlandi())
        return;
    // The flags of a question about another sale are dropped without being copied. Sor puts a new
    // question in m_soru for the next ticks to poll; the time-out is not restarted, so the time
    // spent waiting counts against the same limit.
    if (!m_kendiSorusu) {
        // The earlier run asked about another sale: now ours can be asked.
        Sor();
        return;
    }
    pbl_boolResult = m_soru->pbl_boolResult;
    pbl_boolNoConnection = m_soru->pbl_boolNoConnection;
    pbl_boolCloseForm = m_soru->pbl_boolCloseForm;
    Kapan();
}

void TZamanliIsciBeklemesi::tmrRequestTimeOutTimer()
{
    if (m_bitti)
        return;
    tmrRequestTimeOut->stop();
    WriteDebugLog(m_isci.ThreadAdi() + QStringLiteral(": no answer in time"));
    // What the worker still writes belongs to its question; nobody reads it.
    m_isci.DurmasiniIste();
    // Lets a caller tell a time-out from an answer that was itself false, through ZamanAsimiDoldu.
    m_zamanAsimi = true;
    pbl_boolResult = pbl_boolNoConnection = pbl_boolCloseForm = false;
    Kapan();
}

void TZamanliIsciBeklemesi::Kapan()
{
    // Has to come before accept, since closeEvent ignores a close while this is false. The reset
    // below gives up only this form's share of the question.
    m_bitti = true;
    tmrResultControl->stop();
    tmrRequestTimeOut->stop();
    m_soru.reset();
    accept();
}

void TZamanliIsciBeklemesi::reject()
{
    // Ignored until Kapan has run. keyPressEvent swallows Escape, which QDialog would otherwise
    // turn into a reject.
    if (m_bitti)
        TfmBasicForm::reject();
}

void TZamanliIsciBeklemesi::keyPressEvent(QKeyEvent *event)
{
    event->accept();
}

void TZamanliIsciBeklemesi::closeEvent(QCloseEvent *event)
{
    // Only its answer or its time-out close it.
    if (!m_bitti) {
        event->ignore();
        return;
    }
    TfmBasicForm::closeEvent(event);
}

bool TZamanliIsciBeklemesi::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Panel1 || watched == Label1) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_surukleme.Bas(this, static_cast<QMouseEvent *>(event));
            break;
        case QEvent::MouseMove:
            m_surukleme.Tasi(this, static_cast<QMouseEvent *>(event));
            break;
        case QEvent::MouseButtonRelease:
            m_surukleme.Birak();
            break;
        default:
            break;
        }
    }
    // The mouse events are still passed on after the drag has looked at them.
    return TfmBasicForm::eventFilter(watched, event);
}
