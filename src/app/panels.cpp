/*
 * Builds an experiment's panel on the window from its layout and definition, and handles the
 * panel's buttons until it closes. openExperiment makes a new PanelSession, then walks the
 * layout's steps in order. For each step it creates a group, a label with its edit, a button or
 * the result box through the create helpers, and each helper stores its control in the session's
 * slot before naming it. Each edit is bound to its reading rules with a focus road that looks up
 * its next control only when it runs. The compute button either computes or, in next-sample mode,
 * empties the sample fields; closePanel destroys the session and every control it built.
 */
#include "app/tform1.h"

#include "app/readingrules.h"
#include "entry/readingcheck.h"
#include "numbers/errors.h"

namespace app {

namespace {

// Layouts give only positions: every edit gets the same 60 by 25 box and every panel button 70 by
// 25.
constexpr int PanelFontHeight = 12;
constexpr int EditFontHeight = 10;
constexpr int EditWidth = 60;
constexpr int EditHeight = 25;
constexpr int ButtonWidth = 70;
constexpr int ButtonHeight = 25;
constexpr int ResultFontHeight = 15;
constexpr int WindowButtonFontHeight = 12;

// A screen reader tells the fields apart by their group and their label
// ("碳酸钠的称量 初始质量"), and says which unit and decimals a field takes.
void nameReadingField(toolkit::Label &label, toolkit::Edit &edit, const QString &group,
                      entry::ReadingKind kind) {
    label.setBuddy(&edit);
    edit.setAccessibleName(group + QLatin1Char(' ') + label.caption());
    edit.setAccessibleDescription(entry::readingDescription(kind));
}

// Compute, and any role not listed, takes 计 算, the same caption leaveNextSampleMode puts back.
QString buttonCaption(PanelButton::Role role) {
    switch (role) {
    case PanelButton::NextGroup:
        return QStringLiteral("下一组");
    case PanelButton::Finish:
        return QStringLiteral("完 成");
    case PanelButton::Compute:
        break;
    }
    return QStringLiteral("计 算");
}

// The caption of a layout's group: the group of the fields it holds.
QString groupCaption(const experiments::ExperimentDefinition &experiment, const PanelLayout &layout,
                     int group) {
    // The caption comes from the first field of the layout placed in this group that the
    // experiment defines; fields it does not define are skipped, and a group with none gets an
    // empty caption.
    for (const PanelStep &step : layout.steps) {
        const auto *field = std::get_if<PanelField>(&step);
        if (!field || field->group != group)
            continue;
        if (const experiments::FieldDefinition *definition = experiment.field(field->number))
            return definition->group;
    }
    return {};
}

} // namespace

void TForm1::openExperiment(const experiments::ExperimentDefinition &experiment) {
    const PanelLayout *layout = panelLayout(experiment.panelLayout);
    // The error is thrown before m_session is replaced, so a panel that is already open keeps its
    // session and controls.
    if (!layout)
        throw numbers::Error(
            QStringLiteral("No panel layout named '%1'").arg(experiment.panelLayout));
    // A new session: no panel inherits the readings, the flags or the
    // next-sample mode of the last one.
    m_session = std::make_unique<PanelSession>(experiment, *layout);
    PanelSession &session = *m_session;
    PanelControls &panel = session.panel;
    openPanel(experiment.name);
    showStandardDots(experiment.standards == experiments::StandardsUsed::Both);

    // Only the first field in layout order takes the focus as its edit is created.
    bool first = true;
    for (const PanelStep &step : layout->steps) {
        if (const auto *group = std::get_if<PanelGroup>(&step)) {
            createGroup(panel.entryGroup(group->number),
                        groupCaption(experiment, *layout, group->number), group->left, group->top,
                        group->width, group->height);
        } else if (const auto *field = std::get_if<PanelField>(&step)) {
            // Throws numbers::Error when the layout names a field the experiment does not define;
            // controls built up to that point already belong to the new session.
            const experiments::FieldDefinition &definition = session.field(field->number);
            // The field's group box must come earlier in the steps, since its slot is read here
            // and its title feeds the edit's accessible name.
            toolkit::GroupBox *parent = panel.entryGroup(field->group);
            toolkit::Label *label =
                createLabel(panel.entryLabel(field->number), parent, definition.label,
                            field->labelLeft, field->labelTop);
            toolkit::Edit *edit = createEdit(panel.entryEditSlot(field->number), parent,
                                             field->editLeft, field->editTop, definition, first);
            first = false;
            nameReadingField(*label, *edit, parent->title(), definition.kind);
        } else if (const auto *button = std::get_if<PanelButton>(&step)) {
            // Group 0 puts the button on the window itself rather than in an entry group.
            QWidget *parent = button->group
                                  ? static_cast<QWidget *>(panel.entryGroup(button->group))
                                  : static_cast<QWidget *>(this);
            // Every role shares one creation path and differs only in the member it calls; a role
            // not named below calls computeClick.
            void (TForm1::*onClick)() = &TForm1::computeClick;
            if (button->role == PanelButton::NextGroup)
                onClick = &TForm1::nextGroupClick;
            else if (button->role == PanelButton::Finish)
                onClick = &TForm1::finishClick;
            createButton(panel.buttonSlot(button->role), parent, buttonCaption(button->role),
                         button->left, button->top, [this, onClick] { (this->*onClick)(); });
        } else {
            // PanelResultBox is the only alternative left in the variant.
            showResultBox();
        }
    }

    // The window's own buttons come after every panel control; their handlers are replaced on each
    // opening.
    showPanelButtons([this] { nextStudentClick(); }, [this] { closeClick(); });
}

// The field must be one of the experiment's fields: the index search has no other end. Targets are
// lambdas over the session rather than widgets, because the next edit or button is usually created
// after this field's edit. For example, with a group field count of 3, the field at index 2 leads
// to NextGroupButton, and its second target is FinishButton only while GroupCount is exactly 2;
// otherwise it is null.
FocusRoad TForm1::focusRoad(const PanelSession &session,
                            const experiments::FieldDefinition &field) {
    const QList<experiments::FieldDefinition> &fields = session.experiment.fields;
    qsizetype index = 0;
    while (fields.at(index).number != field.number)
        ++index;
    // The road runs from the field's rules, which go with the session's
    // controls: the session is there whenever it runs.
    const PanelSession *open = &session;
    // The last field of a standardisation group hands on to 下一组, and on
    // to 完 成 once two groups are counted.
    if (index + 1 == session.experiment.groupFieldCount()) {
        return {[open] { return static_cast<QWidget *>(open->panel.NextGroupButton.data()); },
                [open] {
                    return open->GroupCount == 2
                               ? static_cast<QWidget *>(open->panel.FinishButton.data())
                               : nullptr;
                }};
    }
    // Any other field leads to the edit of the next field in definition order, and the last field
    // leads to CalcButton. A group field count of 0 never matches above, since index + 1 is at
    // least 1.
    if (index + 1 < fields.size()) {
        const int next = fields.at(index + 1).number;
        return {[open, next] { return static_cast<QWidget *>(open->panel.entryEdit(next)); }};
    }
    return {[open] { return static_cast<QWidget *>(open->panel.CalcButton.data()); }};
}

void TForm1::computeClick() {
    const PanelSession &session = *m_session;
    // A grouped computation also receives the session's standardisation, and it always goes
    // through computeSample. An ungrouped computation whose experiment has no next-sample fields
    // shows its outcome directly and never enters next-sample mode.
    std::visit(
        [this, &session](const auto &computation) {
            using Computation = std::decay_t<decltype(computation)>;
            if constexpr (std::is_same_v<Computation, experiments::GroupedComputation>) {
                computeSample([this, &session, &computation] {
                    return computation.compute(session, session.standardisation(), m_standards);
                });
            } else if (session.experiment.nextSampleFields.isEmpty()) {
                showOutcome(computation.compute(session, m_standards));
            } else {
                computeSample([this, &session, &computation] {
                    return computation.compute(session, m_standards);
                });
            }
        },
        session.experiment.computation);
}

void TForm1::nextStudentClick() {
    // Returns when no panel is open.
    if (!m_session)
        return;
    PanelSession &session = *m_session;
    // Group sums and counts are cleared only for experiments with a grouped standardisation.
    if (session.experiment.groupFieldCount() > 0) {
        session.ConcentrationSum = 0;
        session.GroupCount = 0;
    }
    session.ResetEntryFlags();
    // What a finished standardisation disabled is enabled before the shared
    // step focuses the first field.
    for (const experiments::FieldDefinition &field : session.experiment.fields)
        session.panel.entryEdit(field.number)->setEnabled(true);
    for (toolkit::Button *button :
         {session.panel.NextGroupButton.data(), session.panel.FinishButton.data()}) {
        if (button)
            button->setEnabled(true);
    }
    // The edits are enabled before this step because it moves the focus to the first field.
    clearForNextStudent();
    // Leaving next-sample mode restores the compute button's 计 算 caption, so the new student
    // starts by computing.
    if (!session.experiment.nextSampleFields.isEmpty())
        leaveNextSampleMode();
}

void TForm1::closeClick() {
    if (m_session)
        closePanel();
}

void TForm1::clearForNextStudent() {
    const PanelSession &session = *m_session;
    for (const experiments::FieldDefinition &field : session.experiment.fields)
        session.panel.entryEdit(field.number)->setText(QString());
    // Every field is emptied, not only the next-sample fields, together with the result lines and
    // the hint.
    ResultBox->clearLines();
    ResultBox->setShowHint(false);
    session.panel.entryEdit(session.experiment.fields.first().number)->setFocus();
    // Button2, the next-student button wired in showPanelButtons, is disabled here.
    Button2->setEnabled(false);
}

void TForm1::closePanel() {
    // The focus rests on the window before the panel's controls go: it
    // passes through none of them and ends on nothing destroyed.
    restFocus();
    // Caption, menu item and background go back to the state that openPanel changed.
    setCaption(ProgramTitle);
    N1->setEnabled(true);
    background->show();
    // The session goes with every control its panel built, children before
    // their group boxes, and its readings and flags.
    m_session.reset();
    Button2->hide();
    Button3->hide();
    ResultBox->hide();
    ResultBox->setShowHint(false);
    // Both standard-set flags are cleared, so a later panel starts with neither standard marked as
    // set.
    m_standards.Standard1Set = false;
    m_standards.Standard2Set = false;
    Image1->hide();
    Image2->hide();
}

void TForm1::openPanel(const QString &name) {
    N1->setEnabled(false);
    background->hide();
    setCaption(ProgramTitle + QStringLiteral(" - ") + name);
}

void TForm1::showResultBox() {
    ResultBox->clearLines();
    ResultBox->setFontHeight(ResultFontHeight);
    ResultBox->show();
}

void TForm1::showPanelButtons(std::function<void()> nextStudent, std::function<void()> close) {
    Button2->setFontHeight(WindowButtonFontHeight);
    Button2->show();
    Button2->onClick = std::move(nextStudent);
    Button3->setFontHeight(WindowButtonFontHeight);
    Button3->show();
    Button3->onClick = std::move(close);
}

toolkit::GroupBox *TForm1::createGroup(QPointer<toolkit::GroupBox> &slot, const QString &caption,
                                       int left, int top, int width, int height) {
    // The slot is assigned before setObjectName, because slotName finds the name by comparing the
    // control with the slots; assigned afterwards, the name would come back empty. m_session must
    // already exist, as openExperiment ensures.
    auto *group = new toolkit::GroupBox(this);
    slot = group;
    group->setObjectName(m_session->panel.slotName(group));
    group->setParentControl(this);
    group->setBounds(left, top, width, height);
    group->setCaption(caption);
    group->setFontCharset(toolkit::GB2312Charset);
    group->setFontHeight(PanelFontHeight);
    return group;
}

toolkit::Label *TForm1::createLabel(QPointer<toolkit::Label> &slot, QWidget *parent,
                                    const QString &caption, int left, int top) {
    auto *label = new toolkit::Label(this);
    slot = label;
    label->setObjectName(m_session->panel.slotName(label));
    label->setParentControl(parent);
    label->setLeft(left);
    label->setTop(top);
    label->setCaption(caption);
    return label;
}

toolkit::Edit *TForm1::createEdit(QPointer<toolkit::Edit> &slot, QWidget *parent, int left, int top,
                                  const experiments::FieldDefinition &field, bool focusFirst) {
    auto *edit = new toolkit::Edit(this);
    slot = edit;
    edit->setObjectName(m_session->panel.slotName(edit));
    edit->setParentControl(parent);
    edit->setBounds(left, top, EditWidth, EditHeight);
    // The focus is set before the edit is bound to its reading rules.
    if (focusFirst)
        edit->setFocus();
    edit->setFontCharset(toolkit::DefaultCharset);
    edit->setFontHeight(EditFontHeight);
    // The focus road is computed now but resolves its targets only when it runs, after the rest of
    // the panel has been built.
    bindReadingField(*this, *m_session, *edit, field, focusRoad(*m_session, field));
    return edit;
}

toolkit::Button *TForm1::createButton(QPointer<toolkit::Button> &slot, QWidget *parent,
                                      const QString &caption, int left, int top,
                                      std::function<void()> onClick) {
    auto *button = new toolkit::Button(this);
    slot = button;
    button->setObjectName(m_session->panel.slotName(button));
    button->setParentControl(parent);
    button->setTop(top);
    button->setLeft(left);
    button->setWidth(ButtonWidth);
    button->setHeight(ButtonHeight);
    button->setCaption(caption);
    button->setFontCharset(toolkit::GB2312Charset);
    button->setFontHeight(PanelFontHeight);
    // The callable is kept by the button and is invoked through its onClick member.
    button->onClick = std::move(onClick);
    return button;
}

void TForm1::enterNextSampleMode() {
    // The compute button keeps its handler; only its caption and NextSampleMode change, and
    // computeSample reads that flag to choose what a click does.
    m_session->panel.CalcButton->setCaption(QStringLiteral("下一样品"));
    m_session->NextSampleMode = true;
}

void TForm1::leaveNextSampleMode() {
    m_session->panel.CalcButton->setCaption(QStringLiteral("计 算"));
    m_session->NextSampleMode = false;
}

// A click in next-sample mode starts the next sample without computing. Otherwise the sample is
// computed, and the mode is entered only when showOutcome returns true, so a click that shows no
// result can be repeated as a compute.
void TForm1::computeSample(
    const std::function<experiments::Outcome<experiments::Results>()> &compute) {
    if (m_session->NextSampleMode) {
        startNextSample();
        return;
    }
    if (showOutcome(compute()))
        enterNextSampleMode();
}

void TForm1::startNextSample() {
    PanelSession &session = *m_session;
    // Only the next-sample fields lose their text and flags. For example, with next-sample fields
    // 4, 5 and 6, fields 1 to 3 keep both, and the focus goes to field 4.
    for (const int field : session.experiment.nextSampleFields) {
        session.panel.entryEdit(field)->setText(QString());
        clearFieldFlags(session, session.field(field));
    }
    leaveNextSampleMode();
    session.panel.entryEdit(session.experiment.nextSampleFields.first())->setFocus();
    ResultBox->setShowHint(false);
}

} // namespace app
