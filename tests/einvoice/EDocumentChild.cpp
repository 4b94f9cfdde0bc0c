// A till's send run in a process of its own, for the tests that kill it: its
// integrator books every document it is handed ("SENT" and the key on the
// output) and never answers. Arguments: HOME SERVER DATABASE USER BASEFOLDER,
// the password in RUVO_CHILD_PASSWORD.
#include <cstdio>

#include <QCoreApplication>
#include <QThread>

#include "EDocumentRun.h"
#include "EDocumentSeller.h"
#include "EDocumentSenders.h"
#include "Session.h"
#include "app/ProgramFolder.h"
#include "db/Database.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 6)
        return 2;
    ProgramFolder::Set(args[1]);
    ConnectionSettings cs;
    cs.server = args[2];
    cs.database = args[3];
    cs.user = args[4];
    cs.baseFolder = args[5];
    cs.password = qEnvironmentVariable("RUVO_CHILD_PASSWORD");
    QString error;
    std::unique_ptr<Database> db = Database::Connect(cs, error);
    if (!db) {
        std::fprintf(stderr, "edocument_child: %s\n", qPrintable(error));
        return 1;
    }
    Session().LogFolder = ProgramFolder::File(QStringLiteral("Log/"));
    PublishSession();
    TEBelgeGondericileri g;
    g.PostaKutusuEArsivGonder = [](const TGonderimGirdisi &in, QString &) {
        std::printf("SENT %s\n", qPrintable(in.BelgeAnahtari));
        std::fflush(stdout);
        for (;;)
            QThread::sleep(60);
        return TGonderimSonucu::Kabul;
    };
    EBelgeGondericileriniKur(g);
    EBelgeleriGonder(*db, TestSellerSettings());
    return 0;
}
