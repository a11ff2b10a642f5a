/*
 * Builds the grading settings widget and keeps two derived values in step with its controls.
 * m_standards is refreshed by checkStandards from the two standard edits, and m_rubric is rebuilt
 * by checkRubric from the band table, the else mark and the rubric checkbox. settings() reads
 * these cached values together with the live combo, spin box and checkbox states, so a change has
 * to pass through those checks before it is reported. Each user edit ends in announce(), which
 * emits settingsChanged; filling done by code is silenced through m_filling or QSignalBlocker, so
 * setting an experiment or a rubric announces nothing.
 */
#include "app/grading/settingspanel.h"

#include "entry/standardcheck.h"
#include "numbers/errors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace app::gradingwindow {

namespace {

constexpr int MaximumIdColumns = 10;
// The else box's range of 0..100 matches the mark rule stated in the rubric's error message.
constexpr int MaximumMark = 100;

QLabel *buddyLabel(const QString &text, QWidget *buddy) {
    auto *label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

// A standard value's edit by the standard-values screen's rules: the value,
// or the screen's message for a text it refuses.
entry::StandardVerdict verdictOf(const QString &text) {
    // judgeStandard can throw numbers::FloatError; turning it into a Refused verdict makes a bad
    // text show a message instead of throwing out of a textChanged slot.
    try {
        return entry::judgeStandard(text);
    } catch (const numbers::FloatError &error) {
        entry::StandardVerdict verdict;
        verdict.status = entry::StandardVerdict::Refused;
        verdict.message = numbers::errorReportText(error.message());
        return verdict;
    }
}

} // namespace

// Three group boxes are stacked: experiment and standards, reading the sheet, and the rubric. The
// labels are buddies, so their & shortcuts move the focus to their controls.
SettingsPanel::SettingsPanel(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("settingsPanel"));
    auto *layout = new QVBoxLayout(this);

    auto *classBox = new QGroupBox(QStringLiteral("实验与标准值"));
    auto *classForm = new QFormLayout(classBox);
    m_experimentBox = new QComboBox;
    m_experimentBox->setObjectName(QStringLiteral("experimentBox"));
    // Each item stores the experiment number as its data, which settings() reads and setExperiment
    // looks up with findData.
    for (const int experiment : experimentNumbers())
        m_experimentBox->addItem(
            QStringLiteral("实验%1 %2").arg(experiment).arg(experimentName(experiment)),
            experiment);
    m_experimentBox->setAccessibleName(QStringLiteral("实验"));
    m_experimentBox->setAccessibleDescription(QStringLiteral("按表头列名判断，也可以从列表中选择"));
    classForm->addRow(buddyLabel(QStringLiteral("实验(&E)："), m_experimentBox), m_experimentBox);
    m_experimentNote = new QLabel;
    m_experimentNote->setObjectName(QStringLiteral("experimentNote"));
    m_experimentNote->setWordWrap(true);
    classForm->addRow(m_experimentNote);

    m_standard1Edit = new QLineEdit;
    m_standard1Edit->setObjectName(QStringLiteral("standard1Edit"));
    m_standard1Edit->setAccessibleName(QStringLiteral("标准值 1"));
    m_standard1Edit->setAccessibleDescription(
        QStringLiteral("最后一个结果的标准值；实验二为总量标准值"));
    classForm->addRow(buddyLabel(QStringLiteral("标准值 &1："), m_standard1Edit), m_standard1Edit);
    m_standard2Edit = new QLineEdit;
    m_standard2Edit->setObjectName(QStringLiteral("standard2Edit"));
    m_standard2Edit->setAccessibleName(QStringLiteral("标准值 2"));
    m_standard2Edit->setAccessibleDescription(QStringLiteral("仅实验二：钙量标准值"));
    classForm->addRow(buddyLabel(QStringLiteral("标准值 &2："), m_standard2Edit), m_standard2Edit);
    m_standardMessage = new QLabel;
    m_standardMessage->setObjectName(QStringLiteral("standardMessage"));
    m_standardMessage->setWordWrap(true);
    m_standardMessage->setStyleSheet(QStringLiteral("color: #b00000"));
    classForm->addRow(m_standardMessage);
    layout->addWidget(classBox);

    auto *sheetBox = new QGroupBox(QStringLiteral("读表"));
    auto *sheetForm = new QFormLayout(sheetBox);
    m_idColumnsBox = new QSpinBox;
    m_idColumnsBox->setObjectName(QStringLiteral("idColumnsBox"));
    m_idColumnsBox->setRange(1, MaximumIdColumns);
    m_idColumnsBox->setAccessibleName(QStringLiteral("学号等列数"));
    m_idColumnsBox->setAccessibleDescription(
        QStringLiteral("表格最前面原样抄下的列数（学号、姓名、班级……），读数在其后"));
    sheetForm->addRow(buddyLabel(QStringLiteral("学号等列数(&I)："), m_idColumnsBox),
                      m_idColumnsBox);
    m_padDecimalsBox = new QCheckBox(QStringLiteral("补齐小数位(&P)"));
    m_padDecimalsBox->setObjectName(QStringLiteral("padDecimalsBox"));
    m_padDecimalsBox->setAccessibleName(QStringLiteral("补齐小数位"));
    m_padDecimalsBox->setAccessibleDescription(
        QStringLiteral("电子表格删去了末尾的零时，按补齐零的读数计算（15.39 读作 15.3900）"));
    sheetForm->addRow(m_padDecimalsBox);
    layout->addWidget(sheetBox);

    auto *rubricGroup = new QGroupBox(QStringLiteral("评分标准"));
    auto *rubricLayout = new QVBoxLayout(rubricGroup);
    m_rubricBox = new QCheckBox(QStringLiteral("按相对误差给成绩(&R)"));
    m_rubricBox->setObjectName(QStringLiteral("rubricBox"));
    m_rubricBox->setAccessibleName(QStringLiteral("按相对误差给成绩"));
    rubricLayout->addWidget(m_rubricBox);
    m_bandsTable = new QTableWidget(0, 2);
    m_bandsTable->setObjectName(QStringLiteral("bandsTable"));
    m_bandsTable->setHorizontalHeaderLabels(
        {QStringLiteral("相对误差上限(‰)"), QStringLiteral("成绩")});
    m_bandsTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_bandsTable->verticalHeader()->setVisible(false);
    m_bandsTable->setTabKeyNavigation(false);
    m_bandsTable->setAccessibleName(QStringLiteral("评分档次"));
    m_bandsTable->setAccessibleDescription(
        QStringLiteral("每一档：相对误差绝对值不超过上限（‰）的学生得到的成绩"));
    auto *bandsLabel = buddyLabel(QStringLiteral("评分档次(&B)："), m_bandsTable);
    rubricLayout->addWidget(bandsLabel);
    rubricLayout->addWidget(m_bandsTable);
    auto *bandButtons = new QHBoxLayout;
    m_addBandButton = new QPushButton(QStringLiteral("添加一档(&D)"));
    m_addBandButton->setObjectName(QStringLiteral("addBandButton"));
    m_addBandButton->setAccessibleName(QStringLiteral("添加一档"));
    m_removeBandButton = new QPushButton(QStringLiteral("删除所选档(&M)"));
    m_removeBandButton->setObjectName(QStringLiteral("removeBandButton"));
    m_removeBandButton->setAccessibleName(QStringLiteral("删除所选档"));
    bandButtons->addWidget(m_addBandButton);
    bandButtons->addWidget(m_removeBandButton);
    rubricLayout->addLayout(bandButtons);
    auto *otherForm = new QFormLayout;
    m_otherMarkBox = new QSpinBox;
    m_otherMarkBox->setObjectName(QStringLiteral("otherMarkBox"));
    m_otherMarkBox->setRange(0, MaximumMark);
    m_otherMarkBox->setAccessibleName(QStringLiteral("其余学生的成绩"));
    otherForm->addRow(buddyLabel(QStringLiteral("其余学生(&L)："), m_otherMarkBox), m_otherMarkBox);
    rubricLayout->addLayout(otherForm);
    m_rubricMessage = new QLabel;
    m_rubricMessage->setObjectName(QStringLiteral("rubricMessage"));
    m_rubricMessage->setWordWrap(true);
    m_rubricMessage->setStyleSheet(QStringLiteral("color: #b00000"));
    rubricLayout->addWidget(m_rubricMessage);
    layout->addWidget(rubricGroup);
    layout->addStretch();

    // The default rubric, unchecked. Its else mark goes to the spin box and the other four pairs
    // become table rows; no connection exists yet, so nothing is announced.
    setRubricText(QStringLiteral("1:100,2:90,3:80,5:60,else:40"), false);

    // A user's choice of experiment replaces the note; setExperiment blocks this signal so that
    // the note it sets stays.
    connect(m_experimentBox, &QComboBox::currentIndexChanged, this, [this] {
        m_experimentNote->setText(QStringLiteral("已手动选择"));
        announce();
    });
    connect(m_standard1Edit, &QLineEdit::textChanged, this, [this] {
        checkStandards();
        announce();
    });
    connect(m_standard2Edit, &QLineEdit::textChanged, this, [this] {
        checkStandards();
        announce();
    });
    connect(m_idColumnsBox, &QSpinBox::valueChanged, this, [this] { announce(); });
    connect(m_padDecimalsBox, &QCheckBox::toggled, this, [this] { announce(); });
    connect(m_rubricBox, &QCheckBox::toggled, this, [this] {
        checkRubric();
        announce();
    });
    // Cell edits made by code while m_filling is set are ignored; edits by the user parse the
    // rubric again.
    connect(m_bandsTable, &QTableWidget::itemChanged, this, [this] {
        if (m_filling)
            return;
        checkRubric();
        announce();
    });
    connect(m_otherMarkBox, &QSpinBox::valueChanged, this, [this] {
        checkRubric();
        announce();
    });
    // addBand suppresses itemChanged, so nothing is checked or announced until the user edits the
    // new row; the focus and the editor go to its bound cell.
    connect(m_addBandButton, &QPushButton::clicked, this, [this] {
        addBand(QString(), QString());
        m_bandsTable->setFocus();
        m_bandsTable->setCurrentCell(m_bandsTable->rowCount() - 1, 0);
        m_bandsTable->editItem(m_bandsTable->currentItem());
    });
    connect(m_removeBandButton, &QPushButton::clicked, this, [this] {
        // Nothing is removed when no row is current.
        const int row = m_bandsTable->currentRow();
        if (row < 0)
            return;
        m_bandsTable->removeRow(row);
        checkRubric();
        announce();
        m_bandsTable->setFocus();
    });
}

// Saves and restores m_filling instead of clearing it, so a call made inside setRubricText leaves
// that call's suppression on.
void SettingsPanel::addBand(const QString &bound, const QString &mark) {
    const bool filling = m_filling;
    m_filling = true;
    const int row = m_bandsTable->rowCount();
    m_bandsTable->insertRow(row);
    m_bandsTable->setItem(row, 0, new QTableWidgetItem(bound));
    m_bandsTable->setItem(row, 1, new QTableWidgetItem(mark));
    m_filling = filling;
}

// The blockers keep the combo's slot from replacing the note and the spin box from announcing,
// since the sheet was already graded with these values. findData gives -1 for an unknown number,
// which leaves the combo with no selection.
void SettingsPanel::setExperiment(int experiment, bool guessed, int idColumns) {
    const QSignalBlocker blocker(m_experimentBox);
    const QSignalBlocker idBlocker(m_idColumnsBox);
    m_idColumnsBox->setValue(idColumns);
    m_experimentBox->setCurrentIndex(m_experimentBox->findData(experiment));
    m_experimentNote->setText(guessed ? QStringLiteral("已根据表头的列名判断")
                                      : QStringLiteral("表头不是任何实验的列名，请选择实验"));
}

// Splits comma-separated bound:mark pairs. The bound "else" sets the other-mark box, where toInt
// gives 0 for a non-number and the box clamps to 0..100; every other pair becomes a row as
// written, and checkRubric judges it. For example, "1:100,else:40" gives one row (1, 100) and an
// else mark of 40.
void SettingsPanel::setRubricText(const QString &text, bool enabled) {
    m_filling = true;
    m_bandsTable->setRowCount(0);
    const QSignalBlocker otherBlocker(m_otherMarkBox);
    for (const QString &band : text.split(u',', Qt::SkipEmptyParts)) {
        const QString bound = band.section(u':', 0, 0).trimmed();
        const QString mark = band.section(u':', 1).trimmed();
        if (bound == QStringLiteral("else"))
            m_otherMarkBox->setValue(mark.toInt());
        else
            addBand(bound, mark);
    }
    m_filling = false;
    // The checkbox is set without its toggled slot, so nothing is announced; checkRubric below
    // still updates the enabled states and m_rubric.
    const QSignalBlocker blocker(m_rubricBox);
    m_rubricBox->setChecked(enabled);
    checkRubric();
}

// The reverse of setRubricText: each row becomes bound:mark from its trimmed texts, a missing item
// gives an empty text, and the else mark always comes last, so an empty table gives "else:N".
QString SettingsPanel::rubricText() const {
    QStringList bands;
    for (int row = 0; row < m_bandsTable->rowCount(); ++row) {
        const QTableWidgetItem *bound = m_bandsTable->item(row, 0);
        const QTableWidgetItem *mark = m_bandsTable->item(row, 1);
        bands.append((bound ? bound->text().trimmed() : QString()) + u':' +
                     (mark ? mark->text().trimmed() : QString()));
    }
    bands.append(QStringLiteral("else:%1").arg(m_otherMarkBox->value()));
    return bands.join(u',');
}

bool SettingsPanel::rubricEnabled() const {
    return m_rubricBox->isChecked();
}

// Recomputes m_standards from both edits. A text that is not Set leaves its value unset at 0, and
// only Refused verdicts add a message. It ends in checkRubric because the rubric note depends on
// whether standard 1 is set.
void SettingsPanel::checkStandards() {
    QStringList messages;
    const auto take = [&messages](const QLineEdit *edit, const QString &name, double &value,
                                  bool &set) {
        const entry::StandardVerdict verdict = verdictOf(edit->text());
        set = verdict.status == entry::StandardVerdict::Set;
        value = set ? verdict.value : 0;
        if (verdict.status == entry::StandardVerdict::Refused)
            messages.append(name + QStringLiteral("：") + verdict.message);
    };
    take(m_standard1Edit, QStringLiteral("标准值 1"), m_standards.Standard1,
         m_standards.Standard1Set);
    take(m_standard2Edit, QStringLiteral("标准值 2"), m_standards.Standard2,
         m_standards.Standard2Set);
    m_standardMessage->setText(messages.join(u'\n'));
    // The first edit's accessible description carries the messages so that a screen reader can
    // tell why a value was refused; it goes back to its usual text once every message is gone.
    m_standard1Edit->setAccessibleDescription(
        messages.isEmpty() ? QStringLiteral("最后一个结果的标准值；实验二为总量标准值")
                           : messages.join(u' '));
    checkRubric();
}

// Enables the rubric controls only while the box is checked, and rebuilds m_rubric from nothing:
// it stays empty when the box is unchecked or parsing fails, and settings() then passes no rubric.
void SettingsPanel::checkRubric() {
    m_bandsTable->setEnabled(m_rubricBox->isChecked());
    m_otherMarkBox->setEnabled(m_rubricBox->isChecked());
    m_addBandButton->setEnabled(m_rubricBox->isChecked());
    m_removeBandButton->setEnabled(m_rubricBox->isChecked());
    m_rubric.reset();
    if (!m_rubricBox->isChecked()) {
        m_rubricMessage->clear();
        return;
    }
    // The grading library judges the bands; the window says in its own
    // language what a good rubric looks like.
    auto parsed = grading::Rubric::parse(rubricText());
    if (std::holds_alternative<QString>(parsed)) {
        m_rubricMessage->setText(
            QStringLiteral("评分标准有误，不给成绩：每一档的上限须大于 0、至多两位小数，"
                           "且逐档增大；成绩须为 0 到 100 的整数。"));
        return;
    }
    m_rubric = std::get<grading::Rubric>(parsed);
    // A valid rubric still needs standard 1 before it can give marks, so the note asks for it.
    if (!m_standards.Standard1Set)
        m_rubricMessage->setText(QStringLiteral("成绩按相对误差给出：请输入标准值"));
    else
        m_rubricMessage->clear();
}

// A snapshot of the controls. The experiment comes from the combo's item data, so with no
// selection it is 0.
ClassSettings SettingsPanel::settings() const {
    ClassSettings settings;
    settings.experiment = m_experimentBox->currentData().toInt();
    settings.standards = m_standards;
    settings.sheet.idColumns = m_idColumnsBox->value();
    settings.sheet.padDecimals = m_padDecimalsBox->isChecked();
    settings.rubric = m_rubric;
    return settings;
}

void SettingsPanel::announce() {
    Q_EMIT settingsChanged();
}

} // namespace app::gradingwindow
