#include "app/tform1.h"
#include "numbers/significant.h"

#include "app/readingrules.h"
#include "toolkit/announcer.h"
#include "toolkit/dialogs.h"

namespace app {

namespace {

const QString ValueIndent = QStringLiteral("    ");

} // namespace

void TForm1::writeReport(const QList<experiments::ReportEntry> &entries) {
    QStringList lines, spoken;
    for (const experiments::ReportEntry &entry : entries) {
        for (int i = 0; i < entry.emptyLines; ++i)
            lines.append(QString());
        lines.append(entry.caption);
        const QString value = numbers::FormatSignificant(entry.value, entry.digits);
        lines.append(ValueIndent + value);
        spoken.append(entry.caption + QLatin1Char(' ') + value);
    }
    ResultBox->clearLines();
    ResultBox->appendLines(lines);
    // Heard wherever the focus is (on the button that computed, or back in
    // a standardisation's first field): the student need not go to the box.
    toolkit::announce(this, spoken.join(QLatin1Char('\n')));
}

void TForm1::finishReport(const QString &errorText) {
    ErrorText = errorText;
    ResultBox->setHint(ErrorText);
    // Heard when the box takes the focus: the keyboard reaches the relative
    // error too, not only the pointer resting on the box.
    ResultBox->setAccessibleDescription(ErrorText);
    Button2->setEnabled(true);
}

bool TForm1::showOutcome(const experiments::Outcome<experiments::Results> &outcome) {
    if (const auto *refusal = std::get_if<experiments::Refusal>(&outcome)) {
        showRefusal(*refusal);
        return false;
    }
    const auto &results = std::get<experiments::Results>(outcome);
    writeReport(results.entries);
    // The hint is formed after the report is written, as it always was.
    finishReport(experiments::errorText(results));
    return true;
}

void TForm1::showRefusal(const experiments::Refusal &refusal) {
    toolkit::ShowMessage(refusal.message);
    PanelSession &session = *m_session;
    for (const int field : refusal.emptied)
        session.panel.entryEdit(field)->setText(QString());
    for (const int field : refusal.emptied)
        clearFieldFlags(session, session.field(field));
    session.panel.entryEdit(refusal.focus)->setFocus();
}

} // namespace app
