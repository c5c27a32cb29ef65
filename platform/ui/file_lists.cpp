#include "platform/ui/file_lists.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>
#include <QWidget>

namespace nomina {
namespace {

/// Icons and types from what the listing of a folder tells: a file's name, and whether it is a folder.
class IconsByName final : public QFileIconProvider {
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo& file) const override { return icon(file.isDir() ? Folder : File); }

    QString type(const QFileInfo& file) const override {
        if (file.isDir())
            return "Carpeta";
        const QMimeType kind = QMimeDatabase().mimeTypeForFile(file.fileName(), QMimeDatabase::MatchExtension);
        return kind.isDefault() ? "Archivo" : kind.comment();
    }
};

/// Sizes and dates in the screen's language, where Qt would give them in the system's, which may be none.
class InTheScreensLanguage final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        constexpr int sizeColumn = 1;
        constexpr int dateColumn = 3;
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        const QModelIndex listed = mapToSource(index);
        // A folder shows no size.
        if (role != Qt::DisplayRole || !files || files->isDir(listed))
            return QIdentityProxyModel::data(index, role);
        if (index.column() == sizeColumn)
            return QLocale().formattedDataSize(files->size(listed));
        if (index.column() == dateColumn)
            return QLocale().toString(files->lastModified(listed), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }
};

/// Hands its icons to the lists of files of every window as the window shows, before any of them has been filled, and
/// has every file dialog speak the screen's language.
class FileListWatch final : public QObject {
public:
    explicit FileListWatch(QObject& owner)
        : QObject(&owner), hadNativeDialogs_(!QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs)) {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        QCoreApplication::instance()->installEventFilter(this);
    }

    ~FileListWatch() override {
        if (hadNativeDialogs_)
            QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
    }

    FileListWatch(const FileListWatch&) = delete;
    FileListWatch& operator=(const FileListWatch&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow())
            return false;
        for (QFileSystemModel* files : watched->findChildren<QFileSystemModel*>())
            if (files->iconProvider() != &icons_)
                files->setIconProvider(&icons_);
        if (auto* dialog = qobject_cast<QFileDialog*>(watched); dialog && !dialog->proxyModel())
            dialog->setProxyModel(new InTheScreensLanguage);
        return false;
    }

private:
    IconsByName icons_;
    bool hadNativeDialogs_;
};

} // namespace

void listFilesByNameOnly(QObject& owner) {
    new FileListWatch(owner);
}

} // namespace nomina
