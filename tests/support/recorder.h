#pragma once
// Answers and records the message boxes, input boxes and file dialogs that
// the code under test shows, and its requests to open a file in the text
// editor or the KML viewer (no program is started). Install one in a test; it restores the previous
// handlers when it goes out of scope.
#include "platform/messages.h"
#include "platform/text_editor.h"
#include "platform/viewer.h"

#include <QQueue>
#include <QStringList>
#include <vector>

namespace TestSupport {

class DialogRecorder {
public:
    DialogRecorder();
    ~DialogRecorder();
    DialogRecorder(const DialogRecorder&) = delete;
    DialogRecorder& operator=(const DialogRecorder&) = delete;

    // Answers given in order; when none is queued the first button is taken,
    // an input box is cancelled and a file dialog is cancelled.
    void queueAnswer(Platform::MsgResult r) { answers_.enqueue(r); }
    void queueInput(std::optional<QString> text) { inputs_.enqueue(std::move(text)); }
    void queueFile(std::optional<QString> path) { files_.enqueue(std::move(path)); }
    // Whether the text editor "started"; true when none is queued.
    void queueEditorAnswer(bool started) { editorAnswers_.enqueue(started); }
    // Whether the viewer "started"; true when none is queued.
    void queueViewerAnswer(bool started) { viewerAnswers_.enqueue(started); }

    const std::vector<Platform::MessageRequest>& messages() const { return messages_; }
    const std::vector<Platform::InputRequest>& inputs() const { return inputRequests_; }
    const std::vector<Platform::FileDialogRequest>& fileDialogs() const { return fileRequests_; }
    const std::vector<Platform::TextEditorRequest>& textEditorRequests() const { return editorRequests_; }
    const std::vector<Platform::ViewerRequest>& viewerRequests() const { return viewerRequests_; }
    QStringList texts() const;      // the texts of the messages shown
    void clear();

private:
    QQueue<Platform::MsgResult> answers_;
    QQueue<std::optional<QString>> inputs_;
    QQueue<std::optional<QString>> files_;
    QQueue<bool> editorAnswers_;
    QQueue<bool> viewerAnswers_;
    std::vector<Platform::MessageRequest> messages_;
    std::vector<Platform::InputRequest> inputRequests_;
    std::vector<Platform::FileDialogRequest> fileRequests_;
    std::vector<Platform::TextEditorRequest> editorRequests_;
    std::vector<Platform::ViewerRequest> viewerRequests_;
    Platform::MessageHandler oldMessage_;
    Platform::InputHandler oldInput_;
    Platform::FileDialogHandler oldFile_;
    Platform::TextEditorHandler oldEditor_;
    Platform::ViewerHandler oldViewer_;
};

}  // namespace TestSupport
