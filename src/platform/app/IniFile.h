#pragma once

#include <QList>
#include <QPair>
#include <QString>

// A UTF-8 INI file read and written as it stands: names are compared exactly
// (two scrambled names can differ in letter case only) and never re-encoded,
// so scrambled names survive a round trip.
class IniFile
{
public:
    bool Load(const QString &path); // false when missing or unreadable
    bool Save(const QString &path, bool privateFile = false) const; // 0600 when private
    void LoadFromText(const QString &text);
    QString ToText() const;

    bool HasKey(const QString &section, const QString &key) const;
    QString Value(const QString &section, const QString &key,
                  const QString &fallback = QString()) const;
    void SetValue(const QString &section, const QString &key, const QString &value);
    QStringList Sections() const;

private:
    struct Section
    {
        QString name;
        QList<QPair<QString, QString>> entries;
    };
    const Section *Find(const QString &name) const;
    QList<Section> m_sections;
};
