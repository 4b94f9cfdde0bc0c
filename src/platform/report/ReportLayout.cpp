/*
 * Turns a report template and its data into pages of positioned items, in millimetres. Run opens a
 * page, then places the title, the detail rows with their group bands, and the summary. A band is
 * first built as a block measured from its own top, then Place moves it onto the page and breaks
 * pages where needed. Fields find their row through a stack of the rows now printing. Page numbers
 * are written as marks and filled in at the end, and LayOut repeats the whole pass when a header
 * belongs on the last page only.
 */
#include "ReportLayout.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <numeric>
#include <cmath>

#include "ReportBarcode.h"
#include "app/FormatSettings.h"

namespace report {

// The lookup ignores case, so "Arial" and "ARIAL" both give "Liberation Sans"; a family not in the
// table comes back as it was written.
QString SubstituteFamily(const QString &family)
{
    static const QHash<QString, QString> table{
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("tahoma"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("verdana"), QStringLiteral("DejaVu Sans")},
    };
    return table.value(family.toLower(), family);
}

// Measuring here and painting in PaintPage both take their font from this function. If they
// differed, text would no longer fit the line breaks and heights computed for it.
QFont ReportFont(const FontStyle &style)
{
    QFont font(SubstituteFamily(style.family));
    font.setPointSizeF(style.size);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    return font;
}

namespace {

// Page numbers are known only once every page is laid out: these stand in
// for them until then.
const QString kPageMark = QStringLiteral("\x01P\x01");
// Both marks contain the character 0x01, which Run looks for before it replaces anything.
const QString kCountMark = QStringLiteral("\x01C\x01");

constexpr double kMeasureDpi = 1200;
// One measuring pixel is 25.4 / 1200 = 0.0212 mm.
constexpr double kMmPerPx = 25.4 / kMeasureDpi;

// Nothing is drawn on this image; it only lends its resolution to font metrics. Measuring on one
// fixed device makes line breaks the same whether the pages go to a PDF or to a coarse preview.
const QImage &MeasureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        image.setDotsPerMeterX(int(std::lround(kMeasureDpi / 0.0254)));
        image.setDotsPerMeterY(int(std::lround(kMeasureDpi / 0.0254)));
        return image;
    }();
    return device;
}

// The built content of a band or sub-report. Item x is already measured from the paper's edge, but
// y still counts from the block's top until Place shifts it down the page.
struct Block
{
    double height = 0;
    QList<LayoutItem> items;
};

// An entry in the stack of rows being printed. The pipeline belongs to the ReportData and is null
// when the report has no driving pipeline.
struct Frame
{
    const Pipeline *pipeline;
    int row; // -1: the band prints once with empty fields
};

// Lays out one pass. The counters, the row stack and the document start empty and are never reset,
// so a further pass needs a new Engine. Template and data are held by reference and must outlive
// it.
class Engine
{
public:
    Engine(const ReportTemplate &report, const ReportData &data, const LayoutOptions &options,
           int lastHeaderPage = 0)
        : m_report(report)
        , m_data(data)
        , m_options(options)
        , m_lastHeaderPage(lastHeaderPage)
    {
    }

    LayoutDocument Run();

private:
    // Data
    int RowOf(const Pipeline *p, int depth = 0);
    QList<int> RowsInContext(const Pipeline *p);
    const QList<int> &Linked(const Pipeline *detail, const Pipeline *master, int masterRow);
    QString FieldText(const Component &c);
    QString AggregateText(const Component &c, BandKind band);
    QString Format(const QVariant &value, FieldType type, const QString &format) const;

    // Bands
    Block BuildBand(const Band &band, double left);
    Block BuildSubReport(const Component &c, double left);
    void TextItems(const Component &c, const QString &text, double left, Block &out,
                   double &height);

    // Pages
    void StartPage();
    void ClosePage(bool last);
    void Place(Block block);
    void PlaceBand(const Band &band);
    // The page header does not count as content. This test stops breaks from leaving a page with
    // nothing in its body.
    bool PageIsEmpty() const { return m_y <= m_bodyTop + 1e-9; }
    bool FooterPrints(const Band &footer, bool last) const;
    void DetailLoop();

    const ReportTemplate &m_report;
    const ReportData &m_data;
    LayoutOptions m_options;
    // The page a last-page-only header prints on, as an earlier pass found
    // the last page; 0 while that is not known.
    int m_lastHeaderPage = 0;
    LayoutDocument m_doc;
    // Innermost row last. Each push is undone after its band is built or placed, so a field
    // outside that band does not see the row.
    std::vector<Frame> m_frames;
    // Detail rows by link key, built on the first lookup of each detail pipeline and kept for the
    // pass; the rows must not change meanwhile.
    QHash<const Pipeline *, QHash<QString, QList<int>>> m_linkIndex;
    const QList<int> m_none;

    const Pipeline *m_main = nullptr;
    QList<int> m_mainPrinted; // rows of the driving pipeline printed so far
    QList<int> m_groupRows;   // the rows of the group whose band is printing

    // Millimetres from the top of the paper: the next free position, the end of the page header,
    // and the limit above the bottom margin and any reserved footer.
    double m_y = 0, m_bodyTop = 0, m_bodyBottom = 0;
    int m_recordsOnPage = 0;
    bool m_pageOpen = false;
    // A break that waits for the next block. Breaking at once would leave a blank page when
    // nothing follows.
    bool m_pendingBreak = false;
    // Set when the page limit is reached; the placing loops then end, and Run returns no pages.
    bool m_stop = false;
};

// ---------------------------------------------------------------- data

const QList<int> &Engine::Linked(const Pipeline *detail, const Pipeline *master, int masterRow)
{
    // Without a master row or declared links nothing can match, so the detail has no rows rather
    // than all of them.
    if (masterRow < 0 || detail->links.isEmpty())
        return m_none;
    auto keyOf = [](const Pipeline *p, int row, bool masterSide,
                    const QList<QPair<QString, QString>> &links) {
        QString key;
        for (const auto &link : links) {
            const int f = p->FieldIndex(masterSide ? link.first : link.second);
            if (f >= 0)
                key += p->rows[row].value(f).toString(); // as text: trailing blanks count
            // The separator after each part keeps pairs apart: "1","23" and "12","3" would
            // otherwise both make "123". An undeclared field still adds its separator, as an empty
            // part.
            key += QChar(0x1f);
        }
        return key;
    };
    auto it = m_linkIndex.find(detail);
    if (it == m_linkIndex.end()) {
        // Rows keep their order within one key, which is the stable ascending
        // sort by the link restricted to one master row.
        QHash<QString, QList<int>> index;
        for (int r = 0; r < detail->rows.size(); ++r)
            index[keyOf(detail, r, false, detail->links)] << r;
        it = m_linkIndex.insert(detail, index);
    }
    // The master row's key is built from the same links in the same order, so equal texts meet.
    // With no match, the shared empty list is returned.
    const auto found = it->constFind(keyOf(master, masterRow, true, detail->links));
    return found == it->constEnd() ? m_none : *found;
}

// Finds the row a field should read: the innermost printing row of that pipeline, else the first
// row linked to its master's current row, else the first row of all. -1 means no row, and the
// fields print empty.
int Engine::RowOf(const Pipeline *p, int depth)
{
    for (auto f = m_frames.rbegin(); f != m_frames.rend(); ++f) {
        if (f->pipeline == p)
            return f->row;
    }
    // The master may have a master of its own, hence the recursion. The depth limit ends a ring of
    // masters; at depth 16 the link is ignored and the first row is taken.
    if (!p->master.isEmpty() && depth < 16) {
        const Pipeline *master = m_data.Find(p->master);
        if (!master)
            return -1;
        const QList<int> &rows = Linked(p, master, RowOf(master, depth + 1));
        return rows.isEmpty() ? -1 : rows.first();
    }
    return p->rows.isEmpty() ? -1 : 0;
}

// All the rows that belong to the current master row, or the whole pipeline when it has no master.
// Unlike RowOf, it does not look for a printing row of p itself, only of its master.
QList<int> Engine::RowsInContext(const Pipeline *p)
{
    if (!p->master.isEmpty()) {
        const Pipeline *master = m_data.Find(p->master);
        return master ? Linked(p, master, RowOf(master)) : QList<int>();
    }
    QList<int> all(p->rows.size());
    std::iota(all.begin(), all.end(), 0);
    return all;
}

QString Engine::Format(const QVariant &value, FieldType type, const QString &format) const
{
    // A null stays blank instead of printing as 0 or as an empty date.
    if (value.isNull() || !value.isValid())
        return QString();
    switch (type) {
    case FieldType::Float:
    case FieldType::Integer:
    case FieldType::Small:
    case FieldType::LargeInt:
        if (!format.isEmpty())
            return FormatSettings::FormatFloat(format, value.toDouble());
        // Whole numbers without a pattern are converted directly, so they do not pass through a
        // double.
        return type == FieldType::Float ? FormatSettings::FloatToStr(value.toDouble())
                                        : value.toString();
    case FieldType::DateTime:
        if (!format.isEmpty())
            return FormatSettings::FormatDateTime(format, value.toDateTime());
        return FormatSettings::DateTimeToStr(value.toDateTime());
    default:
        return value.toString();
    }
}

// An unknown pipeline, an undeclared field or a missing row gives empty text, not an error; the
// report still prints.
QString Engine::FieldText(const Component &c)
{
    const Pipeline *p = m_data.Find(c.pipeline);
    if (!p)
        return QString();
    const int f = p->FieldIndex(c.field);
    const int row = RowOf(p);
    if (f < 0 || row < 0)
        return QString();
    // A row shorter than the field list yields an invalid value here, which Format turns into
    // empty text.
    return Format(p->rows[row].value(f), p->fields[f].type, c.format);
}

// Where the band stands decides which rows are totalled: for the driving pipeline its group or the
// rows printed so far, for another pipeline the rows linked to the current master.
QString Engine::AggregateText(const Component &c, BandKind band)
{
    const Pipeline *p = m_data.Find(c.pipeline);
    if (!p)
        return QString();
    const int f = p->FieldIndex(c.field);
    QList<int> rows;
    if (p == m_main) {
        if (band == BandKind::GroupHeader || band == BandKind::GroupFooter) {
            rows = m_groupRows;
        } else {
            // Page headers carry the total of the pages before; footers and
            // the summary add the rows printed so far.
            rows = m_mainPrinted;
        }
    } else {
        rows = RowsInContext(p);
    }
    double result = 0;
    int count = 0;
    for (int r : rows) {
        // Count counts rows and needs no field; the others skip nulls and need a declared one. For
        // 5, null, 3 the count is 3, the sum 8 and the minimum 3.
        if (c.aggregate != AggregateKind::Count && f < 0)
            break;
        const QVariant v = f >= 0 ? p->rows[r].value(f) : QVariant();
        if (c.aggregate != AggregateKind::Count && v.isNull())
            continue;
        const double d = v.toDouble();
        if (c.aggregate == AggregateKind::Sum)
            result += d;
        else if (c.aggregate == AggregateKind::Min)
            result = count == 0 ? d : std::min(result, d);
        else if (c.aggregate == AggregateKind::Max)
            result = count == 0 ? d : std::max(result, d);
        ++count;
    }
    if (c.aggregate == AggregateKind::Count)
        return c.format.isEmpty() ? QString::number(count)
                                  : FormatSettings::FormatFloat(c.format, count);
    // With no values a sum prints 0, while a minimum or maximum prints blank.
    if (count == 0 && c.aggregate != AggregateKind::Sum)
        return QString();
    return c.format.isEmpty() ? FormatSettings::FloatToStr(result)
                              : FormatSettings::FormatFloat(c.format, result);
}

// ---------------------------------------------------------------- bands

void Engine::TextItems(const Component &c, const QString &text, double left, Block &out,
                       double &height)
{
    LayoutItem item;
    item.kind = LayoutItem::Kind::Text;
    item.component = c.name;
    item.font = c.font;
    item.align = c.align;
    item.rightToLeft = c.rightToLeft || text.isRightToLeft();
    // A stretching component takes the long path even for one short line, because its height has
    // to be measured.
    const bool multiLine = c.wordWrap || c.stretch || text.contains(QLatin1Char('\n'));
    if (!multiLine) {
        item.rect = QRectF(left + c.x, c.y, c.width, c.height);
        item.text = text;
        out.items << item;
        height = c.height;
        return;
    }
    const QFont font = ReportFont(c.font);
    const QFontMetricsF metrics(font, &MeasureDevice());
    // Font metrics come in pixels of the measuring device: a spacing of 200 is 200 * 25.4 / 1200 =
    // 4.23 mm.
    const double lineHeight = metrics.lineSpacing() * kMmPerPx;
    const double widthPx = c.width / kMmPerPx;
    QStringList lines;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        // An empty paragraph is kept as a blank line, so deliberate gaps in the text survive.
        if (!c.wordWrap || paragraph.isEmpty()) {
            lines << paragraph;
            continue;
        }
        // QTextLayout takes a non-const device, though it is only used for measuring.
        QTextLayout layout(paragraph, font, const_cast<QImage *>(&MeasureDevice()));
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Setting the width is what breaks the text, so the line's start and length may be
            // read only after it.
            line.setLineWidth(widthPx);
            // Blanks left at a break would push centred and right-aligned lines off their place.
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    int shown = int(lines.size());
    // Without stretch only whole lines that fit are kept, but at least one: 10 mm with 4.23 mm
    // lines shows 2. The small addend keeps an exact multiple from rounding down to one line
    // fewer.
    if (!c.stretch)
        shown = std::max(1, std::min(shown, int(c.height / lineHeight + 1e-6)));
    for (int i = 0; i < shown; ++i) {
        // One item per line lets Place cut a long text between lines.
        item.rect = QRectF(left + c.x, c.y + i * lineHeight, c.width, lineHeight);
        item.text = lines[i];
        out.items << item;
    }
    height = c.stretch ? std::max(c.height, shown * lineHeight) : c.height;
}

// Stacks the sub-report's bands into one block. Its bands may hold sub-reports again, since they
// go through BuildBand, which calls back here.
Block Engine::BuildSubReport(const Component &c, double left)
{
    Block block;
    const Pipeline *p = m_data.Find(c.pipeline);
    if (!p)
        return block;
    // A sub-report on a pipeline already printing shows its current record.
    const bool current = std::any_of(m_frames.begin(), m_frames.end(),
                                     [p](const Frame &f) { return f.pipeline == p; });
    QList<int> rows = current ? QList<int>{RowOf(p)} : RowsInContext(p);
    rows.removeAll(-1);
    if (rows.isEmpty()) {
        // Nothing is added for an empty pipeline, or the bands print once with empty fields,
        // depending on the pipeline's own setting.
        if (p->skipWhenEmpty)
            return block;
        rows << -1;
    }
    // The row is on the stack only while its band is built, so fields and deeper linked pipelines
    // resolve to it. Heights add up: a 5 mm title and three 4 mm details put the last detail at 13
    // mm and end at 17 mm.
    auto add = [&](const Band &band, int row) {
        m_frames.push_back({p, row});
        Block b = BuildBand(band, left);
        m_frames.pop_back();
        for (LayoutItem &item : b.items) {
            item.rect.translate(0, block.height);
            block.items << std::move(item);
        }
        block.height += b.height;
    };
    for (const Band &band : c.bands) {
        if (band.kind == BandKind::Detail) {
            for (int r : rows)
                add(band, r);
        } else {
            // Bands other than the detail print once, where they stand in the template, and read
            // the first row.
            add(band, rows.first());
        }
    }
    return block;
}

// Builds each visible component at its designed place, works out how far grown ones push the
// others down, and merges the result into one block. Nothing is placed on a page yet, so the final
// height is known before Place decides on a break.
Block Engine::BuildBand(const Band &band, double left)
{
    struct Placed
    {
        const Component *c;
        Block block;
        // The height after building; compared with the designed height, it tells how much the
        // component grew.
        double height;
    };
    std::vector<Placed> placed;
    for (const Component &c : band.components) {
        if (!c.visible)
            continue;
        Placed p{&c, {}, c.height};
        switch (c.kind) {
        case ComponentKind::Label:
            TextItems(c, c.caption, left, p.block, p.height);
            break;
        case ComponentKind::DataText:
            TextItems(c, FieldText(c), left, p.block, p.height);
            break;
        case ComponentKind::Memo: {
            QString text = c.pipeline.isEmpty() ? c.caption : FieldText(c);
            // Cut before measuring, so a huge memo cannot make the line breaking run on.
            text.truncate(m_options.maxMemoChars);
            TextItems(c, text, left, p.block, p.height);
            break;
        }
        case ComponentKind::SystemVariable: {
            QString text;
            switch (c.system) {
            case SystemKind::PageNumber:
                text = kPageMark;
                break;
            case SystemKind::PageCount:
                text = kCountMark;
                break;
            case SystemKind::PageOfPages:
                text = kPageMark + QStringLiteral(" / ") + kCountMark;
                break;
            case SystemKind::PrintDate:
                // The time comes from the options, not the clock, so each page and each repeated
                // pass shows the same moment.
                text = FormatSettings::FormatDateTime(
                    c.format.isEmpty() ? QStringLiteral("dd/mm/yyyy") : c.format, m_options.now);
                break;
            case SystemKind::PrintTime:
                text = FormatSettings::FormatDateTime(
                    c.format.isEmpty() ? QStringLiteral("hh:nn:ss") : c.format, m_options.now);
                break;
            }
            TextItems(c, text, left, p.block, p.height);
            break;
        }
        case ComponentKind::Aggregate:
            TextItems(c, AggregateText(c, band.kind), left, p.block, p.height);
            break;
        case ComponentKind::Barcode: {
            const QString value = c.pipeline.isEmpty() ? c.caption : FieldText(c);
            // A value that yields no image leaves the spot empty; the band's height is unaffected.
            const QImage image = RenderBarcode(c.barcode, value);
            if (!image.isNull()) {
                LayoutItem item;
                item.kind = LayoutItem::Kind::Image;
                item.component = c.name;
                item.text = value;
                item.image = image;
                item.rect = QRectF(left + c.x, c.y, c.width, c.height);
                p.block.items << item;
            }
            break;
        }
        case ComponentKind::Line:
        case ComponentKind::Rectangle:
        case ComponentKind::Image: {
            LayoutItem item;
            item.kind = c.kind == ComponentKind::Line        ? LayoutItem::Kind::Line
                        : c.kind == ComponentKind::Rectangle ? LayoutItem::Kind::Rectangle
                                                             : LayoutItem::Kind::Image;
            item.component = c.name;
            item.penWidth = c.penWidth;
            item.image = c.image;
            item.rect = QRectF(left + c.x, c.y, c.width, c.height);
            p.block.items << item;
            break;
        }
        case ComponentKind::SubReport: {
            // The horizontal offset is passed down and ends up in the items, so only c.y remains
            // to be added here. The height is what the bands used, which may be less than
            // designed; what stands below does not move up then.
            Block sub = BuildSubReport(c, left + c.x);
            for (LayoutItem &item : sub.items)
                item.rect.translate(0, c.y);
            p.block.items = std::move(sub.items);
            p.height = sub.height;
            break;
        }
        }
        placed.push_back(std::move(p));
    }
    // What stands below a grown component moves down with it; taken from the
    // top, so a chain of them moves as one.
    std::vector<size_t> order(placed.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Sorting by designed top means a component's own shift is final before those below it use it.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t l, size_t r) { return placed[l].c->y < placed[r].c->y; });
    std::vector<double> shift(placed.size(), 0);
    for (size_t n = 0; n < order.size(); ++n) {
        const size_t i = order[n];
        for (size_t m = 0; m < n; ++m) {
            const size_t j = order[m];
            const Component &above = *placed[j].c;
            const double growth = placed[j].height - above.height;
            // Only components wholly below a grown one move; those beside it stay. Example: A
            // grows by 7, B below it by 3. B shifts 7, and C below both shifts max(7, 7 + 3) = 10.
            if (growth > 0 && above.y + above.height <= placed[i].c->y + 1e-9)
                shift[i] = std::max(shift[i], shift[j] + growth);
        }
    }
    Block block;
    block.height = band.height;
    for (size_t i = 0; i < placed.size(); ++i) {
        const Component &c = *placed[i].c;
        for (LayoutItem &item : placed[i].block.items) {
            item.rect.translate(0, shift[i]);
            block.items << std::move(item);
        }
        // The band grows only for components that grew or moved, unless it stretches. In a 10 mm
        // band, a component at y 4 that grew from 5 to 12 makes the height 16.
        if (placed[i].height > c.height || shift[i] > 0 || band.stretch)
            block.height = std::max(block.height, c.y + shift[i] + placed[i].height);
    }
    static const char *kBandNames[] = {"title",      "pageHeader",  "detail",     "summary",
                                       "pageFooter", "groupHeader", "groupFooter"};
    for (LayoutItem &item : block.items) {
        // Items from a sub-report already carry the name of their inner band and keep it.
        if (item.band.isEmpty())
            item.band = QLatin1String(kBandNames[int(band.kind)]);
    }
    return block;
}

// ---------------------------------------------------------------- pages

const Band *FindBand(const std::vector<Band> &bands, BandKind kind)
{
    // The first band of a kind wins. Group bands are not looked up this way, as there may be
    // several per report.
    for (const Band &b : bands) {
        if (b.kind == kind)
            return &b;
    }
    return nullptr;
}

void Engine::StartPage()
{
    // Tested before a page is added, so the limit itself may be reached but not passed.
    if (int(m_doc.pages.size()) >= m_options.maxPages) {
        m_doc.error =
            TemplateError(QStringLiteral("sayfa sınırı (%1) aşıldı").arg(m_options.maxPages));
        m_stop = true;
        return;
    }
    const PageSetup &page = m_report.page;
    LayoutPage p;
    p.width = page.PaperWidth();
    p.height = page.PaperHeight();
    m_doc.pages << p;
    m_pageOpen = true;
    m_recordsOnPage = 0;
    // The page was appended above because the first-page tests for header and footer look at the
    // number of pages.
    m_y = page.marginTop;
    // A last-page-only footer keeps no room free: the last page is known only
    // at the end, and the footer moves to a page of its own when it lacks room.
    double footer = 0;
    if (const Band *f = FindBand(m_report.bands, BandKind::PageFooter)) {
        // Room is reserved only on pages where the footer prints: 297 mm of paper, a 10 mm margin
        // and a 15 mm footer end the body at 272 mm; without the footer it ends at 287 mm.
        if (f->printOn != PrintOn::LastPage && FooterPrints(*f, false))
            footer = f->height;
    }
    m_bodyBottom = page.PaperHeight() - page.marginBottom - footer;
    if (const Band *h = FindBand(m_report.bands, BandKind::PageHeader)) {
        const int number = int(m_doc.pages.size());
        const bool prints = h->printOn == PrintOn::AllPages ||
                            (h->printOn == PrintOn::FirstPage && number == 1) ||
                            (h->printOn == PrintOn::LastPage && number == m_lastHeaderPage);
        if (prints) {
            // Built when the page opens, so a total in the header covers the rows of earlier pages
            // only.
            Block b = BuildBand(*h, page.marginLeft);
            for (LayoutItem &item : b.items) {
                item.rect.translate(0, m_y);
                m_doc.pages.last().items << std::move(item);
            }
            m_y += b.height;
        }
    }
    m_bodyTop = m_y;
}

// Prints the footer and fixes the page's final height. The footer is built only now, so its totals
// include the rows placed on this page.
void Engine::ClosePage(bool last)
{
    if (!m_pageOpen)
        return;
    m_pageOpen = false;
    const PageSetup &page = m_report.page;
    LayoutPage &p = m_doc.pages.last();
    double end = m_y;
    if (const Band *f = FindBand(m_report.bands, BandKind::PageFooter)) {
        // On sheets the footer stands at the bottom margin; on a roll it follows the content
        // directly.
        const double top =
            page.continuousRoll ? m_y : page.PaperHeight() - page.marginBottom - f->height;
        if (FooterPrints(*f, last)) {
            Block b = BuildBand(*f, page.marginLeft);
            for (LayoutItem &item : b.items) {
                item.rect.translate(0, top);
                p.items << std::move(item);
            }
            end = top + b.height;
        }
    }
    // A roll is cut after its content, never fed to its full length.
    if (page.continuousRoll)
        p.height = std::min(page.PaperHeight(), end + page.marginBottom);
}

bool Engine::FooterPrints(const Band &footer, bool last) const
{
    return footer.printOn == PrintOn::AllPages ||
           (footer.printOn == PrintOn::FirstPage && m_doc.pages.size() == 1) ||
           (footer.printOn == PrintOn::LastPage && last);
}

// Puts a block at the current position, moving it whole to a new page when it fits there and
// cutting it over several pages when it does not. Each turn of the loop places something, opens a
// page or stops at the page limit.
void Engine::Place(Block block)
{
    if (m_pendingBreak) {
        m_pendingBreak = false;
        // A break asked for on a page that is still empty is dropped.
        if (!PageIsEmpty()) {
            ClosePage(false);
            StartPage();
        }
    }
    while (!m_stop) {
        const double room = m_bodyBottom - m_y;
        if (block.height <= room + 1e-9) {
            for (LayoutItem &item : block.items) {
                item.rect.translate(0, m_y);
                m_doc.pages.last().items << std::move(item);
            }
            m_y += block.height;
            return;
        }
        const double fresh = m_bodyBottom - m_bodyTop;
        // Only a page with content is left behind; on an empty one a new page would bring no gain.
        // The loop measures again afterwards, since the next page's header may differ.
        if (!PageIsEmpty() && block.height <= fresh + 1e-9) {
            ClosePage(false);
            StartPage();
            continue;
        }
        // Taller than a page: cut between items, at the top of the first one
        // that would cross the page's end.
        double cut = room;
        // With 20 mm of room and 8 mm lines at 0, 8 and 16, the third would cross, so the cut is
        // at 16: two lines stay, and the third starts the next page at 0.
        for (const LayoutItem &item : block.items) {
            if (item.rect.top() < cut - 1e-9 && item.rect.bottom() > cut + 1e-9)
                cut = item.rect.top();
        }
        // The crossing item starts at the very top, so no cut can spare it. It first gets a fresh
        // page; if it is too tall even there, it runs over the page's end.
        if (cut <= 1e-9) {
            if (!PageIsEmpty()) {
                ClosePage(false);
                StartPage();
                continue;
            }
            // A cut of at least 1 mm shortens the block on each turn; with a cut of 0 the loop
            // would repeat the same block on new pages.
            cut = std::max(room, 1.0);
        }
        QList<LayoutItem> rest;
        for (LayoutItem &item : block.items) {
            if (item.rect.top() < cut - 1e-9) {
                item.rect.translate(0, m_y);
                m_doc.pages.last().items << std::move(item);
            } else {
                item.rect.translate(0, -cut);
                rest << std::move(item);
            }
        }
        block.items = std::move(rest);
        block.height -= cut;
        ClosePage(false);
        StartPage();
    }
}

// Places a band of the template with its breaks. Both breaks are only noted here; Place carries
// them out when a block arrives.
void Engine::PlaceBand(const Band &band)
{
    if (m_stop)
        return;
    if (band.breakBefore && !PageIsEmpty())
        m_pendingBreak = true;
    Place(BuildBand(band, m_report.page.marginLeft));
    if (band.breakAfter)
        m_pendingBreak = true;
}

void Engine::DetailLoop()
{
    const Band *detail = FindBand(m_report.bands, BandKind::Detail);
    // One level per group field, outermost first, as the bands first name them.
    QStringList levels;
    for (const Band &b : m_report.bands) {
        if ((b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter) &&
            !levels.contains(b.groupField))
            levels << b.groupField;
    }
    QList<int> rows;
    // A report without a driving pipeline prints its detail once. One that names a pipeline that
    // is not found gets no rows at all.
    if (m_report.mainPipeline.isEmpty()) {
        rows << -1;
    } else if (m_main) {
        rows = RowsInContext(m_main);
        if (rows.isEmpty() && !m_main->skipWhenEmpty)
            rows << -1;
    }
    QList<int> fieldOf;
    for (const QString &field : levels)
        fieldOf << (m_main ? m_main->FieldIndex(field) : -1);
    // Group values are compared as text. An undeclared group field is always empty, so all rows
    // fall into one group.
    auto key = [&](int level, int row) {
        const int f = fieldOf[level];
        return f < 0 || row < 0 ? QString() : m_main->rows[row].value(f).toString();
    };
    // The outermost level whose value changes at row i; levels.size() when none.
    auto changed = [&](int i) {
        // The first row opens every level. For levels country, city and rows (A,x), (A,y), (B,y)
        // the results are 0, 1, 0: the last row starts a new city group although the city stays
        // the same.
        if (i == 0)
            return 0;
        for (int l = 0; l < levels.size(); ++l) {
            if (key(l, rows[i]) != key(l, rows[i - 1]))
                return int(l);
        }
        return int(levels.size());
    };
    QList<QList<int>> groupRows(levels.size());
    auto placeGroupBands = [&](int level, BandKind kind, int row) {
        // Aggregates in group bands read these rows, and fields read the pushed row: the first of
        // the group for headers, the last for footers.
        m_groupRows = groupRows[level];
        m_frames.push_back({m_main, row});
        for (const Band &b : m_report.bands) {
            if (b.kind == kind && b.groupField == levels[level])
                PlaceBand(b);
        }
        m_frames.pop_back();
    };
    for (int i = 0; i < rows.size() && !m_stop; ++i) {
        const int row = rows[i];
        const int from = changed(i);
        for (int l = from; l < levels.size(); ++l) {
            groupRows[l].clear();
            // The group's rows are gathered ahead, so a header can show the total. In the example
            // above, country A collects rows 1 and 2, and its first city only row 1.
            for (int j = i; j < rows.size() && (j == i || changed(j) > l); ++j)
                groupRows[l] << rows[j];
            placeGroupBands(l, BandKind::GroupHeader, row);
        }
        if (detail) {
            // Breaks by count even when there is room; StartPage sets the count back to 0.
            if (detail->recordsPerPage > 0 && m_recordsOnPage >= detail->recordsPerPage) {
                ClosePage(false);
                StartPage();
            }
            if (detail->breakBefore && !PageIsEmpty())
                m_pendingBreak = true;
            // A running total in the row counts the row; a page that the row
            // moves off does not.
            if (row >= 0)
                m_mainPrinted << row;
            m_frames.push_back({m_main, row});
            Block block = BuildBand(*detail, m_report.page.marginLeft);
            m_frames.pop_back();
            if (row >= 0)
                m_mainPrinted.removeLast();
            // Place may close the page and print its footer. With 10 and 20 on the page and 30
            // moving to the next, the footer shows 30 while a running total in the moved row shows
            // 60.
            Place(std::move(block));
            if (row >= 0)
                m_mainPrinted << row;
            if (detail->breakAfter)
                m_pendingBreak = true;
            // Counted after placing, so a row that moved to a new page is the first of that page.
            ++m_recordsOnPage;
        }
        // After the last row every level closes. Otherwise the levels from the first change
        // inwards close, innermost first, the reverse of how the headers opened.
        const int next = i + 1 < rows.size() ? changed(i + 1) : 0;
        for (int l = int(levels.size()) - 1; l >= next; --l)
            placeGroupBands(l, BandKind::GroupFooter, row);
    }
}

// Lays out the whole report once. Page marks are replaced only after the last page is closed,
// since its footer may hold some and the count must be final.
LayoutDocument Engine::Run()
{
    m_main = m_report.mainPipeline.isEmpty() ? nullptr : m_data.Find(m_report.mainPipeline);
    StartPage();
    if (const Band *title = FindBand(m_report.bands, BandKind::Title))
        PlaceBand(*title);
    DetailLoop();
    if (const Band *summary = FindBand(m_report.bands, BandKind::Summary))
        PlaceBand(*summary);
    // A break noted after the last band must not open one more page.
    m_pendingBreak = false;
    // The header this pass was to print on the last page: the content ended
    // before that page, so the header stands on a page of its own.
    if (!m_stop && m_lastHeaderPage > int(m_doc.pages.size())) {
        ClosePage(false);
        StartPage();
    }
    if (const Band *f = FindBand(m_report.bands, BandKind::PageFooter);
        !m_stop && f && f->printOn == PrintOn::LastPage && !PageIsEmpty() &&
        m_y + f->height > m_report.page.PaperHeight() - m_report.page.marginBottom + 1e-9) {
        ClosePage(false);
        StartPage();
    }
    if (m_stop) {
        // Half a report is not handed out: past the page limit the result has the error and no
        // pages.
        m_doc.pages.clear();
        return m_doc;
    }
    ClosePage(true);
    const QString count = QString::number(m_doc.pages.size());
    for (int i = 0; i < m_doc.pages.size(); ++i) {
        const QString number = QString::number(i + 1);
        for (LayoutItem &item : m_doc.pages[i].items) {
            // Barcode values are left alone; only text items can hold marks.
            if (item.kind == LayoutItem::Kind::Text && item.text.contains(QChar(0x01))) {
                item.text.replace(kPageMark, number);
                item.text.replace(kCountMark, count);
            }
        }
    }
    return m_doc;
}

} // namespace

LayoutDocument LayOut(const ReportTemplate &report, const ReportData &data,
                      const LayoutOptions &options)
{
    // With no last page given, a last-page-only header prints nowhere in this pass, which just
    // counts the pages.
    LayoutDocument doc = Engine(report, data, options).Run();
    const Band *header = FindBand(report.bands, BandKind::PageHeader);
    if (!header || header->printOn != PrintOn::LastPage)
        return doc;
    // Which page is last is known only after a pass; the header on it can
    // push content onto one more page, which the next pass finds. A third
    // pass at most: the content then fits the pages without the header.
    for (int pass = 0; pass < 3 && doc.ok(); ++pass) {
        const int last = int(doc.pages.size());
        doc = Engine(report, data, options, last).Run();
        // The count held, so the header is on the true last page. Example: 3 pages at first, the
        // header on page 3 pushes content onto a 4th, and the next pass prints it on page 4 and
        // ends with 4.
        if (int(doc.pages.size()) == last)
            break;
    }
    return doc;
}

} // namespace report
