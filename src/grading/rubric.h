#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace grading {

// Marks by bands of the relative error: `1:100,2:90,3:80,5:60,else:40`
// gives 100 to a student whose |relative error| is at most 1 ‰, 90 to one
// at most 2 ‰, and so on, and 40 to the rest.
class Rubric {
  public:
    // One band: a relative error at most bound (‰, in hundredths, as the
    // output shows it with two decimals) gets mark.
    struct Band {
        qint64 boundHundredths;
        int mark;
    };

    // The rubric a text gives, or why it gives none: the message names the
    // fault and shows the expected form.
    static std::variant<Rubric, QString> parse(const QString &text);

    // The expected form, with an example.
    static QString expectedForm();

    // The mark of a student from the relative errors as the output shows
    // them (two decimals); with several, the largest |error| decides. None
    // when a figure is missing or is no number.
    std::optional<int> markFor(const QStringList &shownErrors) const;

    // Every mark the rubric can give, each once, in the order of its bands
    // and the rest's last.
    QList<int> marks() const;

    // The bands, their bounds increasing, and the mark of the rest.
    const QList<Band> &bands() const { return m_bands; }
    int otherMark() const { return m_otherMark; }

  private:
    QList<Band> m_bands;
    int m_otherMark = 0;
};

// |figure| in hundredths of ‰ from a relative error as the output shows it
// with two decimals ("-1.01" is 101, "1.23E+003" is 123000), or none when
// the text is no number.
std::optional<qint64> shownHundredths(const QString &shown);

// The largest of several such figures; none when one of them is missing.
std::optional<qint64> largestShownHundredths(const QStringList &shown);

} // namespace grading
