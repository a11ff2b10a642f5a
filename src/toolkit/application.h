#pragma once

#include <QApplication>

#include <exception>
#include <functional>

namespace toolkit {

// The application object. It owns the two things that must happen at the
// event loop rather than inside each handler:
//  - an error escaping any handler, however deeply nested, ends the whole
//    chain of handlers and is shown by the general error report;
//  - a focus move the user makes (Tab, Backtab, a mouse press on another
//    control) first runs the leave rule of the control being left, and a
//    refused leave swallows the move before Qt sees it;
//  - F10 starts or ends menu navigation in a form, as Alt does.
//
// Handlers never let an exception unwind through Qt's own frames. A handler
// that Qt calls (a signal, a virtual event function) runs through
// runHandler(), which parks its error; the toolkit call that entered Qt
// takes it up again with rethrowPending() once Qt has returned, and notify()
// reports it when the event is done.
class Application : public QApplication {
  public:
    Application(int &argc, char **argv);
    ~Application() override;

    static Application *instance();

    bool notify(QObject *receiver, QEvent *event) override;

    // Runs a handler that Qt called; its error is parked, never thrown into Qt.
    static void runHandler(std::function<void()> handler);
    // Throws the parked error, if any. Called right after a toolkit call into
    // Qt that can run handlers (setting a text, a programmatic click).
    static void rethrowPending();

    // Runs a modal loop. Handlers that run inside it report their errors at
    // this loop, not at the handler that opened it.
    static int execModal(const std::function<int()> &loop);

  private:
    bool isSwallowedFocusMove(QObject *receiver, QEvent *event);
    bool isMenuKey(QObject *receiver, QEvent *event);
    void reportAtLoop(std::exception_ptr error);

    int m_handlerDepth = 0;
    std::exception_ptr m_pending;
};

} // namespace toolkit
