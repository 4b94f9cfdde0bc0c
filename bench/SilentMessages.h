#pragma once
// A message service for benchmarks that drive screens: it answers yes to
// every question and keeps the last notice or warning, for the skip reason.
#include <benchmark/benchmark.h>

#include <string>

#include "MessageHelpers.h"

class SilentMessages : public MessageService
{
public:
    void Notice(const QString &text) override { last = text; }
    void Warning(const QString &text) override { last = text; }
    int Confirm(const QString &) override { return mrYes; }
    int YesNo(const QString &) override { return mrYes; }

    // Skips the run with what went wrong and the last message.
    void Skip(benchmark::State &state, const char *what) const
    {
        state.SkipWithError((what + last.toStdString()).c_str());
    }

    QString last;
};
