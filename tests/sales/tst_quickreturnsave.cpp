/*
 * Rings up one item on the sales screen, turns it into a head-office quick return and presses the
 * cash and save keys in two rounds, first with the head office out of reach and then with it
 * reachable. The probe installed in SetUp decides which of the two the connection check sees, and
 * RETAMOUNT at the head office shows whether the return was written.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "DocumentCodes.h"
#include "LabelButton.h"
#include "ModalHelpers.h"
#include "QuickReturnHeadOffice.h"
#include "RoutinesForms.h"
#include "SalesScreenFixture.h"
#include "ScriptedMessages.h"
#include "UnitCheckCenterConnection.h"
#include "db/Query.h"

// "Kaydet" of a head-office quick return on the sales screen: the save asks the
// connection form first, and writes the returned quantity at the head office
// only once the web service has answered.

namespace {

const char *const kEkmek = "8691234010013";

class QuickReturnSave : public SalesScreenTest
{
protected:
    void SetUp() override
    {
        SalesScreenTest::SetUp();
        Session().ASKQUICKRTRN = 3;
        Session().MerkezBaglantiAyarlari = HeadOffice().Settings();
        PublishSession();
        // The probe reads the flag at each check, so the test can switch reachability without
        // installing it again.
        WebServisProbunuKur([this](int) { return m_erisilebilir.load(); });
        // The waits are cut to a tenth; the scale is static, so TearDown has to set it back to 1
        // for other tests.
        TZamanliIsciBeklemesi::SetZamanOlcegi(0.1);
    }
    void TearDown() override
    {
        // The check may still be running and its probe points at this fixture, so it has to end
        // first.
        IdThreadMerkezBaglantiKontrol().Bekle(20000);
        TZamanliIsciBeklemesi::SetZamanOlcegi(1);
        SalesScreenTest::TearDown();
    }
    void Dokun(const char *label)
    {
        auto *button = m_form->findChild<LabelButton *>(QLatin1String(label));
        ASSERT_TRUE(button) << label;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    double MerkezdeIadeEdilen()
    {
        Query q(HeadOffice());
        // Relies on the one line the test inserts; a RETAMOUNT not yet written reads as 0.
        EXPECT_TRUE(q.OpenSql(QStringLiteral("SELECT RETAMOUNT FROM CLNT_STLINE")));
        return q.FieldByName(QStringLiteral("RETAMOUNT")).AsFloat();
    }

    std::atomic<bool> m_erisilebilir{false};
    ScriptedMessages m_messages;
};

} // namespace

TEST_P(QuickReturnSave, TheSaveWaitsForTheConnectionFormBeforeTheHeadOffice)
{
    const QUuid satis = QUuid::createUuid();
    ASSERT_TRUE(HeadOffice().Exec(
        QStringLiteral(
            "INSERT INTO CLNT_STFICHE (LOGICALREF, TYPE_, CONTROLGUID) VALUES (7, 0, :G)"),
        {{QStringLiteral("G"), satis}}));
    ASSERT_TRUE(HeadOffice().Exec(QStringLiteral("INSERT INTO CLNT_STLINE (LOGICALREF, STFICHEREF, "
                                                 "LINETYPE, NETAMOUNT) VALUES (70, 7, 0, 3)")));
    m_form = qobject_cast<TformSalesTransactions *>(
        FormGoster(QStringLiteral("TformSalesTransactions")));
    ASSERT_TRUE(m_form);
    QTest::keyClicks(m_form->edtEntrance, QString::fromLatin1(kEkmek));
    QTest::keyClick(m_form->edtEntrance, Qt::Key_Return);
    TSatisBelgesi &b = m_form->Belge();
    ASSERT_EQ(b.dxMemSatis.RecordCount(), 1);
    b.FBelgeTipi = btPerakendeSatisIadeFaturasi;
    b.FIadeSekli = isHizliIade;
    b.guidHizliIadeControlGuid = satis;
    b.dxMemSatis.First();
    b.dxMemSatis.Edit();
    b.dxMemSatis.FieldByName(QStringLiteral("CLNTSTLINEREF")).SetValue(qint64(70));
    ASSERT_TRUE(b.dxMemSatis.Post());

    // The unreachable round comes first because it leaves the return on the screen for the second;
    // after a successful save SatisDurumu is 0 and nothing would be left to save.
    for (const bool erisilebilir : {false, true}) {
        SCOPED_TRACE(erisilebilir ? "reachable" : "unreachable");
        m_erisilebilir = erisilebilir;
        m_messages.Clear();
        QString gosterilen;
        // Armed before the save. An empty text afterwards would mean that the form did not open.
        AnswerModalOf<TformCheckCenterConnection>(
            [&gosterilen](TformCheckCenterConnection *f) { gosterilen = f->Label1->text(); });
        const int once = IdThreadMerkezBaglantiKontrol().BaslatmaSayisi();
        Dokun("lblPayment_Nakit");
        Dokun("lblPayment_Kaydet");
        EXPECT_EQ(gosterilen, QStringLiteral("Merkez bağlantısı kuruluyor..."));
        EXPECT_EQ(IdThreadMerkezBaglantiKontrol().BaslatmaSayisi(), once + 1);
        if (!erisilebilir) {
            EXPECT_TRUE(m_messages.Saw(
                QStringLiteral("Merkez bağlantısı kurulamadığından hızlı iade alınamadı.")))
                << m_messages.Texts().join('|').toStdString();
            EXPECT_EQ(MerkezdeIadeEdilen(), 0.0);
            EXPECT_EQ(b.SatisDurumu != 0, true) << "the return stays on the screen";
            ASSERT_TRUE(IdThreadMerkezBaglantiKontrol().Bekle(20000));
        } else {
            EXPECT_EQ(b.SatisDurumu, 0) << m_messages.Texts().join('|').toStdString();
            EXPECT_EQ(MerkezdeIadeEdilen(), 1.0);
        }
    }
}

RUVO_ENGINE_TEST_SUITE(QuickReturnSave);
