#include "support/recorder.h"

namespace TestSupport {

DialogRecorder::DialogRecorder()
{
    Platform::ResetReportOnce();
    oldMessage_ = Platform::SetMessageHandler([this](const Platform::MessageRequest& r) {
        messages_.push_back(r);
        if (!answers_.isEmpty())
            return answers_.dequeue();
        switch (r.buttons) {
        case Platform::MsgButtons::YesNo:
        case Platform::MsgButtons::YesNoCancel: return Platform::MsgResult::Yes;
        case Platform::MsgButtons::RetryCancel: return Platform::MsgResult::Retry;
        case Platform::MsgButtons::AbortRetryIgnore: return Platform::MsgResult::Abort;
        default: return Platform::MsgResult::Ok;
        }
    });
    oldInput_ = Platform::SetInputHandler([this](const Platform::InputRequest& r) {
        inputRequests_.push_back(r);
        return inputs_.isEmpty() ? std::optional<QString>() : inputs_.dequeue();
    });
    oldFile_ = Platform::SetFileDialogHandler([this](const Platform::FileDialogRequest& r) {
        fileRequests_.push_back(r);
        return files_.isEmpty() ? std::optional<QString>() : files_.dequeue();
    });
    oldEditor_ = Platform::SetTextEditorHandler([this](const Platform::TextEditorRequest& r) {
        editorRequests_.push_back(r);
        return editorAnswers_.isEmpty() ? true : editorAnswers_.dequeue();
    });
    oldViewer_ = Platform::SetViewerHandler([this](const Platform::ViewerRequest& r) {
        viewerRequests_.push_back(r);
        return viewerAnswers_.isEmpty() ? true : viewerAnswers_.dequeue();
    });
}

DialogRecorder::~DialogRecorder()
{
    Platform::SetMessageHandler(std::move(oldMessage_));
    Platform::SetInputHandler(std::move(oldInput_));
    Platform::SetFileDialogHandler(std::move(oldFile_));
    Platform::SetTextEditorHandler(std::move(oldEditor_));
    Platform::SetViewerHandler(std::move(oldViewer_));
    Platform::ResetReportOnce();
}

QStringList DialogRecorder::texts() const
{
    QStringList out;
    for (const auto& m : messages_)
        out << m.text;
    return out;
}

void DialogRecorder::clear()
{
    messages_.clear();
    inputRequests_.clear();
    fileRequests_.clear();
    editorRequests_.clear();
    viewerRequests_.clear();
}

}  // namespace TestSupport
