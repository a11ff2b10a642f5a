// The least a Qt window like 滴衡's costs to start: a main window that shows
// exactly what 滴衡's idle window shows, the same menu texts and client size
// and the title label in the same Kai face (the idle window shows no text in
// the Song face), ending once it is first exposed. With the argument "bare"
// the title keeps the default font, which shows what the Kai face costs.

#include "firstexpose.h"

#include "toolkit/fonts.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <cstring>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    bench::QuitAtFirstExpose quit;
    application.installEventFilter(&quit);
    const bool bare = argc > 1 && std::strcmp(argv[1], "bare") == 0;
    if (!bare)
        toolkit::installFontSubstitutes();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("滴衡"));
    QMenu *experiments = window.menuBar()->addMenu(QStringLiteral("实 验"));
    for (const char *caption :
         {"中和法测定氢氧化钠浓度", "配位滴定法测钙、镁含量", "返滴定法测定明矾中的铝",
          "无汞盐法测矿石中的全铁", "高锰酸钾法测定钙", "丁二酮肟法测定镍"})
        experiments->addAction(QString::fromUtf8(caption));
    experiments->addSeparator();
    experiments->addAction(QStringLiteral("输入标准值"));
    window.menuBar()->addAction(QStringLiteral("关 于"));
    window.menuBar()->addAction(QStringLiteral("退 出"));

    auto *client = new QWidget(&window);
    client->setFixedSize(536, 323);
    window.setCentralWidget(client);

    auto *title = new QLabel(QStringLiteral("滴衡"), client);
    title->setGeometry(41, 95, 456, 37);
    if (!bare)
        title->setFont(
            toolkit::makeFont({QStringLiteral("隶书"), toolkit::GB2312Charset, -37, Qt::red}));
    QPalette red = title->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    title->setPalette(red);

    window.show();
    return application.exec();
}
