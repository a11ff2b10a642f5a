/*
 * Cleans cell text: trims blanks, drops empty trailing cells, turns full-width digits and signs
 * into ASCII, and maps between 0-based column numbers and spreadsheet letters.
 */
#include "grading/sheet.h"

namespace grading {

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\u00A0' || c == u'\u3000';
}

constexpr int LetterCount = 26;
// A worksheet has at most 16384 columns (XFD).
constexpr int MaximumColumn = 16383;

} // namespace

QString trimmedCell(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Blanks are skipped from both ends, so an all-blank cell gives an empty string.
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toString();
}

bool dropTrailingEmptyCells(QStringList &cells) {
    while (!cells.isEmpty() && cells.constLast().isEmpty())
        cells.removeLast();
    return !cells.isEmpty();
}

QString asciiDigits(QStringView text) {
    QString result = text.toString();
    for (QChar &c : result) {
        if (c >= u'\uFF10' && c <= u'\uFF19')
            c = QChar(u'0' + (c.unicode() - 0xFF10));
        else if (c == u'\uFF0E')
            c = u'.';
        else if (c == u'\uFF0D' || c == u'\u2212')
            c = u'-';
        else if (c == u'\uFF0B')
            c = u'+';
    }
    return result;
}

QString columnLetters(int column) {
    QString letters;
    // The letters count from 1 and have no zero digit, so n is the 1-based column. Column 27 gives
    // n 28, which ends in 'B'; n then becomes 1, which gives 'A', so the result is "AB".
    for (int n = column + 1; n > 0; n = (n - 1) / LetterCount)
        letters.prepend(QChar(u'A' + (n - 1) % LetterCount));
    return letters;
}

int columnOfLetters(QStringView letters) {
    if (letters.isEmpty() || letters.size() > 3)
        return -1;
    int n = 0;
    for (const QChar c : letters) {
        const QChar upper = c.toUpper();
        if (upper < u'A' || upper > u'Z')
            return -1;
        n = n * LetterCount + (upper.unicode() - u'A' + 1);
    }
    // Three letters can reach past XFD, so any column beyond 16383 gives -1.
    return n - 1 <= MaximumColumn ? n - 1 : -1;
}

} // namespace grading
