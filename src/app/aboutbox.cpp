/*
 * Builds the About dialog on demand and ties its lifetime to a keeper object. theAboutBox makes
 * the box only when the global QPointer is empty and stores it there; because the QPointer clears
 * itself once the box is deleted, a later call makes a fresh box. The constructor lays out a
 * bevelled panel holding the picture, five labels and a bevel, with an OK button below the panel
 * that closes the dialog as accepted.
 */
#include "app/aboutbox.h"

#include "app/aboutpicture.h"

#include <optional>

namespace app {

QPointer<TAboutBox> AboutBox;

namespace {

constexpr int ClientWidth = 368;
constexpr int ClientHeight = 255;

} // namespace

TAboutBox *theAboutBox(QObject *keeper) {
    if (!AboutBox) {
        auto *box = new TAboutBox;
        AboutBox = box;
        // The box has no parent, so this connection is what deletes it with keeper. Because box is
        // the connection's context, the connection is dropped if the box is deleted first, so it
        // is never deleted twice.
        QObject::connect(keeper, &QObject::destroyed, box, [box] { delete box; });
    }
    return AboutBox;
}

TAboutBox::TAboutBox(QWidget *parent) : toolkit::DialogForm(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setCaption(QStringLiteral("关于"));
    setClientSize(ClientWidth, ClientHeight);
    setFontSpec({QStringLiteral("MS Sans Serif"), toolkit::DefaultCharset, -14, {}});

    const QString songTi = QStringLiteral("宋体");

    Panel1 = new toolkit::Panel(nullptr);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setParentControl(this);
    Panel1->setBounds(2, 10, 364, 183);
    Panel1->setBevels(toolkit::BevelCut::Lowered, toolkit::BevelCut::Raised);

    ProgramIcon = new toolkit::JpegImage(nullptr);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setParentControl(Panel1);
    ProgramIcon->setBounds(10, 48, 63, 113);
    ProgramIcon->setStretch(true);
    ProgramIcon->setJpeg(aboutPicture());

    // A label's font is set before its caption: a label sizes itself to its
    // caption, and measuring the caption in the dialog's font first would be
    // wasted.
    const auto label = [this](const char *name, int left, int top, const QString &caption,
                              const std::optional<toolkit::FontSpec> &font = {}) {
        auto *created = new toolkit::Label(nullptr);
        created->setObjectName(QLatin1String(name));
        created->setParentControl(Panel1);
        created->setLeft(left);
        created->setTop(top);
        // Without a font spec, the label keeps the dialog's own font, as Label3 and Label5 do.
        if (font)
            created->setFontSpec(*font);
        created->setCaption(caption);
        return created;
    };
    Label1 = label(
        "Label1", 8, 9, QStringLiteral("滴衡2.3版"),
        toolkit::FontSpec{QStringLiteral("隶书"), toolkit::GB2312Charset, -23, QColor(0, 255, 0)});
    Label2 = label("Label2", 90, 49, QStringLiteral("定量化学分析实验数据处理程序"),
                   toolkit::FontSpec{songTi, toolkit::GB2312Charset, -15, {}});
    Label4 = label("Label4", 87, 99, QStringLiteral("版本：2.3（实验教学用）"),
                   toolkit::FontSpec{songTi, toolkit::GB2312Charset, -13, {}});
    // The last two keep the dialog's own font.
    Label3 = label("Label3", 88, 119, QStringLiteral("适用于高等学校分析化学实验教学"));
    Label5 = label("Label5", 88, 138, QStringLiteral("联系：化学实验教学中心"));
    // A screen reader reads a dialog's description as it opens; it passes
    // over labels of fewer than three words, and a Chinese line is one word.
    QStringList texts;
    // The list follows the labels' tops from top to bottom (9, 49, 99, 119, 138) rather than their
    // names, so the description reads in the order the box shows.
    for (const toolkit::Label *shown : {Label1, Label2, Label4, Label3, Label5})
        texts.append(shown->caption());
    setAccessibleDescription(texts.join(QLatin1Char('\n')));

    Bevel1 = new toolkit::Bevel(nullptr);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setParentControl(Panel1);
    Bevel1->setBounds(80, 92, 261, 69);
    Bevel1->setCut(toolkit::BevelCut::Lowered);

    OKButton = new toolkit::Button(nullptr);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setParentControl(this);
    OKButton->setBounds(136, 216, 92, 30);
    OKButton->setCaption(QStringLiteral("确 定"));
    OKButton->setFontSpec({songTi, toolkit::GB2312Charset, -18, {}});
    OKButton->setDefault(true);
    // The OK button's click ends the dialog with QDialog::Accepted as its result.
    setModalResult(OKButton, QDialog::Accepted);
}

} // namespace app
