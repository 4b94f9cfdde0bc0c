/*
 * Reads a report design from XML, plain or compressed, into a ReportTemplate, and offers a few
 * edits on the result. ReadTemplateFile hands its bytes to ReadTemplate, which checks size and
 * packing and then runs a Parser over the XML. The Parser descends from the report to its bands,
 * their components and, through subreports, to bands again, with one forward-only reader shared by
 * all its methods. TemplateLimits bounds the input size, nesting, component count and images along
 * the way. Labels in the finished tree are reached by a recursive walk over the same structure.
 */
#include "ReportTemplate.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QSet>
#include <QXmlStreamReader>
#include <QtEndian>

#include <cmath>

namespace report {

QString TemplateError(const QString &detail)
{
    return QStringLiteral("Rapor şablonu okunamadı: ") + detail;
}

namespace {

// Names are matched exactly, so "pageheader" is unknown. The hash is built on first use and never
// changed, which keeps the iterators ReadBand takes from it valid.
const QHash<QString, BandKind> &BandKinds()
{
    static const QHash<QString, BandKind> kinds{
        {QStringLiteral("title"), BandKind::Title},
        {QStringLiteral("pageHeader"), BandKind::PageHeader},
        {QStringLiteral("detail"), BandKind::Detail},
        {QStringLiteral("summary"), BandKind::Summary},
        {QStringLiteral("pageFooter"), BandKind::PageFooter},
        {QStringLiteral("groupHeader"), BandKind::GroupHeader},
        {QStringLiteral("groupFooter"), BandKind::GroupFooter},
    };
    return kinds;
}

// A component's kind comes from its element name, unlike a band's, which comes from the type
// attribute.
const QHash<QString, ComponentKind> &ComponentKinds()
{
    static const QHash<QString, ComponentKind> kinds{
        {QStringLiteral("label"), ComponentKind::Label},
        {QStringLiteral("text"), ComponentKind::DataText},
        {QStringLiteral("memo"), ComponentKind::Memo},
        {QStringLiteral("system"), ComponentKind::SystemVariable},
        {QStringLiteral("aggregate"), ComponentKind::Aggregate},
        {QStringLiteral("barcode"), ComponentKind::Barcode},
        {QStringLiteral("line"), ComponentKind::Line},
        {QStringLiteral("rect"), ComponentKind::Rectangle},
        {QStringLiteral("image"), ComponentKind::Image},
        {QStringLiteral("subreport"), ComponentKind::SubReport},
    };
    return kinds;
}

// One set serves all component kinds: a line with a "format" passes and the value is merely
// stored. Only "kind" is checked further, in ReadComponent. A new attribute must be added here as
// well as read there, or templates that use it are refused.
const QSet<QString> kComponentAttributes{
    QStringLiteral("name"),     QStringLiteral("x"),      QStringLiteral("y"),
    QStringLiteral("width"),    QStringLiteral("height"), QStringLiteral("font"),
    QStringLiteral("size"),     QStringLiteral("bold"),   QStringLiteral("italic"),
    QStringLiteral("align"),    QStringLiteral("wrap"),   QStringLiteral("stretch"),
    QStringLiteral("visible"),  QStringLiteral("rtl"),    QStringLiteral("caption"),
    QStringLiteral("pipeline"), QStringLiteral("field"),  QStringLiteral("format"),
    QStringLiteral("kind"),     QStringLiteral("pen"),    QStringLiteral("data"),
};

const QSet<QString> kBandAttributes{
    QStringLiteral("type"),       QStringLiteral("height"),         QStringLiteral("stretch"),
    QStringLiteral("printOn"),    QStringLiteral("breakBefore"),    QStringLiteral("breakAfter"),
    QStringLiteral("groupField"), QStringLiteral("recordsPerPage"),
};

const QSet<QString> kPageAttributes{
    QStringLiteral("width"),        QStringLiteral("height"),    QStringLiteral("orientation"),
    QStringLiteral("marginLeft"),   QStringLiteral("marginTop"), QStringLiteral("marginRight"),
    QStringLiteral("marginBottom"), QStringLiteral("printer"),   QStringLiteral("bin"),
    QStringLiteral("roll"),
};

const QSet<QString> kReportAttributes{QStringLiteral("version"), QStringLiteral("twoPass"),
                                      QStringLiteral("mainPipeline")};

// Each Read method is entered with the reader on its element's start tag and, when it succeeds,
// leaves it on the matching end tag. Attributes belong to the current start tag, so they must all
// be read before Next() moves on. The reader cannot go back, so a Parser serves for one Run.
class Parser
{
public:
    Parser(const QByteArray &xml, const TemplateLimits &limits)
        : m_xml(xml)
        , m_limits(limits)
    {
    }

    TemplateResult Run();

private:
    // Keeps the first error, the one nearest the cause, with the line the reader had reached.
    // Returns false so that callers can write `return Fail(...)` or chain it after ||.
    bool Fail(const QString &detail)
    {
        if (m_error.isEmpty())
            m_error = detail + QStringLiteral(" (satır %1)").arg(m_xml.lineNumber());
        return false;
    }
    bool Next(); // next element start or end, refusing DTDs and entities
    bool CheckAttributes(const QSet<QString> &allowed);
    bool Number(const QString &name, double &out, double least, bool strictlyAbove = false);
    bool Flag(const QString &name, bool &out);
    QString Text(const QString &name) const { return m_xml.attributes().value(name).toString(); }
    bool ReadPage(PageSetup &page);
    bool ReadBands(std::vector<Band> &bands, int depth, bool sub);
    bool ReadBand(Band &band, int depth, bool sub);
    bool ReadComponent(Component &c, ComponentKind kind, int depth);

    QXmlStreamReader m_xml;
    TemplateLimits m_limits;
    QString m_error;
    // Counted over the whole template, subreports included, and never reset for a new band.
    int m_components = 0;
};

// Blanks, comments and other tokens without content are passed over. Reaching the end here is an
// error, because callers ask for a next element only while one is still open or the root is yet to
// come.
bool Parser::Next()
{
    while (!m_xml.atEnd()) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::StartElement:
        case QXmlStreamReader::EndElement:
            return true;
        case QXmlStreamReader::DTD:
            return Fail(QStringLiteral("DTD kabul edilmez"));
        case QXmlStreamReader::EntityReference:
            return Fail(QStringLiteral("varlık başvurusu kabul edilmez"));
        case QXmlStreamReader::Characters:
            if (!m_xml.isWhitespace())
                return Fail(QStringLiteral("beklenmeyen metin"));
            break;
        case QXmlStreamReader::Invalid:
            return Fail(m_xml.errorString());
        default:
            break;
        }
    }
    if (m_xml.hasError())
        return Fail(m_xml.errorString());
    return Fail(QStringLiteral("belge eksik bitiyor"));
}

// Refuses a misspelt attribute by name, where ignoring it would quietly leave the field at its
// default.
bool Parser::CheckAttributes(const QSet<QString> &allowed)
{
    for (const QXmlStreamAttribute &a : m_xml.attributes()) {
        if (!allowed.contains(a.name().toString()))
            return Fail(QStringLiteral("bilinmeyen nitelik \"%1\" <%2>")
                            .arg(a.name().toString(), m_xml.name().toString()));
    }
    return true;
}

// A missing attribute is no error and leaves `out` at the caller's default; an empty one is
// refused. `least` itself is allowed unless strictlyAbove is set, so a margin may be 0 but a page
// width may not. The decimal sign is a point in any locale: "12.5" is read, "12,5" is refused.
bool Parser::Number(const QString &name, double &out, double least, bool strictlyAbove)
{
    if (!m_xml.attributes().hasAttribute(name))
        return true;
    bool ok = false;
    const double v = m_xml.attributes().value(name).toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < least || (strictlyAbove && v <= least) || v > 100000)
        return Fail(QStringLiteral("geçersiz değer %1=\"%2\"").arg(name, Text(name)));
    out = v;
    return true;
}

// Takes just these four spellings, case-sensitive. A missing attribute leaves `out` as it was, so
// defaults must be set before the call.
bool Parser::Flag(const QString &name, bool &out)
{
    if (!m_xml.attributes().hasAttribute(name))
        return true;
    const QString v = Text(name);
    if (v == QLatin1String("true") || v == QLatin1String("1"))
        out = true;
    else if (v == QLatin1String("false") || v == QLatin1String("0"))
        out = false;
    else
        return Fail(QStringLiteral("geçersiz değer %1=\"%2\"").arg(name, v));
    return true;
}

// The steps are chained through `ok`, so the first one that fails keeps the later checks from
// running. The version is checked before any other setting is read.
TemplateResult Parser::Run()
{
    ReportTemplate t;
    bool ok = Next() && m_xml.isStartElement();
    if (ok && m_xml.name() != QLatin1String("report"))
        ok = Fail(QStringLiteral("kök öğe <report> değil"));
    ok = ok && CheckAttributes(kReportAttributes);
    if (ok) {
        bool vok = false;
        // A missing version fails too, since toInt does not accept an empty text.
        t.version = m_xml.attributes().value(QStringLiteral("version")).toInt(&vok);
        if (!vok || t.version != 1)
            ok = Fail(
                QStringLiteral("desteklenmeyen sürüm \"%1\"").arg(Text(QStringLiteral("version"))));
    }
    ok = ok && Flag(QStringLiteral("twoPass"), t.twoPass);
    t.mainPipeline = Text(QStringLiteral("mainPipeline"));
    bool pageSeen = false;
    while (ok && Next()) {
        if (m_xml.isEndElement())
            break;
        // A second <page> falls through to the unknown element branch. The page may also come
        // after bands, as the order is not checked.
        if (m_xml.name() == QLatin1String("page") && !pageSeen) {
            pageSeen = true;
            ok = ReadPage(t.page);
        } else if (m_xml.name() == QLatin1String("band")) {
            t.bands.emplace_back();
            ok = ReadBand(t.bands.back(), 1, false);
        } else {
            ok = Fail(QStringLiteral("bilinmeyen öğe <%1>").arg(m_xml.name().toString()));
        }
    }
    if (ok) {
        // Nothing may follow the root but comments and blanks.
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement || token == QXmlStreamReader::DTD) {
                ok = Fail(QStringLiteral("kökten sonra içerik"));
                break;
            }
        }
        if (ok && m_xml.hasError())
            ok = Fail(m_xml.errorString());
    }
    if (!ok)
        return {std::nullopt, TemplateError(m_error)};
    return {std::move(t), QString()};
}

bool Parser::ReadPage(PageSetup &page)
{
    if (!CheckAttributes(kPageAttributes) ||
        !Number(QStringLiteral("width"), page.width, 0, true) ||
        !Number(QStringLiteral("height"), page.height, 0, true) ||
        !Number(QStringLiteral("marginLeft"), page.marginLeft, 0) ||
        !Number(QStringLiteral("marginTop"), page.marginTop, 0) ||
        !Number(QStringLiteral("marginRight"), page.marginRight, 0) ||
        !Number(QStringLiteral("marginBottom"), page.marginBottom, 0) ||
        !Flag(QStringLiteral("roll"), page.continuousRoll))
        return false;
    const QString orientation = Text(QStringLiteral("orientation"));
    if (orientation == QLatin1String("landscape"))
        page.landscape = true;
    else if (!orientation.isEmpty() && orientation != QLatin1String("portrait"))
        return Fail(QStringLiteral("geçersiz yön \"%1\"").arg(orientation));
    // Tested for presence, so that printer="" replaces the default with an empty name while a
    // missing attribute keeps it. The bin has no such distinction.
    if (m_xml.attributes().hasAttribute(QStringLiteral("printer")))
        page.printer = Text(QStringLiteral("printer"));
    page.bin = Text(QStringLiteral("bin"));
    // Comes after size and orientation have been read. Equality counts as too large, as it leaves
    // no room to print: margins of 105 and 105 are refused when PaperWidth() is 210.
    if (page.marginLeft + page.marginRight >= page.PaperWidth() ||
        page.marginTop + page.marginBottom >= page.PaperHeight())
        return Fail(QStringLiteral("kenar boşlukları sayfadan büyük"));
    // The reader reports an end element for <page/> as well, so both spellings of an empty page
    // pass.
    if (!Next())
        return false;
    return m_xml.isEndElement() || Fail(QStringLiteral("<page> boş olmalı"));
}

// Calls itself through ReadComponent when a subreport holds bands. Bands of the report have depth
// 1 and those of a subreport one more than the band around it; with a maxDepth of 2, a subreport
// inside a subreport may have no bands.
bool Parser::ReadBand(Band &band, int depth, bool sub)
{
    if (depth > m_limits.maxDepth)
        return Fail(QStringLiteral("iç içe bantlar çok derin"));
    if (!CheckAttributes(kBandAttributes))
        return false;
    const QString type = Text(QStringLiteral("type"));
    const auto kind = BandKinds().constFind(type);
    if (kind == BandKinds().constEnd())
        return Fail(QStringLiteral("bilinmeyen bant türü \"%1\"").arg(type));
    band.kind = *kind;
    // A subreport keeps only the title, detail and summary bands; page and group bands are refused
    // there by name.
    if (sub && band.kind != BandKind::Title && band.kind != BandKind::Detail &&
        band.kind != BandKind::Summary)
        return Fail(QStringLiteral("alt raporda \"%1\" bandı olmaz").arg(type));
    double records = 0;
    if (!Number(QStringLiteral("height"), band.height, 0) ||
        !Flag(QStringLiteral("stretch"), band.stretch) ||
        !Flag(QStringLiteral("breakBefore"), band.breakBefore) ||
        !Flag(QStringLiteral("breakAfter"), band.breakAfter) ||
        !Number(QStringLiteral("recordsPerPage"), records, 0))
        return false;
    // Number allows at most 100000, so the cast fits. A fraction is cut off: 2.9 becomes 2.
    band.recordsPerPage = int(records);
    band.groupField = Text(QStringLiteral("groupField"));
    if ((band.kind == BandKind::GroupHeader || band.kind == BandKind::GroupFooter) &&
        band.groupField.isEmpty())
        return Fail(QStringLiteral("grup bandında groupField yok"));
    const QString printOn = Text(QStringLiteral("printOn"));
    if (printOn == QLatin1String("first"))
        band.printOn = PrintOn::FirstPage;
    else if (printOn == QLatin1String("last"))
        band.printOn = PrintOn::LastPage;
    else if (!printOn.isEmpty() && printOn != QLatin1String("all"))
        return Fail(QStringLiteral("geçersiz printOn \"%1\"").arg(printOn));
    while (Next()) {
        if (m_xml.isEndElement())
            return true;
        const auto ck = ComponentKinds().constFind(m_xml.name().toString());
        if (ck == ComponentKinds().constEnd())
            return Fail(QStringLiteral("bilinmeyen öğe <%1>").arg(m_xml.name().toString()));
        // Counted before the component is added and read, so the limit holds while the tree grows.
        if (++m_components > m_limits.maxComponents)
            return Fail(QStringLiteral("bileşen sayısı sınırı aşıldı"));
        // Filled in place. The reference from back() stays good during the call because nested
        // bands are appended to the component's own list, not to this one.
        band.components.emplace_back();
        if (!ReadComponent(band.components.back(), *ck, depth))
            return false;
    }
    return false;
}

// Reads what all kinds share first, then what depends on the kind, and last the children. Only a
// subreport may have any.
bool Parser::ReadComponent(Component &c, ComponentKind kind, int depth)
{
    c.kind = kind;
    // A memo wraps and stretches unless told otherwise. These defaults must precede the Flag calls
    // below, which change them only when the attribute is there.
    c.stretch = kind == ComponentKind::Memo;
    c.wordWrap = kind == ComponentKind::Memo;
    if (!CheckAttributes(kComponentAttributes) || !Number(QStringLiteral("x"), c.x, 0) ||
        !Number(QStringLiteral("y"), c.y, 0) || !Number(QStringLiteral("width"), c.width, 0) ||
        !Number(QStringLiteral("height"), c.height, 0) ||
        !Number(QStringLiteral("size"), c.font.size, 0, true) ||
        !Number(QStringLiteral("pen"), c.penWidth, 0) ||
        !Flag(QStringLiteral("bold"), c.font.bold) ||
        !Flag(QStringLiteral("italic"), c.font.italic) ||
        !Flag(QStringLiteral("wrap"), c.wordWrap) || !Flag(QStringLiteral("stretch"), c.stretch) ||
        !Flag(QStringLiteral("visible"), c.visible) || !Flag(QStringLiteral("rtl"), c.rightToLeft))
        return false;
    c.name = Text(QStringLiteral("name"));
    if (m_xml.attributes().hasAttribute(QStringLiteral("font")))
        c.font.family = Text(QStringLiteral("font"));
    c.caption = Text(QStringLiteral("caption"));
    c.pipeline = Text(QStringLiteral("pipeline"));
    c.field = Text(QStringLiteral("field"));
    c.format = Text(QStringLiteral("format"));
    const QString align = Text(QStringLiteral("align"));
    if (align == QLatin1String("center"))
        c.align = Align::Center;
    else if (align == QLatin1String("right"))
        c.align = Align::Right;
    else if (!align.isEmpty() && align != QLatin1String("left"))
        return Fail(QStringLiteral("geçersiz hizalama \"%1\"").arg(align));
    const QString k = Text(QStringLiteral("kind"));
    if (kind == ComponentKind::SystemVariable) {
        static const QHash<QString, SystemKind> kinds{
            {QStringLiteral("page"), SystemKind::PageNumber},
            {QStringLiteral("pageCount"), SystemKind::PageCount},
            {QStringLiteral("pageOfPages"), SystemKind::PageOfPages},
            {QStringLiteral("date"), SystemKind::PrintDate},
            {QStringLiteral("time"), SystemKind::PrintTime}};
        // "kind" is required for a system variable, aggregate or barcode: without it `k` is empty
        // and not in the hash.
        if (!kinds.contains(k))
            return Fail(QStringLiteral("bilinmeyen sistem değişkeni \"%1\"").arg(k));
        c.system = kinds.value(k);
    } else if (kind == ComponentKind::Aggregate) {
        static const QHash<QString, AggregateKind> kinds{
            {QStringLiteral("sum"), AggregateKind::Sum},
            {QStringLiteral("count"), AggregateKind::Count},
            {QStringLiteral("min"), AggregateKind::Min},
            {QStringLiteral("max"), AggregateKind::Max}};
        if (!kinds.contains(k))
            return Fail(QStringLiteral("bilinmeyen toplam türü \"%1\"").arg(k));
        c.aggregate = kinds.value(k);
    } else if (kind == ComponentKind::Barcode) {
        static const QHash<QString, BarcodeKind> kinds{
            {QStringLiteral("qr"), BarcodeKind::Qr},
            {QStringLiteral("code128"), BarcodeKind::Code128},
            {QStringLiteral("ean13"), BarcodeKind::Ean13}};
        if (!kinds.contains(k))
            return Fail(QStringLiteral("bilinmeyen barkod türü \"%1\"").arg(k));
        c.barcode = kinds.value(k);
    } else if (!k.isEmpty()) {
        // The shared attribute set lets "kind" through for every component, so it is refused here
        // for those that have no use for it.
        return Fail(
            QStringLiteral("bilinmeyen nitelik \"kind\" <%1>").arg(m_xml.name().toString()));
    }
    // Lines may have no width or height, as a horizontal or vertical one does. A subreport is
    // exempt too; the rest need a real box.
    const bool boxed = kind != ComponentKind::Line;
    if (boxed && kind != ComponentKind::SubReport && (c.width <= 0 || c.height <= 0))
        return Fail(QStringLiteral("\"%1\" bileşeninin boyu sıfır").arg(c.name));
    if (kind == ComponentKind::Image) {
        const QByteArray encoded = m_xml.attributes().value(QStringLiteral("data")).toLatin1();
        // Checked before decoding. Base64 turns 3 bytes into 4 characters, so a limit of 300 bytes
        // allows 400 characters, plus 4 to cover rounding and padding.
        if (encoded.size() > m_limits.maxImageBytes * 4 / 3 + 4)
            return Fail(QStringLiteral("resim çok büyük"));
        const QByteArray png = QByteArray::fromBase64(encoded);
        QBuffer buffer;
        buffer.setData(png);
        QImageReader reader(&buffer, "png");
        // Asks for the size before the pixels are decoded, so an image with huge sides is refused
        // without memory being taken for it. The format is fixed to PNG.
        const QSize size = reader.size();
        if (!size.isValid() || size.width() > m_limits.maxImageSide ||
            size.height() > m_limits.maxImageSide)
            return Fail(QStringLiteral("resim okunamadı"));
        c.image = reader.read();
        if (c.image.isNull())
            return Fail(QStringLiteral("resim okunamadı"));
    }
    if (kind == ComponentKind::SubReport) {
        if (c.pipeline.isEmpty())
            return Fail(QStringLiteral("alt raporun pipeline'ı yok"));
        // An empty subreport passes: its end tag comes first and `bands` stays empty.
        while (Next()) {
            if (m_xml.isEndElement())
                return true;
            if (m_xml.name() != QLatin1String("band"))
                return Fail(QStringLiteral("bilinmeyen öğe <%1>").arg(m_xml.name().toString()));
            c.bands.emplace_back();
            if (!ReadBand(c.bands.back(), depth + 1, true))
                return false;
        }
        return false;
    }
    if (!Next())
        return false;
    return m_xml.isEndElement() ||
           Fail(QStringLiteral("bilinmeyen öğe <%1>").arg(m_xml.name().toString()));
}

// Visits a component before those in its subreport bands, otherwise in template order. `f` may
// change a component but must not add or remove bands or components, which would invalidate the
// loops' iterators.
template <typename F> void ForEachComponent(std::vector<Band> &bands, F &&f)
{
    for (Band &b : bands)
        for (Component &c : b.components) {
            f(c);
            ForEachComponent(c.bands, f);
        }
}

} // namespace

// Names need not be unique: each label with this name gets the caption, those in subreports
// included. False means that none matched and nothing changed.
bool ReportTemplate::SetLabelCaption(const QString &name, const QString &caption)
{
    bool found = false;
    ForEachComponent(bands, [&](Component &c) {
        if (c.kind == ComponentKind::Label && c.name == name) {
            c.caption = caption;
            found = true;
        }
    });
    return found;
}

// The pointers lead into this template's own bands. They dangle once the template is destroyed or
// a vector on the way to them reallocates, so use them before adding bands or components.
QList<Component *> ReportTemplate::StaticLabels()
{
    QList<Component *> labels;
    ForEachComponent(bands, [&](Component &c) {
        if (c.kind == ComponentKind::Label)
            labels << &c;
    });
    return labels;
}

// The inverse of the unpacking in ReadTemplate: the magic, then qCompress's output, which begins
// with the unpacked size in four big-endian bytes.
QByteArray CompressTemplate(const QByteArray &xml)
{
    return QByteArray(kCompressedMagic) + qCompress(xml, 9);
}

// `maxBytes` applies twice: to the data as given and, when it is compressed, to the unpacked size
// it declares. The magic is looked for first, because packed data may well contain the zero bytes
// that are refused in plain XML.
TemplateResult ReadTemplate(const QByteArray &data, const TemplateLimits &limits)
{
    if (data.size() > limits.maxBytes)
        return {std::nullopt, TemplateError(QStringLiteral("şablon çok büyük"))};
    QByteArray xml = data;
    if (data.startsWith(kCompressedMagic)) {
        // The magic's closing zero is counted by sizeof but not stored in the data, hence the
        // minus one. At least four bytes must follow for the size to be read.
        const QByteArray packed = data.mid(int(sizeof(kCompressedMagic)) - 1);
        // qCompress puts the unpacked size first: refuse a bomb before unpacking.
        if (packed.size() < 4 ||
            qFromBigEndian<quint32>(packed.constData()) > quint64(limits.maxBytes))
            return {std::nullopt, TemplateError(QStringLiteral("şablon çok büyük"))};
        xml = qUncompress(packed);
        // qUncompress returns an empty array on failure, so a packed empty text is reported as
        // damaged too.
        if (xml.isEmpty())
            return {std::nullopt, TemplateError(QStringLiteral("sıkıştırılmış veri bozuk"))};
    } else if (data.startsWith("TPF0") || data.contains('\0')) {
        // Zero bytes do not occur in UTF-8 XML. UTF-16 text has them in its markup, so it is
        // refused here as well.
        return {std::nullopt, TemplateError(QStringLiteral("bu biçim tanınmıyor"))};
    }
    return Parser(xml, limits).Run();
}

// Checks the size before reading, so an oversized file is never loaded. A file of just maxBytes
// still passes.
TemplateResult ReadTemplateFile(const QString &path, const TemplateLimits &limits)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {std::nullopt, TemplateError(f.errorString())};
    if (f.size() > limits.maxBytes)
        return {std::nullopt, TemplateError(QStringLiteral("şablon çok büyük"))};
    return ReadTemplate(f.readAll(), limits);
}

} // namespace report
