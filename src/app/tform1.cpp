#include "app/tform1.h"

#include "app/aboutbox.h"
#include "experiments/registry.h"
#include "toolkit/application.h"

#include <QMenuBar>

namespace app {

namespace {

constexpr int ClientWidth = 536;
constexpr int ClientHeight = 323;
constexpr int ReportLineHeight = 17;

QImage dot(const QColor &color) {
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

} // namespace

TForm1::TForm1(QWidget *parent) : toolkit::Form(parent) {
    setObjectName(QStringLiteral("Form1"));
    setCaption(ProgramTitle);
    setClientSize(ClientWidth, ClientHeight);
    setFontSpec({QStringLiteral("MS Sans Serif"), toolkit::DefaultCharset, -13, {}});
    createMenu();
    createDesignControls();
}

TForm1::~TForm1() = default;

void TForm1::createMenu() {
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    ExperimentsMenu = bar->addMenu(QStringLiteral("实 验"));
    ExperimentsMenu->setObjectName(QStringLiteral("ExperimentsMenu"));
    N1 = ExperimentsMenu->menuAction();

    const auto item = [this](QMenu *menu, const QString &name, const QString &caption,
                             std::function<void()> handler) {
        QAction *action = menu ? menu->addAction(caption) : menuBar()->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this,
                [handler = std::move(handler)] { toolkit::Application::runHandler(handler); });
        return action;
    };
    const auto handler = [this](void (TForm1::*method)()) {
        return [this, method] { (this->*method)(); };
    };
    for (const experiments::ExperimentDefinition *experiment :
         experiments::registeredExperiments()) {
        experimentActions.append(item(ExperimentsMenu, experiment->menuItemName,
                                      experiment->menuText,
                                      [this, experiment] { openExperiment(*experiment); }));
    }
    N10 = ExperimentsMenu->addSeparator();
    N10->setObjectName(QStringLiteral("N10"));
    N11 = item(ExperimentsMenu, QStringLiteral("N11"), QStringLiteral("输入标准值"),
               handler(&TForm1::N11Click));
    N8 = item(nullptr, QStringLiteral("N8"), QStringLiteral("关 于"), handler(&TForm1::N8Click));
    N9 = item(nullptr, QStringLiteral("N9"), QStringLiteral("退 出"), handler(&TForm1::N9Click));
    N1->setObjectName(QStringLiteral("N1"));
}

void TForm1::createDesignControls() {
    const QString songTi = QStringLiteral("宋体");

    // Created in tab order, which is also the order Qt's focus chain takes.
    // Each control has its bounds before it is shown in its parent: a
    // control shown without a size is first sized to its contents, which
    // measures it in the window's face, loaded for nothing the idle window
    // shows.
    Button3 = new toolkit::Button(this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setBounds(430, 280, 70, 25);
    Button3->setParentControl(this);
    Button3->setCaption(QStringLiteral("关 闭"));
    Button3->setFontSpec({songTi, toolkit::GB2312Charset, -13, {}});
    Button3->hide();

    Button2 = new toolkit::Button(this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setBounds(330, 280, 70, 25);
    Button2->setParentControl(this);
    Button2->setCaption(QStringLiteral("下一学生"));
    Button2->setFontSpec({songTi, toolkit::GB2312Charset, -13, {}});
    Button2->hide();
    Button2->setEnabled(false);

    ResultBox = new toolkit::Memo(this);
    ResultBox->setObjectName(QStringLiteral("ResultBox"));
    ResultBox->setAccessibleName(QStringLiteral("计算结果"));
    ResultBox->setBounds(230, 15, 290, 225);
    ResultBox->setParentControl(this);
    ResultBox->setFontSpec({songTi, toolkit::GB2312Charset, -13, {}});
    // The lines as close as the Song face the layouts were made for sets
    // them: the faces standing in for it have a much taller line, and
    // experiment 2's twelve lines would not fit the box.
    ResultBox->setLineHeight(ReportLineHeight);
    QPalette lime = ResultBox->palette();
    lime.setColor(QPalette::Base, QColor(0, 255, 0));
    ResultBox->setPalette(lime);
    ResultBox->viewport()->setCursor(Qt::ArrowCursor);
    ResultBox->onDblClick = [this] { ShowRError(); };
    ResultBox->hide();

    background = new toolkit::Label(this);
    background->setObjectName(QStringLiteral("background"));
    // Its own face before its caption: measured in the window's face first,
    // the title would load a face and its Chinese fallback that nothing shows.
    background->setFontSpec({QStringLiteral("隶书"), toolkit::GB2312Charset, -37, Qt::red});
    background->setCaption(ProgramTitle);
    background->setBounds(41, 95, 456, 37);
    background->setParentControl(this);

    Image1 = new toolkit::Image(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // A screen reader cannot see the colour: the dot says what it means.
    Image1->setAccessibleName(QStringLiteral("已输入标准值"));
    Image1->setBounds(496, 248, 9, 17);
    Image1->setParentControl(this);
    Image1->setPicture(dot(QColor(0, 255, 0)));
    Image1->hide();

    Image2 = new toolkit::Image(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setAccessibleName(QStringLiteral("未输入标准值"));
    Image2->setBounds(512, 249, 9, 16);
    Image2->setParentControl(this);
    Image2->setPicture(dot(QColor(255, 0, 0)));
    Image2->hide();
}

void TForm1::N8Click() {
    theAboutBox(this)->showModal();
}

void TForm1::N9Click() {
    close();
}

void TForm1::ShowRError() {
    ResultBox->setShowHint(true);
}

void TForm1::showStandardDots(bool bothStandards) {
    Image1->show();
    Image2->hide();
    if (!m_standards.Standard1Set || (bothStandards && !m_standards.Standard2Set)) {
        Image1->hide();
        Image2->show();
    }
}

} // namespace app
