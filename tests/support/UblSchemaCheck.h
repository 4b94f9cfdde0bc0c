/*
 * Checks an invoice file against the schema by running xmllint as a child process. There are three
 * outcomes: valid, failed with the tool's messages in the output, or skipped, which counts as true
 * but carries a reason. The macro turns these into a test expectation and prints the reason for a
 * skip.
 */
#pragma once

#include <iostream>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "TestPaths.h"

// The folder of the UBL 2.1 schemas: beside the repository (its CI layout),
// or where RUVO_UBL_SCHEMAS says.
inline QString UblSchemaFolder()
{
    const QString env = qEnvironmentVariable("RUVO_UBL_SCHEMAS");
    // The variable is taken as it stands, while the default has its ".." folded: a source root of
    // /work/till gives /work/shared/data/ubl-2.1.
    return env.isEmpty() ? QDir::cleanPath(TestSourcePath(QStringLiteral("../shared/data/ubl-2.1")))
                         : env;
}

// Validates the file against the UBL 2.1 Invoice schema with xmllint. Skips
// (true, with the reason in `skipped`) where the schemas or xmllint are absent.
inline bool ValidatesAsUblInvoice(const QString &file, QString &output, QString &skipped)
{
    const QString xsd =
        QDir(UblSchemaFolder()).filePath(QStringLiteral("maindoc/UBL-Invoice-2.1.xsd"));
    if (!QFile::exists(xsd)) {
        skipped = QStringLiteral("the UBL 2.1 schemas are not at %1 (set RUVO_UBL_SCHEMAS)")
                      .arg(UblSchemaFolder());
        return true;
    }
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty()) {
        skipped = QStringLiteral("xmllint is not installed (libxml2-utils)");
        return true;
    }
    QProcess lint;
    lint.setProcessChannelMode(QProcess::MergedChannels);
    // With --noout the document itself is not echoed, so the output holds messages only; --nonet
    // keeps xmllint from fetching anything over the network.
    lint.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--nonet"),
                         QStringLiteral("--schema"), xsd, file});
    if (!lint.waitForFinished(60000)) {
        output = QStringLiteral("xmllint did not finish");
        return false;
    }
    output = QString::fromUtf8(lint.readAll());
    // An exit code means something only after a normal exit, so a crash is ruled out first.
    return lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0;
}

// The do-while wrapper makes the macro a single statement, usable in an if without braces, and
// keeps its two strings local to each use.
#define EXPECT_VALID_UBL(file)                                                                     \
    do {                                                                                           \
        QString lintOutput, lintSkipped;                                                           \
        EXPECT_TRUE(ValidatesAsUblInvoice(file, lintOutput, lintSkipped))                          \
            << lintOutput.toStdString();                                                           \
        if (!lintSkipped.isEmpty())                                                                \
            std::cerr << "schema check skipped: " << lintSkipped.toStdString() << std::endl;       \
    } while (false)
