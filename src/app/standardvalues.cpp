// The standard-values screen: the known true values that the next panel
// opened measures its results against. Its controls are the window's while
// the screen is open, under the names a panel's first slots carry; no panel
// is open meanwhile.

#include "app/tform1.h"
#include "entry/standardcheck.h"

#include "toolkit/announcer.h"
#include "toolkit/dialogs.h"

namespace app {

namespace {

const QString &instruction() {
    static const QString text = QStringLiteral("在下面的编辑框中输入标准值\r\r"
                                               "如果只有一个标准值，将标准值写入第一个编辑框。\r\r"
                                               "对于实验二，第一个编辑框输入总量标准值，\r"
                                               "            第二个编辑框输入钙量标准值。\r");
    return text;
}

const QString CancelCaption = QStringLiteral("取 消");
const QString ConfirmCaption = QStringLiteral("确 定");

// The change rule of either edit. The value is converted anew at every
// change, so the flag always says whether the edit holds a number.
void recordStandard(TForm1 &form, toolkit::Edit *edit, const toolkit::Edit *other, double &value,
                    bool &set) {
    if (edit->text().isEmpty()) {
        set = false;
        if (other->text().isEmpty())
            form.Button3->setCaption(CancelCaption);
        return;
    }
    form.Button3->setCaption(ConfirmCaption);
    // A value beyond the double range raises here: the value and the flag
    // keep what the text before this change gave them.
    const entry::StandardVerdict verdict = entry::convertStandard(edit->text());
    if (verdict.status == entry::StandardVerdict::Refused) {
        toolkit::ShowMessage(verdict.message);
        // Emptying runs this rule again, which clears the flag and the caption.
        edit->setText(QString());
        edit->setFocus();
        return;
    }
    value = verdict.value;
    set = true;
}

// On closing: a set value too small to be a result is forgotten and its edit
// offered again. Tells whether the value was refused.
bool refuseTooSmall(toolkit::Edit *edit, double value, bool &set) {
    if (!set)
        return false;
    const std::optional<QString> message = entry::refuseSmallStandard(value);
    if (!message)
        return false;
    toolkit::ShowMessage(*message);
    set = false;
    edit->setText(QString());
    edit->setFocus();
    return true;
}

// Heard when the screen closes: the values in force, which its edits no
// longer show (those of an earlier visit count too).
QString standardsInForce(bool firstSet, double first, bool secondSet, double second) {
    QStringList held;
    if (firstSet)
        held.append(QStringLiteral("第一个标准值 ") + QString::number(first, 'g', 15));
    if (secondSet)
        held.append(QStringLiteral("第二个标准值 ") + QString::number(second, 'g', 15));
    if (held.isEmpty())
        return QStringLiteral("未输入标准值");
    return QStringLiteral("已输入标准值：") + held.join(QStringLiteral("，"));
}

} // namespace

void TForm1::N11Click() {
    N1->setEnabled(false);
    background->hide();
    m_standardsScreen = std::make_unique<PanelControls>();
    PanelControls &screen = *m_standardsScreen;

    auto *label = new toolkit::Label(this);
    screen.EntryLabel1 = label;
    label->setObjectName(screen.slotName(label));
    label->setParentControl(this);
    label->setLeft(60);
    label->setTop(40);
    label->setCaption(instruction());
    label->setFontCharset(toolkit::GB2312Charset);
    label->setFontHeight(16);

    // The edits keep the window's font.
    auto *first = new toolkit::Edit(this);
    screen.EntryEdit1 = first;
    first->setObjectName(screen.slotName(first));
    first->setAccessibleName(QStringLiteral("第一个标准值（实验二为总量标准值）"));
    first->setAccessibleDescription(QStringLiteral("单位：与所比较的结果相同，实验一为 mol/L，"
                                                   "实验二为 mmol/25.00mL，实验三至实验六为 %"));
    first->setParentControl(this);
    first->setBounds(200, 200, 60, 25);
    first->onChange = [this] { Standard1Change(); };

    auto *second = new toolkit::Edit(this);
    screen.EntryEdit2 = second;
    second->setObjectName(screen.slotName(second));
    second->setAccessibleName(QStringLiteral("第二个标准值（实验二为钙量标准值）"));
    second->setAccessibleDescription(QStringLiteral("单位：mg/mL，只用于实验二的钙含量"));
    second->setParentControl(this);
    second->setBounds(300, 200, 60, 25);
    second->onChange = [this] { Standard2Change(); };

    Button3->show();
    Button3->setCaption(CancelCaption);
    Button3->setFontHeight(14);
    Button3->onClick = [this] { StandardsCloseClick(); };

    first->setFocus();
}

void TForm1::Standard1Change() {
    const PanelControls &screen = *m_standardsScreen;
    recordStandard(*this, screen.EntryEdit1, screen.EntryEdit2, m_standards.Standard1,
                   m_standards.Standard1Set);
}

void TForm1::Standard2Change() {
    const PanelControls &screen = *m_standardsScreen;
    recordStandard(*this, screen.EntryEdit2, screen.EntryEdit1, m_standards.Standard2,
                   m_standards.Standard2Set);
}

void TForm1::StandardsCloseClick() {
    if (!m_standardsScreen)
        return;
    const PanelControls &screen = *m_standardsScreen;
    // One value is reported per click: the second waits for the next one.
    if (refuseTooSmall(screen.EntryEdit1, m_standards.Standard1, m_standards.Standard1Set))
        return;
    if (refuseTooSmall(screen.EntryEdit2, m_standards.Standard2, m_standards.Standard2Set))
        return;

    restFocus();
    m_standardsScreen.reset();
    // The window is left empty: the title label and the dots come back with
    // the next panel, not here.
    Button3->setCaption(QStringLiteral("关 闭"));
    Button3->hide();
    N1->setEnabled(true);
    toolkit::announce(this, standardsInForce(m_standards.Standard1Set, m_standards.Standard1,
                                             m_standards.Standard2Set, m_standards.Standard2));
}

} // namespace app
