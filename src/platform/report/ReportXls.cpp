/*
 * Turns a laid-out document into an Excel 97-2003 file held in memory, then saves it through
 * QSaveFile. SheetRowsWithin supplies the rows, BiffStream writes them as one run of BIFF8
 * records, and CompoundFile wraps that run in sector-based storage. BiffStream goes over the rows
 * twice: the first pass numbers the distinct formats and texts, the second writes cells that refer
 * to those numbers, so both passes must see the same rows. Record positions matter too, because
 * the stream holds absolute offsets to its sheets and to its shared strings.
 */
#include "ReportXls.h"

#include <algorithm>
#include <cstring>

#include <QHash>
#include <QSaveFile>
#include <QtEndian>

#include "ReportSheet.h"

namespace report {

namespace {

// A record stores a row number in 16 bits, so 65535 is the highest row index a sheet can address.
constexpr int kMaxRows = 65536;
constexpr int kMaxColumns = 256;
// The largest body a BIFF8 record may carry, without its 4-byte header.
constexpr int kMaxRecordBody = 8224;
constexpr int kRowsPerBlock = 32;
// The cell formats of texts, one line and several; formats of numbers follow.
constexpr quint16 kTextXf = 15, kLinesXf = 16;

// Little-endian fields of a record body.
class Bytes
{
public:
    // The writers return the object itself, so a whole record body can be chained in one
    // expression in field order.
    Bytes &U8(quint8 v)
    {
        m_data.append(char(v));
        return *this;
    }
    Bytes &U16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        m_data.append(b, 2);
        return *this;
    }
    Bytes &U32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        m_data.append(b, 4);
        return *this;
    }
    Bytes &F64(double v)
    {
        quint64 bits;
        // Copies the bit pattern of the double, so that the byte order can be fixed on an integer.
        std::memcpy(&bits, &v, sizeof bits);
        char b[8];
        qToLittleEndian(bits, b);
        m_data.append(b, 8);
        return *this;
    }
    Bytes &Utf16(const QString &text)
    {
        for (const QChar c : text)
            U16(c.unicode());
        return *this;
    }
    Bytes &Raw(const QByteArray &bytes)
    {
        m_data.append(bytes);
        return *this;
    }
    const QByteArray &Data() const { return m_data; }
    qsizetype Size() const { return m_data.size(); }
    void Clear() { m_data.clear(); }

private:
    QByteArray m_data;
};

// Writes a 4-byte header, type then body length, followed by the body. The length has 16 bits and
// nothing is split here; StringTable does its own splitting before it calls this.
void Record(QByteArray &out, quint16 type, const Bytes &body)
{
    Bytes header;
    header.U16(type).U16(quint16(body.Size()));
    out += header.Data();
    out += body.Data();
}

void Record(QByteArray &out, quint16 type)
{
    Record(out, type, Bytes());
}

namespace Biff {
constexpr quint16 Bof = 0x0809, Eof = 0x000A, CodePage = 0x0042, Window1 = 0x003D,
                  Date1904 = 0x0022, Font = 0x0031, Format = 0x041E, Xf = 0x00E0, Style = 0x0293,
                  BoundSheet = 0x0085, Sst = 0x00FC, Continue = 0x003C, ExtSst = 0x00FF,
                  Dimensions = 0x0200, Row = 0x0208, LabelSst = 0x00FD, Number = 0x0203,
                  Window2 = 0x023E, ColInfo = 0x007D;
} // namespace Biff

void Bof(QByteArray &out, quint16 kind)
{
    // BIFF8, written by a build of Excel 97 or later.
    Record(out, Biff::Bof, Bytes().U16(0x0600).U16(kind).U16(0x0DBB).U16(0x07CC).U32(0).U32(6));
}

// Builds a 20-byte format record. Cells refer to formats by their position among these records, so
// the order in which BiffStream writes them is part of the numbering.
Bytes Xf(quint16 font, quint16 format, bool style, bool wrap = false)
{
    Bytes xf;
    xf.U16(font).U16(format);
    // A style format has no parent; a cell format's parent is style 0.
    xf.U16(style ? 0xFFF5 : 0x0001);
    xf.U8(wrap ? 0x28 : 0x20).U8(0).U8(0); // bottom aligned, no rotation
    // The attributes a cell format sets apart from its style.
    xf.U8(style ? (font == 0 ? 0x00 : 0xF4) : (format ? 0x04 : 0x00) | (wrap ? 0x10 : 0x00));
    xf.U32(0).U32(0).U16(0x20C0); // no borders, automatic colours
    return xf;
}

// The shared string table with its index, continued over CONTINUE records:
// a string's header never splits and every continued part of its characters
// starts with its flag byte again.
void StringTable(QByteArray &out, const QStringList &strings, quint32 total)
{
    // Keeps the index to at most 128 buckets, so it fits one record. 100 strings give max(8, 1) =
    // 8 per bucket; 2000 strings give 2127 / 128 = 16, hence 125 buckets.
    const int perBucket = std::max<int>(8, int((strings.size() + 127) / 128));
    Bytes buckets;
    Bytes body;
    // The count of text cells comes first, then the count of distinct strings; the two differ as
    // soon as a text repeats.
    body.U32(total).U32(quint32(strings.size()));
    quint16 type = Biff::Sst;
    // The body is collected in memory first, so this is where the pending record's header will
    // land in the stream.
    qsizetype recordStart = out.size();
    // Writes the pending record and starts the next. The first one written is the table itself,
    // and those after it are continuations.
    auto flush = [&]() {
        Record(out, type, body);
        body.Clear();
        type = Biff::Continue;
        recordStart = out.size();
    };
    for (qsizetype i = 0; i < strings.size(); ++i) {
        const QString &s = strings[i];
        // Asks for room for the 3-byte header and one character. At a body size of 8219 the sum is
        // exactly 8224 and the string starts here; at 8220 a new record is begun first.
        if (body.Size() + 3 + 2 > kMaxRecordBody)
            flush();
        if (i % perBucket == 0) {
            // The offset counts from the record's start, so it includes the 4-byte header. The
            // first string follows the two counts and gets 4 + 8 = 12.
            const qsizetype offset = 4 + body.Size();
            buckets.U32(quint32(recordStart + offset)).U16(quint16(offset)).U16(0);
        }
        body.U16(quint16(s.size())).U8(0x01); // 16-bit characters
        // Fills the record with as many whole characters as fit, then goes on in the next. A
        // 5000-character string starting at body size 8 has its text begin at 11: 4106 characters
        // fit, one byte stays unused, and the other 894 follow the flag byte of the continuation.
        for (qsizetype at = 0; at < s.size();) {
            const qsizetype room = (kMaxRecordBody - body.Size()) / 2;
            if (room == 0) {
                flush();
                body.U8(0x01);
                continue;
            }
            const qsizetype n = std::min(room, s.size() - at);
            body.Utf16(s.mid(at, n));
            at += n;
        }
    }
    // Writes what is left. With no strings at all this still produces a table with both counts
    // zero.
    flush();
    Record(out, Biff::ExtSst, Bytes().U16(quint16(perBucket)).Raw(buckets.Data()));
}

QByteArray BiffStream(const QList<SheetRow> &rows)
{
    // Formats and strings first: the workbook lists them before the sheets.
    static const QHash<QString, quint16> builtIn{{QStringLiteral("0"), 1},
                                                 {QStringLiteral("0.00"), 2},
                                                 {QStringLiteral("#,##0"), 3},
                                                 {QStringLiteral("#,##0.00"), 4}};
    QStringList formats;
    // Maps a number format to its cell format. The first distinct one gets 17, right after the two
    // text formats, the next 18, and so on in the order of the formats list.
    QHash<QString, quint16> xfOfFormat;
    QStringList strings;
    QHash<QString, quint32> stringIndex;
    quint32 stringCells = 0;
    for (const SheetRow &row : rows) {
        for (const SheetCell &cell : row) {
            if (cell.isNumber) {
                if (!xfOfFormat.contains(cell.numberFormat)) {
                    xfOfFormat.insert(cell.numberFormat, quint16(kLinesXf + 1 + formats.size()));
                    formats << cell.numberFormat;
                }
            } else if (!cell.text.isEmpty()) {
                // Counts every text cell, repeats included, while the index below takes a text
                // once. Empty texts are left out here and get no cell record later.
                ++stringCells;
                if (!stringIndex.contains(cell.text)) {
                    stringIndex.insert(cell.text, quint32(strings.size()));
                    strings << cell.text;
                }
            }
        }
    }
    // Rounds up, with at least one sheet even for no rows: 65536 rows give 1 sheet, 65537 give 2.
    const int sheets = std::max<int>(1, int((rows.size() + kMaxRows - 1) / kMaxRows));
    // Measured over all rows, so the columns are equally wide on every sheet.
    const QList<int> widths = ColumnWidths(rows);

    QByteArray out;
    Bof(out, 0x0005);
    Record(out, Biff::CodePage, Bytes().U16(1200)); // UTF-16
    Record(out, Biff::Window1,
           Bytes().U16(0).U16(0).U16(0x4000).U16(0x2000).U16(0x0038).U16(0).U16(0).U16(1).U16(600));
    Record(out, Biff::Date1904, Bytes().U16(0));
    // Excel reads four fonts before any other; the fifth would be number 5.
    for (int i = 0; i < 4; ++i) {
        Bytes font;
        font.U16(200).U16(0).U16(0x7FFF).U16(400).U16(0).U8(0).U8(0).U8(0).U8(0);
        // The name is stored as 8-bit characters, length 5 and flag 0, unlike the 16-bit strings
        // elsewhere.
        font.U8(5).U8(0).Raw(QByteArrayLiteral("Arial"));
        Record(out, Biff::Font, font);
    }
    quint16 nextFormat = 164; // the first number of a workbook's own format
    QList<quint16> formatNumbers;
    for (const QString &f : formats) {
        // Yields 0 for a format that is not built in, which is why 0 can serve as the sign that a
        // record of its own is needed.
        quint16 number = builtIn.value(f);
        if (!number) {
            number = nextFormat++;
            Record(out, Biff::Format, Bytes().U16(number).U16(quint16(f.size())).U8(1).Utf16(f));
        }
        // Stays parallel to the formats list, so the cell formats written below land on the
        // numbers handed out in the first pass.
        formatNumbers << number;
    }
    // Fifteen style formats take positions 0 to 14. The plain and the wrapped text format must
    // follow as 15 and 16, matching kTextXf and kLinesXf, and the number formats come from 17 on.
    // Inserting a record here would shift the format of every cell.
    Record(out, Biff::Xf, Xf(0, 0, true));
    for (int i = 1; i < 15; ++i)
        Record(out, Biff::Xf, Xf(i < 5 ? (i < 3 ? 1 : 2) : 0, 0, true));
    Record(out, Biff::Xf, Xf(0, 0, false));
    Record(out, Biff::Xf, Xf(0, 0, false, true));
    for (const quint16 number : formatNumbers)
        Record(out, Biff::Xf, Xf(0, number, false));
    Record(out, Biff::Style, Bytes().U16(0x8000).U8(0).U8(0xFF)); // "Normal"

    QList<qsizetype> sheetPositions;
    for (int s = 0; s < sheets; ++s) {
        const QString name =
            s == 0 ? QStringLiteral("Rapor") : QStringLiteral("Rapor %1").arg(s + 1);
        // Remembers where the sheet's offset field lies, just past the 4-byte record header. The
        // zero written there is replaced once the sheet's start is known.
        sheetPositions << out.size() + 4;
        Record(out, Biff::BoundSheet,
               Bytes().U32(0).U8(0).U8(0).U8(quint8(name.size())).U8(1).Utf16(name));
    }
    StringTable(out, strings, stringCells);
    Record(out, Biff::Eof);

    for (int s = 0; s < sheets; ++s) {
        // Patches the sheet's entry with the position of its opening record, so this must run
        // before anything of the sheet is appended.
        qToLittleEndian(quint32(out.size()), out.data() + sheetPositions[s]);
        // Sheet s covers rows from s * 65536 up to but not including end; row 65536 becomes row 0
        // of the second sheet.
        const qsizetype first = qsizetype(s) * kMaxRows;
        const qsizetype end = std::min(rows.size(), first + kMaxRows);
        Bof(out, 0x0010);
        for (qsizetype c = 0; c < widths.size(); ++c) {
            // In 1/256 of a character's width.
            Record(out, Biff::ColInfo,
                   Bytes()
                       .U16(quint16(c))
                       .U16(quint16(c))
                       .U16(quint16((widths[c] + 1) * 256))
                       .U16(kTextXf)
                       .U16(0)
                       .U16(0));
        }
        // The widest row of this sheet, needed because rows may differ in length. Dimensions take
        // it as one past the last column.
        qsizetype columns = 0;
        for (qsizetype r = first; r < end; ++r)
            columns = std::max(columns, rows[r].size());
        Record(out, Biff::Dimensions,
               Bytes().U32(0).U32(quint32(end - first)).U16(0).U16(quint16(columns)).U16(0));
        // Rows go out in blocks of up to 32: first the row records of the block, then its cells.
        for (qsizetype block = first; block < end; block += kRowsPerBlock) {
            const qsizetype blockEnd = std::min(end, block + kRowsPerBlock);
            for (qsizetype r = block; r < blockEnd; ++r) {
                Record(out, Biff::Row,
                       Bytes()
                           .U16(quint16(r - first))
                           .U16(0)
                           .U16(quint16(rows[r].size()))
                           .U16(0x00FF)
                           .U16(0)
                           .U16(0)
                           .U32(0x00000100));
            }
            for (qsizetype r = block; r < blockEnd; ++r) {
                for (qsizetype c = 0; c < rows[r].size(); ++c) {
                    const SheetCell &cell = rows[r][c];
                    Bytes at;
                    at.U16(quint16(r - first)).U16(quint16(c));
                    // An empty text writes no record but still uses up its column number, so later
                    // cells keep their place. The lookups below find their keys because the first
                    // pass entered them from the same rows.
                    if (cell.isNumber) {
                        Record(out, Biff::Number,
                               at.U16(xfOfFormat.value(cell.numberFormat)).F64(cell.number));
                    } else if (!cell.text.isEmpty()) {
                        Record(out, Biff::LabelSst,
                               at.U16(cell.text.contains(QLatin1Char('\n')) ? kLinesXf : kTextXf)
                                   .U32(stringIndex.value(cell.text)));
                    }
                }
            }
        }
        Bytes window;
        window.U16(s == 0 ? 0x06B6 : 0x00B6).U16(0).U16(0).U16(0x40).U16(0).U16(0).U16(0);
        window.U16(0).U16(0);
        Record(out, Biff::Window2, window);
        Record(out, Biff::Eof);
    }
    return out;
}

// A compound document holding one stream, "Workbook": header, the stream's
// sectors, one directory sector, then the allocation table and, past 109
// table sectors, its continuation sectors.
QByteArray CompoundFile(QByteArray stream)
{
    constexpr int kSector = 512;
    constexpr quint32 kFree = 0xFFFFFFFF, kEndOfChain = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD,
                      kDifatSector = 0xFFFFFFFC;
    constexpr int kEntriesPerSector = kSector / 4;
    constexpr int kHeaderDifat = 109;
    // At 4096 bytes and more a stream lives in the normal sectors, so no
    // mini stream is needed.
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    // Taken before the padding to whole sectors, so the directory gives the stream's own length:
    // 5000 bytes are recorded as 5000 though they fill 10 sectors, 5120 bytes.
    const quint32 streamSize = quint32(stream.size());
    stream.append(QByteArray((kSector - stream.size() % kSector) % kSector, '\0'));
    const quint32 streamSectors = quint32(stream.size() / kSector);
    const quint32 directorySector = streamSectors;
    quint32 fatSectors = 1, difatSectors = 0;
    // The allocation table must also cover its own sectors, so it grows until it fits. With 126
    // stream sectors one table sector holds 126 + 1 + 1 = 128 entries; with 127 the sum is 129 and
    // a second is added.
    for (;;) {
        // The header lists 109 table sectors; further ones go to continuation sectors of 127
        // entries and a link each, rounded up. 110 table sectors need one such sector, 237 need
        // two.
        difatSectors =
            fatSectors > kHeaderDifat
                ? (fatSectors - kHeaderDifat + kEntriesPerSector - 2) / (kEntriesPerSector - 1)
                : 0;
        const quint32 sectors = streamSectors + 1 + fatSectors + difatSectors;
        if (quint64(fatSectors) * kEntriesPerSector >= sectors)
            break;
        ++fatSectors;
    }
    const quint32 firstFat = directorySector + 1;
    const quint32 firstDifat = firstFat + fatSectors;

    // Entry i tells which sector follows sector i. Sector 0 is the one right after the header, and
    // entries beyond the file's end stay free.
    QList<quint32> fat(qsizetype(fatSectors) * kEntriesPerSector, kFree);
    for (quint32 i = 0; i < streamSectors; ++i)
        fat[i] = i + 1 < streamSectors ? i + 1 : kEndOfChain;
    fat[directorySector] = kEndOfChain;
    for (quint32 i = 0; i < fatSectors; ++i)
        fat[firstFat + i] = kFatSector;
    for (quint32 i = 0; i < difatSectors; ++i)
        fat[firstDifat + i] = kDifatSector;

    // The fields add up to exactly 512 bytes: 76 up to the continuation count, then 109 entries of
    // 4. Adding or dropping one would shift every sector.
    Bytes header;
    header.Raw(QByteArray::fromHex("D0CF11E0A1B11AE1")).Raw(QByteArray(16, '\0'));
    header.U16(0x003E).U16(0x0003).U16(0xFFFE).U16(9).U16(6).Raw(QByteArray(6, '\0'));
    header.U32(0).U32(fatSectors).U32(directorySector).U32(0).U32(4096);
    header.U32(kEndOfChain).U32(0); // no mini allocation table
    header.U32(difatSectors ? firstDifat : kEndOfChain).U32(difatSectors);
    for (quint32 i = 0; i < kHeaderDifat; ++i)
        header.U32(i < fatSectors ? firstFat + i : kFree);

    Bytes directory;
    // Appends one 128-byte directory entry. The name must fit 64 bytes with its terminator, so at
    // most 31 characters; the stored length counts the terminator, 18 bytes for "Workbook".
    auto entry = [&directory](const QString &name, quint8 type, quint32 child, quint32 start,
                              quint32 size) {
        Bytes e;
        e.Utf16(name).U16(0);
        e.Raw(QByteArray(64 - e.Size(), '\0'));
        e.U16(name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
        e.U8(type).U8(type ? 1 : 0); // black in the directory's red-black tree
        e.U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(child);
        e.Raw(QByteArray(16 + 4 + 8 + 8, '\0')); // class, state, times
        e.U32(start).U32(size).U32(0);
        directory.Raw(e.Data());
    };
    // The root's child is entry 1, the stream below it, which starts at sector 0. The two blank
    // entries fill the 512-byte sector.
    entry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    entry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 0, streamSize);
    entry(QString(), 0, 0xFFFFFFFF, 0, 0);
    entry(QString(), 0, 0xFFFFFFFF, 0, 0);

    Bytes table;
    for (const quint32 next : fat)
        table.U32(next);
    Bytes difat;
    for (quint32 d = 0; d < difatSectors; ++d) {
        for (quint32 i = 0; i < kEntriesPerSector - 1; ++i) {
            // Numbering goes on where the header stopped: the first slot of the first continuation
            // sector is table sector 109.
            const quint32 fatIndex = kHeaderDifat + d * (kEntriesPerSector - 1) + i;
            difat.U32(fatIndex < fatSectors ? firstFat + fatIndex : kFree);
        }
        difat.U32(d + 1 < difatSectors ? firstDifat + d + 1 : kEndOfChain);
    }

    // The parts must follow in the order in which sectors were numbered above: stream, directory,
    // table, continuation.
    QByteArray file = header.Data();
    file.reserve(kSector + stream.size() + kSector + table.Size() + difat.Size());
    file += stream;
    file += directory.Data();
    file += table.Data();
    file += difat.Data();
    return file;
}

} // namespace

bool XlsDevice::Write(const LayoutDocument &document, QString &error)
{
    QList<SheetRow> rows;
    if (!SheetRowsWithin(document, kMaxColumns, m_path, rows, error))
        return false;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = SheetWriteError(m_path, file.errorString());
        return false;
    }
    // The result is not looked at here because QSaveFile remembers a write error and commit() then
    // fails. Until commit succeeds the target path is untouched.
    file.write(CompoundFile(BiffStream(rows)));
    if (!file.commit()) {
        error = SheetWriteError(m_path, file.errorString());
        return false;
    }
    return true;
}

} // namespace report
