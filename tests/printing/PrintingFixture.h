/*
 * Prepares a session, a database connection, a log folder and a PDF folder for printing tests, and
 * offers helpers that store designs, build a small report and read back what was printed or
 * logged. SetUp points global services at objects of the fixture, and TearDown puts them back, so
 * a test may change them freely. The template from Sablon and the data from Rapor share pipeline
 * and field names and have to change together. Printed jobs are found through the folder name that
 * SetUp stores as a setting.
 */
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include "BASICFORM.h"
#include "Connections.h"
#include "DesignChooser.h"
#include "Logs.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "SettingsFiles.h"
#include "TestFixtures.h"
#include "UnitRBPreview.h"
#include "WaitPanel.h"
#include "app/Deployment.h"
#include "db/Query.h"
#include "PrintedPdfs.h"

// A store with print designs, the print sink in the test's folder and the
// texts of what was printed, read back by poppler.
class PrintingTest : public EngineTest
{
protected:
    void SetUp() override
    {
        // The base class goes first here and last in TearDown, because the lines between use its
        // store and folder.
        EngineTest::SetUp();
        // Starts from default values, so nothing set by an earlier test is carried over.
        Session() = SessionValues{};
        Session().DebugLogAcik = true;
        // The folder is stored with its trailing slash and created at once, before anything is
        // logged.
        Session().LogFolder = m_folder.File(QStringLiteral("Log")) + QLatin1Char('/');
        QDir().mkpath(Session().LogFolder);
        SetLocalConnection(&Store());
        SetLocalConnectionSettings(Store().Settings());
        Deployment::SetValue(QStringLiteral("PrintPdfFolder"), QStringLiteral("Prints"));
        // Replaces the wait panel with a recorder: each text shown is added to m_panel, with the
        // prefix "büyük:" when the flag is set, and each closing adds "kapandı". The returned
        // services are kept for TearDown.
        m_panelOncesi = BeklemePaneliServisiniKur(
            {[this](const QString &text, bool buyuk) {
                 m_panel << (buyuk ? QStringLiteral("büyük:") : QString()) + text;
             },
             [this] { m_panel << QStringLiteral("kapandı"); }, nullptr, nullptr});
    }
    void TearDown() override
    {
        // The recorder's lambdas hold `this`, so they must be taken out before the fixture is
        // destroyed.
        BeklemePaneliServisiniKur(m_panelOncesi);
        CtrlDurumunuSabitle(std::nullopt);
        TFormRBPreview::VarsayilanServisleriKur();
        TfmBasicForm::VarsayilanServisleriKur();
        // Clears the global pointer to the store before the base class tears down.
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        Session() = SessionValues{};
        EngineTest::TearDown();
    }

    // A row of `table` with these column values; its key.
    qint64 Insert(const QString &table, const SqlParams &values)
    {
        // Names and marks come from one loop and stay in step: CODE and NAME give "(CODE,NAME)
        // VALUES (:CODE,:NAME)". The names go into the SQL text as they are, while the values are
        // bound.
        QStringList columns, marks;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            columns << it.key();
            marks << QLatin1Char(':') + it.key();
        }
        Query q(Store());
        const auto key = q.InsertReturningKey(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            values);
        EXPECT_TRUE(key.has_value()) << table.toStdString() << " " << q.LastError().toStdString();
        // A failed insert marks the test as failed but does not stop it; the caller then gets 0.
        return key.value_or(0);
    }

    // A design row; a null `modified` leaves MODIFIEDDATE empty.
    int Dizayn(int type, const QString &name, const QVariant &tmpl,
               const QDateTime &modified = QDateTime(QDate(2026, 3, 1), QTime(9, 0)))
    {
        Query q(Store());
        // An invalid `modified` is bound as a null that still carries the date-time type.
        const auto key = q.InsertReturningKey(
            QStringLiteral("INSERT INTO BV_DESIGN (TYPE_, NAME_, TEMPLATE, CREATEDDATE, "
                           "MODIFIEDDATE) VALUES (:T, :N, :TEMPLATE, :C, :M)"),
            {{QStringLiteral("T"), type},
             {QStringLiteral("N"), name},
             {QStringLiteral("TEMPLATE"), tmpl},
             {QStringLiteral("C"), QDateTime(QDate(2026, 1, 1), QTime(8, 0))},
             {QStringLiteral("M"), modified.isValid()
                                       ? QVariant(modified)
                                       : QVariant(QMetaType(QMetaType::QDateTime))}});
        EXPECT_TRUE(key.has_value()) << q.LastError().toStdString();
        return key ? int(*key) : 0;
    }

public:
    // A template of ours with one detail line: its own text, the receipt
    // number, a label that may need folding and the version label.
    static QByteArray Sablon(const QString &text, bool compressed = true)
    {
        // `text` lands unescaped in an XML attribute, so a caller has to pass &, < and double
        // quotes in escaped form.
        const QByteArray xml = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" mainPipeline="Fisler">
  <page width="120" height="80" marginLeft="5" marginTop="5" marginRight="5" marginBottom="5"/>
  <band type="detail" height="30">
    <label name="lblBaslik" caption="%1" x="0" y="0" width="110" height="6"/>
    <text name="txtFisNo" pipeline="Fisler" field="FICHENO" x="0" y="8" width="60" height="6"/>
    <label name="ppLabelVersion" caption="sürüm" x="0" y="16" width="110" height="6"/>
  </band>
</report>)")
                                   .arg(text)
                                   .toUtf8();
        // Passing false for `compressed` gives the plain XML bytes.
        return compressed ? report::CompressTemplate(xml) : xml;
    }

    // A report whose built-in design shows `builtIn` and whose data is a single receipt row,
    // F-000123.
    static TRaporTasarimi Rapor(const QString &builtIn = QStringLiteral("Yerleşik Düzen"))
    {
        TRaporTasarimi r;
        r.FormAdi = QStringLiteral("TFormTESTDESIGN");
        r.Yerlesik = *report::ReadTemplate(Sablon(builtIn)).report;
        // The pipeline and field names must equal those in Sablon, and the row's values follow the
        // order of `fields`.
        report::Pipeline p;
        p.name = QStringLiteral("Fisler");
        p.fields << report::PipelineField{QStringLiteral("FICHENO"), QStringLiteral("FICHENO")};
        p.rows << QVariantList{QStringLiteral("F-000123")};
        r.Veri.Add(p);
        return r;
    }

    void Ayar(const QString &section, const QString &key, const QString &value)
    {
        // ASSERT_TRUE leaves only this helper; the calling test goes on after a failure.
        ASSERT_TRUE(AyarDosyasinaMetinYaz(AyarDosyasiYolu(), section, key, value));
    }

    // Must name the same folder as the PrintPdfFolder value set in SetUp.
    QString Klasor() const { return m_folder.File(QStringLiteral("Prints")); }

    QStringList Basilanlar() const { return PdfDosyalari(Klasor()); }
    QStringList BasilanMetinler() const { return PdfMetinleri(Klasor()); }
    // The leading :: is needed: without it the name would find this member and call itself without
    // end.
    static QString PdfMetni(const QString &path) { return ::PdfMetni(path); }

    // Lines of today's debug log that name `part`.
    QStringList LogSatirlari(const QString &part) const
    {
        // A log that cannot be opened gives an empty list, so an expectation of no lines also
        // holds when no log was written.
        QFile f(GunlukLogDosyasiAdiBugun());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (const QString &line : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n")))
            if (line.contains(part))
                lines << line;
        return lines;
    }

    QString GunlukLogDosyasiAdiBugun() const
    {
        // The date comes from m_clock, not straight from the system.
        return GunlukLogDosyasiAdi(Session().LogFolder, QStringLiteral("DebugLog"),
                                   m_clock.Now().date());
    }

    ScriptedMessages m_messages;
    // What the wait panel was told, in order of the calls.
    QStringList m_panel;
    TBeklemePaneliServisi m_panelOncesi;
};
