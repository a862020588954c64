#include "platform/ui/desktop_services.h"

#include "platform/messages.h"
#include "platform/screen.h"
#include "platform/ui/window_fit.h"
#include "platform/viewer.h"
#include "platform/wrappers.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>
#include <QWidget>

namespace Platform {
namespace {

QWidget* dialogParent()
{
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

QMessageBox::StandardButtons buttonsOf(MsgButtons b)
{
    switch (b) {
    case MsgButtons::Ok: return QMessageBox::Ok;
    case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case MsgButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon iconOf(MsgIcon i)
{
    switch (i) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

MsgResult resultOf(int button, MsgButtons offered)
{
    switch (button) {
    case QMessageBox::Ok: return MsgResult::Ok;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Retry: return MsgResult::Retry;
    case QMessageBox::Abort: return MsgResult::Abort;
    case QMessageBox::Ignore: return MsgResult::Ignore;
    default: break;
    }
    // Closed with Escape or the window's close box.
    switch (offered) {
    case MsgButtons::Ok: return MsgResult::Ok;
    case MsgButtons::YesNo: return MsgResult::No;
    case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
    default: return MsgResult::Cancel;
    }
}

// A message box fixes its own size from its text when it is shown, and a
// short text ("File Imported") gives a box so narrow that the title bar
// shows its title as "...": once it has its size, it widens to its title.
class TitledMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        const int needed = TitleBarWidth(*this, windowTitle());
        if (width() < needed)
            setFixedWidth(needed);
    }
};

MsgResult showMessage(const MessageRequest& r)
{
    TitledMessageBox box(iconOf(r.icon), r.title, r.text, buttonsOf(r.buttons), dialogParent());
    return resultOf(box.exec(), r.buttons);
}

std::optional<QString> askText(const InputRequest& r)
{
    QInputDialog dialog(dialogParent());
    dialog.setWindowTitle(r.title);
    dialog.setLabelText(r.prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(r.defaultText);
    // The dialog's layout sets its minimum size from its contents, so it is
    // the text box that is made wide enough for the title.
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
        const QMargins margins = dialog.layout() ? dialog.layout()->contentsMargins() : QMargins();
        edit->setMinimumWidth(TitleBarWidth(dialog, r.title) - margins.left() - margins.right());
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> askFile(const FileDialogRequest& r)
{
    QString start = r.folder;
    if (!r.fileName.isEmpty())
        start = r.folder.isEmpty() ? r.fileName : r.folder + QLatin1Char('/') + r.fileName;
    QString chosen;
    switch (r.kind) {
    case FileDialogRequest::Kind::Open:
        if (r.acceptNewName) {
            // An open dialog that also takes a new name: the Save mode's
            // file box without its overwrite question.
            QFileDialog dialog(dialogParent(), r.caption, start, r.filter);
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::AnyFile);
            if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
                chosen = dialog.selectedFiles().constFirst();
        } else {
            chosen = QFileDialog::getOpenFileName(dialogParent(), r.caption, start, r.filter);
        }
        break;
    case FileDialogRequest::Kind::Save:
        chosen = QFileDialog::getSaveFileName(dialogParent(), r.caption, start, r.filter, nullptr,
                                              r.confirmOverwrite ? QFileDialog::Options{}
                                                                 : QFileDialog::DontConfirmOverwrite);
        break;
    case FileDialogRequest::Kind::Folder:
        chosen = QFileDialog::getExistingDirectory(dialogParent(), r.caption, r.folder);
        break;
    }
    return chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen);
}

ScreenMetrics primaryScreen()
{
    ScreenMetrics m;
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        m.logicalDpiX = s->logicalDotsPerInchX();
        m.logicalDpiY = s->logicalDotsPerInchY();
        m.widthPx = s->geometry().width();
        m.heightPx = s->geometry().height();
        // The desktop's panels take what the available area leaves out.
        m.taskbarHeightPx = s->geometry().height() - s->availableGeometry().height();
        m.sidePanelsWidthPx = s->geometry().width() - s->availableGeometry().width();
        m.freeLeftPx = s->availableGeometry().left();
        m.freeTopPx = s->availableGeometry().top();
    }
    return m;
}

}  // namespace

void InstallDesktopServices()
{
    SetMessageHandler(showMessage);
    SetInputHandler(askText);
    SetFileDialogHandler(askFile);
    SetScreenMetricsProvider(primaryScreen);
    if (auto* app = QCoreApplication::instance())
        PlaceWindowsInsideScreen(*app);
    modLaunchIE::SetOpener([](const QString& target) {
        return QDesktopServices::openUrl(QUrl::fromUserInput(target));
    });
    SetDesktopFileOpener([](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
}

}  // namespace Platform
