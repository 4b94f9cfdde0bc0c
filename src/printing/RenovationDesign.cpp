/*
 * Builds the print data of the alteration slip from an in-memory table and sends it to the design
 * chooser. The constructor opens dxMemTadilat; ppReportDesign copies its rows into the pipeline
 * beside the built-in layout; Yazdir does this once a design of its type is found, so the table
 * has to be filled first.
 */
#include "RenovationDesign.h"

#include "FormRows.h"
#include "PrintingPorts.h"
#include "report/ReportBuiltIn.h"

using namespace formrows;

TformRenovationDesign::TformRenovationDesign()
{
    dxMemTadilat.setObjectName(QStringLiteral("dxMemTadilat"));
    dxMemTadilat.AddField(QStringLiteral("MalzemeKodu"), FieldType::String, 25);
    dxMemTadilat.AddField(QStringLiteral("MalzemeAciklamasi"), FieldType::String, 50);
    dxMemTadilat.AddField(QStringLiteral("TadilatAciklamasi"), FieldType::String, 100);
    dxMemTadilat.AddField(QStringLiteral("TadilatFiyati"), FieldType::Float);
    dxMemTadilat.AddField(QStringLiteral("FisTarihi"), FieldType::DateTime);
    dxMemTadilat.AddField(QStringLiteral("FisBarkodu"), FieldType::String, 20);
    dxMemTadilat.Open();
}

TRaporTasarimi TformRenovationDesign::ppReportDesign() const
{
    TRaporTasarimi r;
    r.FormAdi = QStringLiteral("TformRenovationDesign");
    // A layout that cannot be built leaves Yerlesik at its default; the data is still added.
    const report::TemplateResult yerlesik = report::BuiltInLayout(QStringLiteral("alteration"));
    if (yerlesik.report)
        r.Yerlesik = *yerlesik.report;
    // These names repeat the constructor's fields: a field added to one list must be added to the
    // other to reach the report.
    report::Pipeline p = Declare("Tadilat", {{"MalzemeKodu", 's', 25},
                                             {"MalzemeAciklamasi", 's', 50},
                                             {"TadilatAciklamasi", 's', 100},
                                             {"TadilatFiyati", 'f', 0},
                                             {"FisTarihi", 'd', 0},
                                             {"FisBarkodu", 's', 20}});
    QList<Satir> rows;
    const MemTable &t = dxMemTadilat;
    for (int row = 0; row < t.RecordCount(); ++row) {
        Satir s;
        // QString::toUpper ignores the system locale, so TadilatFiyati becomes TADILATFIYATI on a
        // Turkish machine too.
        for (int c = 0; c < t.Fields().size(); ++c)
            s.insert(t.Fields().at(c).name.toUpper(), t.ValueAt(row, c));
        rows << s;
    }
    Fill(p, rows);
    r.Veri.Add(std::move(p));
    return r;
}

bool TformRenovationDesign::Yazdir() const
{
    if (!TasarimVar(kDizaynTipi))
        return false;
    TDizaynSecimAyarlari a;
    a.xReportType = kDizaynTipi;
    a.xOwnerForm = QStringLiteral("TformRenovationDesign");
    a.boolHepsiniGoster = true;
    DizaynSecici()(ppReportDesign(), a);
    return true;
}
