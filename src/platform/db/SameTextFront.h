#pragma once

#include <array>
#include <utility>

#include <QString>

// The last few texts met again as the very same string (a kept statement's
// text), found by where their characters lie before any hash of a long text.
// Each entry keeps its string: characters a QString owns are then neither
// freed nor changed while the entry stands. A string over raw characters is
// not kept, since those may change under the same place.
template <typename Value, int N = 8> class SameTextFront
{
public:
    const Value *Find(const QString &text) const
    {
        if (!Owned(text))
            return nullptr;
        for (const Entry &e : m_entries) {
            if (e.text.constData() == text.constData() && e.text.size() == text.size())
                return &e.value;
        }
        return nullptr;
    }

    void Put(const QString &text, Value value)
    {
        if (!Owned(text))
            return;
        m_entries[size_t(m_next)] = {text, std::move(value)};
        m_next = (m_next + 1) % N;
    }

private:
    static bool Owned(const QString &text)
    {
        return !text.isEmpty() && text.data_ptr().isMutable(); // owned, not raw characters
    }

    struct Entry
    {
        QString text;
        Value value;
    };
    std::array<Entry, N> m_entries;
    int m_next = 0;
};
