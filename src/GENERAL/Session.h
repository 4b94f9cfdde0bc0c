#pragma once

#include <memory>

#include <QString>

// The session values of the till: written on the UI thread (LoadParameters,
// login, start-up), read everywhere. Workers read a snapshot, which is
// replaced whole after each load, so they never see a torn mix.
struct SessionValues
{
    // Register and ERP context ("BVSettings.cfg")
    QString KSCODE;
    QString TERMINALNAME;
    QString SETINFOTERMINAL;
    QString GETINFOTERMINAL;
    int FIRMNR = -1;
    int PERIODNR = -1;
    int BRANCH = -1;
    int WHOUSE = -1;
    int FACTORY = -1;
    int DEPARTMENT = -1;

    // Display precision of amounts and quantities
    int TOTALPENNYDIGIT = 2;
    int AMOUNTPENNYDIGIT = 2;

    // Logs
    bool DebugLogAcik = false;   // DEBUGLOG not 0
    bool EcrLogAcik = false;     // ECRLOGFILE is 1

    // Sounds
    QString SOUNDNAME;
    QString SOUNDNAME2;

    // Language and view
    int LANGUAGEID = 0;
    bool SagdanSolaGorunum = false; // right-to-left view

    // Working folders made at start-up (with a trailing "/"; empty when not made)
    QString CursorFolder;
    QString SoundsFolder;
    QString DesignFolder;
    QString LogFolder;

    // The logged-in cashier
    QString CashierCode;
    QString CashierName;
    QString AuthGroup;
};

// The values of the UI thread, to be changed there only.
SessionValues &Session();
// Makes the current values the snapshot that workers read.
void PublishSession();
// The last published values; safe on any thread.
std::shared_ptr<const SessionValues> SessionSnapshot();
