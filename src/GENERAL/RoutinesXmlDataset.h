#pragma once

#include <QString>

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

    // false with the reason in LastError(); the input errors write nothing.
    bool Execute();
    const QString &LastError() const { return m_error; }

    // The file's text for a dataset (for Execute and the tests).
    static QString XmlText(const MemTable &dataset, const QString &rootElementName);
    // A field name or value with the markup characters and everything outside
    // printable ASCII written as references.
    static QString Escaped(const QString &text);

private:
    const MemTable *m_dataset = nullptr;
    QString m_fileName;
    QString m_rootElementName;
    QString m_error;
};

// Creates a writer, runs it and frees it; false with the reason in `error`.
bool DatasetiXmlDosyasinaYaz(const MemTable *dataset, const QString &fileName,
                             const QString &rootElementName, QString *error = nullptr);
