#include "app/tform1.h"

#include "entry/readingrules.h"
#include "toolkit/dialogs.h"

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

} // namespace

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
    entry::bindRule(*this, *this, row);
    for (int number = 1; number <= 6; ++number) {
        if (entryEdit(number) == edit)
            BoundRow[number] = row;
    }
    return edit;
}

void TForm1::createWeighingGroup(const QString &caption, int secondRow) {
    toolkit::GroupBox *group = createGroup(EntryGroup1, caption, 5, 10, 200, 85);
    createLabel(EntryLabel1, group, QStringLiteral("初始质量"), 20, 20);
    createEdit(EntryEdit1, group, 100, 15, 1, true);
    createLabel(EntryLabel2, group, QStringLiteral("终了质量"), 20, 55);
    createEdit(EntryEdit2, group, 100, 50, secondRow);
}

void TForm1::createVolumeGroup(QPointer<toolkit::GroupBox> &group, QPointer<toolkit::Label> &label,
                               QPointer<toolkit::Edit> &edit, const QString &caption, int top,
                               int row) {
    createGroup(group, caption, 5, top, 200, 60);
    createLabel(label, group, QStringLiteral("滴定体积(平均值)"), 15, 25);
    createEdit(edit, group, 120, 20, row);
}

void TForm1::createSampleGroup(const QString &caption, int top, std::function<void()> compute) {
    toolkit::GroupBox *group = createGroup(EntryGroup3, caption, 5, top, 200, 130);
    createLabel(EntryLabel4, group, QStringLiteral("初始质量"), 15, 20);
    createEdit(EntryEdit4, group, 120, 15, 8);
    createLabel(EntryLabel5, group, QStringLiteral("终了质量"), 15, 45);
    createEdit(EntryEdit5, group, 120, 40, 10);
    createLabel(EntryLabel6, group, QStringLiteral("滴定体积"), 15, 70);
    createEdit(EntryEdit6, group, 120, 65, 12);
    createButton(CalcButton, group, QStringLiteral("计 算"), 125, 100, std::move(compute));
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

void TForm1::startNextSample() {
    EntryEdit4->setText(QString());
    MassCOk = false;
    EntryEdit5->setText(QString());
    MassDOk = false;
    MassCDOk = false;
    EntryEdit6->setText(QString());
    VolumeBOk = false;
    leaveNextSampleMode();
    EntryEdit4->setFocus();
    ResultBox->setShowHint(false);
}

} // namespace app
