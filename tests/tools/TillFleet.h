#pragma once

#include <memory>
#include <vector>

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "db/Database.h"

// Headless tills (`load_till`) selling on one store at once, each in a program
// folder of its own under `root`, and what each reported.
class TillFleet
{
public:
    struct Till
    {
        QString ks;
        int target = 0;
        std::unique_ptr<QProcess> process;
        QByteArray pending;
        int runs = 0;
        QStringList started;   // "START" guids, every run
        QStringList reloaded;  // "RELOADED" guids, every run
        QStringList saved;     // "SAVED" guids
        QList<int> saveMs;     // the time of each "Kaydet"
        QStringList messages;  // "MESSAGE" lines of the current run
        QStringList panels;    // "PANEL" texts, every run
        int exitCode = -1;     // of the last run that ended by itself
        bool finished = false; // the last run ended by itself
    };

    TillFleet(QString program, ConnectionSettings store, QString root);
    ~TillFleet();

    // A till of register `ks` that sells until its register has `target` receipts.
    int Add(const QString &ks, int target);
    void Start(int index, quint32 seed);
    // SIGKILL: nothing of the till's own clean-up runs.
    void Kill(int index);
    // Waits up to `ms` for every till to end by itself.
    bool WaitAll(int ms);
    bool Running(int index) const;

    std::vector<Till> &Tills() { return m_tills; }

private:
    void Read(Till &t);

    QString m_program;
    ConnectionSettings m_store;
    QString m_root;
    std::vector<Till> m_tills;
};
