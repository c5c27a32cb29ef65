#pragma once

#include "apps/host/loaded_library.hpp"
#include "module/CNmTovel.hpp"

#include <QWidget>

namespace nomina {

/// A window filled by the screen of a module, which it loads for the session's user and unloads when it is destroyed.
class HostWindow : public QWidget {
public:
    explicit HostWindow(const std::string& modulePath);
    ~HostWindow() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    /// The screen has the last word, since it may hold an edit.
    void closeEvent(QCloseEvent* event) override;

private:
    WId load();

    LoadedLibrary library_;
    decltype(ZOpUnLoadDll)* unload_;
    decltype(CambiarTamano)* resize_;
    QWidget* screen_;
};

} // namespace nomina
