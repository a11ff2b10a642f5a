#pragma once

#include <QString>

#include <cstdio>
#include <cstdlib>

// A text as a report shows it: quoted, every character outside printable
// ASCII as \uXXXX.
inline QString quoted(const QString &text) {
    QString shown(1, u'"');
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            shown += c;
        else
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return shown + u'"';
}

// Stops the run on a disagreement with the exact reference, so that
// libFuzzer keeps the input as a crash to replay.
[[noreturn]] inline void disagree(const QString &what) {
    std::fprintf(stderr, "disagreement with the exact reference: %s\n", qPrintable(what));
    std::abort();
}
