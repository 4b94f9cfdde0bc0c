#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class MemTable;

// Writes a dataset as the flat XML file of the integration web service: one
// <Table> element a record, one element a field, CR LF line ends, ASCII only.
class TBVXMLFileCreator
{
public:
    TBVXMLFileCreator() = default;

    void SetDataset(const MemTable *dataset) { m_dataset = dataset; }
    void SetFileName(const QString &fileName) { m_fileName = fileName; }
    // "NewDataSet" when left empty.
    void SetRootElementName(const QString &name) { m_rootElementName = name; }
    // Numbers with "." whatever the session's decimal separator says.
    void SetDecimalPoint(bool on) { m_decimalPoint = on; }

    // false with the reason in LastError(); the input errors write nothing.
    bool Execute();
    const QString &LastError() const { return m_error; }

    // The file's text for a dataset (for Execute and the tests); `dropped`
    // receives a line for each field that lost characters XML cannot hold.
    // Numbers carry the session's decimal separator unless `decimalPoint`.
    static QString XmlText(const MemTable &dataset, const QString &rootElementName,
                           QStringList *dropped = nullptr, bool decimalPoint = false);
    // A field name or value with the markup characters and everything outside
    // printable ASCII written as references. The characters XML 1.0 does not
    // allow at all (controls other than TAB, LF, CR; lone surrogates; U+FFFE,
    // U+FFFF) are left out and listed in `dropped`.
    static QString Escaped(const QString &text, QList<char32_t> *dropped = nullptr);
    // Whether XML 1.0 allows the character in a document.
    static bool XmlKarakteriMi(char32_t code);

private:
    const MemTable *m_dataset = nullptr;
    QString m_fileName;
    QString m_rootElementName;
    QString m_error;
    bool m_decimalPoint = false;
};

// Creates a writer, runs it and frees it; false with the reason in `error`.
bool DatasetiXmlDosyasinaYaz(const MemTable *dataset, const QString &fileName,
                             const QString &rootElementName, QString *error = nullptr);
