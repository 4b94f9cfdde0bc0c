#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

// The template document: page setup, bands and named components, all in mm.
namespace report {

enum class BandKind { Title, PageHeader, Detail, Summary, PageFooter, GroupHeader, GroupFooter };
enum class PrintOn { AllPages, FirstPage, LastPage };
enum class ComponentKind {
    Label,
    DataText,
    Memo,
    SystemVariable,
    Aggregate,
    Barcode,
    Line,
    Rectangle,
    Image,
    SubReport,
};
enum class SystemKind { PageNumber, PageCount, PageOfPages, PrintDate, PrintTime };
enum class AggregateKind { Sum, Count, Min, Max };
enum class BarcodeKind { Qr, Code128, Ean13 };
enum class Align { Left, Center, Right };

struct FontStyle
{
    QString family = QStringLiteral("Arial");
    double size = 10;
    bool bold = false;
    bool italic = false;
};

struct Band;

struct Component
{
    ComponentKind kind = ComponentKind::Label;
    QString name;
    double x = 0, y = 0, width = 0, height = 0;
    FontStyle font;
    Align align = Align::Left;
    bool wordWrap = false;
    bool stretch = false;
    bool visible = true;
    bool rightToLeft = false;
    QString caption;  // label text, memo text, barcode constant
    QString pipeline; // data text, memo, aggregate, barcode
    QString field;
    QString format; // display format
    SystemKind system = SystemKind::PageNumber;
    AggregateKind aggregate = AggregateKind::Sum;
    BarcodeKind barcode = BarcodeKind::Qr;
    double penWidth = 0.2;
    QImage image;
    std::vector<Band> bands; // the bands of a sub-report: title, detail, summary
};

struct Band
{
    BandKind kind = BandKind::Detail;
    double height = 0;
    bool stretch = false;
    PrintOn printOn = PrintOn::AllPages;
    bool breakBefore = false;
    bool breakAfter = false;
    int recordsPerPage = 0; // 0: no limit
    QString groupField;
    std::vector<Component> components;
};

struct PageSetup
{
    double width = 210, height = 297; // as designed, before the orientation
    bool landscape = false;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    QString printer = QStringLiteral("Default");
    QString bin;
    bool continuousRoll = false;

    double PaperWidth() const { return landscape ? height : width; }
    double PaperHeight() const { return landscape ? width : height; }
};

struct ReportTemplate
{
    int version = 1;
    PageSetup page;
    // Kept as designed; page numbers are filled in once every page is laid
    // out, so the count is known on page 1 either way.
    bool twoPass = false;
    QString mainPipeline;
    std::vector<Band> bands;

    // Sets the caption of the named label anywhere in the report; false when
    // there is none of that name.
    bool SetLabelCaption(const QString &name, const QString &caption);
    // Every static label at every nesting level, for folding and translation.
    QList<Component *> StaticLabels();
};

struct TemplateResult
{
    std::optional<ReportTemplate> report;
    QString error; // "Rapor şablonu okunamadı: …" when report is empty
    bool ok() const { return report.has_value(); }
};

// Limits against hostile templates from the head office.
struct TemplateLimits
{
    qint64 maxBytes = 8 * 1024 * 1024;
    qint64 maxImageBytes = 2 * 1024 * 1024;
    int maxImageSide = 4096;
    int maxDepth = 12;
    int maxComponents = 200000;
};

// A template stored compressed starts with this, then qCompress data.
inline constexpr char kCompressedMagic[] = "RVRZ";

TemplateResult ReadTemplate(const QByteArray &data, const TemplateLimits &limits = {});
TemplateResult ReadTemplateFile(const QString &path, const TemplateLimits &limits = {});
QByteArray CompressTemplate(const QByteArray &xml);
QString TemplateError(const QString &detail);

} // namespace report
