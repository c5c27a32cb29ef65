/*
 * Hosts a module's screen inside a window of its own. The constructor opens the library, looks up
 * the unload and resize functions and then has load() start the module with the current session,
 * whose user and company must be set by then. Resizes and close requests are passed on to the
 * screen.
 */
#include "apps/host/host_window.hpp"

#include "platform/core/errors.hpp"
#include "platform/library/session.hpp"
#include "platform/ui/qt_text.hpp"
#include "screens/server/overtime_server.hpp"

#include <QCloseEvent>
#include <QScreen>

namespace nomina {

// load() calls unload_ when it fails, so unload_ has to be set before screen_.
HostWindow::HostWindow(const std::string& modulePath)
    : library_(modulePath), unload_(library_.function<decltype(ZOpUnLoadDll)>("ZOpUnLoadDll")),
      resize_(library_.function<decltype(CambiarTamano)>("CambiarTamano")), screen_(QWidget::find(load())) {
    setWindowTitle(screen_->windowTitle());
    setMinimumSize(screen_->minimumSizeHint());
    resize(screen_->size().boundedTo(screen()->availableSize()));
    screen_->setParent(this);
    screen_->move(0, 0);
}

HostWindow::~HostWindow() {
    // Runs before the members go, so library_ still has the module's code in memory.
    unload_();
}

WId HostWindow::load() {
    const Session& host = session();
    try {
        return library_.function<decltype(ZOpLoadDll)>("ZOpLoadDll")(0, "local", suiteDatabaseName, "localhost",
                                                                     toQt(host.gStCodiUsua), toQt(host.gStPassUsua),
                                                                     toQt(host.gStCodiEmpr), {}, {});
    } catch (const std::exception& error) {
        // The module's own exception cannot outlive the module, which is about to leave memory.
        unload_();
        throw Error(error.what());
    }
}

void HostWindow::resizeEvent(QResizeEvent*) {
    resize_(width(), height());
}

void HostWindow::closeEvent(QCloseEvent* event) {
    event->setAccepted(screen_->close());
}

} // namespace nomina
