#include "platform/messages.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

TEST(Messages, RecorderAnswersAndReportOnceShowsOnce)
{
    TestSupport::DialogRecorder rec;
    rec.queueAnswer(Platform::MsgResult::No);
    EXPECT_EQ(Platform::MsgBox(QStringLiteral("Save?"), Platform::MsgButtons::YesNo), Platform::MsgResult::No);
    for (int i = 0; i < 3; ++i)
        Platform::ReportOnce(QStringLiteral("k"), QStringLiteral("bad diamond"));
    EXPECT_EQ(rec.texts(), (QStringList{QStringLiteral("Save?"), QStringLiteral("bad diamond")}));
    EXPECT_EQ(rec.messages().front().title, QStringLiteral("Quorvel"));
}
