#include "app/tform1.h"

#include "app/readingrules.h"
#include "entry/readingcheck.h"

namespace app {

namespace {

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
void nameReadingField(toolkit::Label &label, toolkit::Edit &edit, const QString &group, int row) {
    label.setBuddy(&edit);
    edit.setAccessibleName(group + QLatin1Char(' ') + label.caption());
    edit.setAccessibleDescription(entry::readingDescription(app::ruleRow(row).kind));
}

// The fields every panel has, which ClearForNextStudent empties.
const QList<int> SharedFields = {1, 2, 4};

} // namespace

void TForm1::openExperiment(const PanelDescription &panel) {
    if (!panel.nextSample.isEmpty())
        NextSampleMode = false;
    if (panel.groups) {
        GroupCount = 0;
        ConcentrationSum = 0;
    }
    openPanel(panel.caption);
    showStandardIndicator(panel.bothStandards);

    bool first = true;
    for (const PanelStep &step : panel.steps) {
        if (const auto *group = std::get_if<PanelGroup>(&step)) {
            createGroup(entryGroup(group->number), group->caption, group->left, group->top,
                        group->width, group->height);
        } else if (const auto *field = std::get_if<PanelField>(&step)) {
            toolkit::GroupBox *parent = entryGroup(field->group);
            toolkit::Label *label = createLabel(entryLabel(field->number), parent, field->label,
                                                field->labelLeft, field->labelTop);
            toolkit::Edit *edit = createEdit(entryEditSlot(field->number), parent, field->editLeft,
                                             field->editTop, field->row, first);
            first = false;
            nameReadingField(*label, *edit, parent->title(), field->row);
        } else if (const auto *button = std::get_if<PanelButton>(&step)) {
            QWidget *parent = button->group ? static_cast<QWidget *>(entryGroup(button->group))
                                            : static_cast<QWidget *>(this);
            const auto onClick = button->onClick;
            createButton(buttonSlot(button->slot), parent, button->caption, button->left,
                         button->top, [this, onClick] { (this->*onClick)(); });
        } else {
            showResultBox();
        }
    }

    const auto onNextStudent = panel.onNextStudent;
    const auto onClose = panel.onClose;
    showPanelButtons([this, onNextStudent] { (this->*onNextStudent)(); },
                     [this, onClose] { (this->*onClose)(); });
}

void TForm1::nextStudent(const PanelDescription &panel) {
    if (panel.groups) {
        ConcentrationSum = 0;
        GroupCount = 0;
    }
    ResetEntryFlags();
    // The fields the shared step leaves, then the shared step; what a
    // finished standardisation disabled is enabled before it focuses
    // EntryEdit1.
    for (const PanelField &field : panel.fields) {
        if (!SharedFields.contains(field.number))
            entryEdit(field.number)->setText(QString());
    }
    for (const PanelField &field : panel.fields)
        entryEdit(field.number)->setEnabled(true);
    for (toolkit::Button *button : {NextGroupButton.data(), FinishButton.data()}) {
        if (button)
            button->setEnabled(true);
    }
    ClearForNextStudent();
    if (!panel.nextSample.isEmpty())
        leaveNextSampleMode();
}

void TForm1::closeExperiment(const PanelDescription &panel) {
    // The shared step destroys the shared controls; the rest of the panel
    // follows, children before their group boxes.
    CloseExperiment();
    for (const PanelField &field : panel.fields)
        delete entryLabel(field.number);
    for (const PanelField &field : panel.fields)
        delete entryEditSlot(field.number);
    for (const PanelStep &step : panel.steps) {
        if (const auto *button = std::get_if<PanelButton>(&step))
            delete buttonSlot(button->slot);
    }
    for (const PanelStep &step : panel.steps) {
        if (const auto *group = std::get_if<PanelGroup>(&step))
            delete entryGroup(group->number);
    }
}

QPointer<toolkit::Button> &TForm1::buttonSlot(PanelButton::Slot slot) {
    switch (slot) {
    case PanelButton::NextGroup:
        return NextGroupButton;
    case PanelButton::Finish:
        return FinishButton;
    case PanelButton::Calc:
        break;
    }
    return CalcButton;
}

void TForm1::openPanel(const QString &name) {
    N1->setEnabled(false);
    background->hide();
    setCaption(ProgramTitle + QStringLiteral(" - ") + name);
    ResetEntryFlags();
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
    auto *group = new toolkit::GroupBox(this);
    slot = group;
    group->setObjectName(slotName(group));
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
    label->setObjectName(slotName(label));
    label->setParentControl(parent);
    label->setLeft(left);
    label->setTop(top);
    label->setCaption(caption);
    return label;
}

toolkit::Edit *TForm1::createEdit(QPointer<toolkit::Edit> &slot, QWidget *parent, int left, int top,
                                  int row, bool focusFirst) {
    auto *edit = new toolkit::Edit(this);
    slot = edit;
    edit->setObjectName(slotName(edit));
    edit->setParentControl(parent);
    edit->setBounds(left, top, EditWidth, EditHeight);
    if (focusFirst)
        edit->setFocus();
    edit->setFontCharset(toolkit::DefaultCharset);
    edit->setFontHeight(EditFontHeight);
    app::bindRule(*this, *this, row);
    for (int number = 1; number <= 6; ++number) {
        if (entryEdit(number) == edit)
            BoundRow[number] = row;
    }
    return edit;
}

toolkit::Button *TForm1::createButton(QPointer<toolkit::Button> &slot, QWidget *parent,
                                      const QString &caption, int left, int top,
                                      std::function<void()> onClick) {
    auto *button = new toolkit::Button(this);
    slot = button;
    button->setObjectName(slotName(button));
    button->setParentControl(parent);
    button->setTop(top);
    button->setLeft(left);
    button->setWidth(ButtonWidth);
    button->setHeight(ButtonHeight);
    button->setCaption(caption);
    button->setFontCharset(toolkit::GB2312Charset);
    button->setFontHeight(PanelFontHeight);
    button->onClick = std::move(onClick);
    return button;
}

void TForm1::enterNextSampleMode() {
    CalcButton->setCaption(QStringLiteral("下一样品"));
    NextSampleMode = true;
}

void TForm1::leaveNextSampleMode() {
    CalcButton->setCaption(QStringLiteral("计 算"));
    NextSampleMode = false;
}

void TForm1::computeSample(
    const PanelDescription &panel,
    const std::function<experiments::Outcome<experiments::Results>()> &compute) {
    if (NextSampleMode) {
        startNextSample(panel);
        return;
    }
    if (showOutcome(compute()))
        enterNextSampleMode();
}

void TForm1::startNextSample(const PanelDescription &panel) {
    for (const int field : panel.nextSample) {
        entryEdit(field)->setText(QString());
        const app::RuleRow &row = app::ruleRow(BoundRow[field]);
        this->*row.complete = false;
        if (row.pairComplete)
            this->*row.pairComplete = false;
    }
    leaveNextSampleMode();
    entryEdit(panel.nextSample.first())->setFocus();
    ResultBox->setShowHint(false);
}

} // namespace app
