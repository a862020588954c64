#pragma once
// Puts the user's folders, per-user settings and the program folder in a
// temporary folder, so that a test (with its own settings owner) starts as a
// first run on a clean machine and never touches the real home.
// Header only: for tests that link q_core. Call settings.SetUpUserFolders() in
// SetUp to make the data folders as the start-up window does.
#include "core/folders.h"
#include "platform/folders.h"
#include "platform/messages.h"
#include "platform/program_folder.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class UserFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        root_ = tmp_.path();
        QDir(root_).mkpath(QStringLiteral("Documents"));
        QDir(root_).mkpath(QStringLiteral("Pictures"));
        QDir(root_).mkpath(QStringLiteral("AppData"));
        QDir(root_).mkpath(QStringLiteral("Program/Charts"));
        Platform::SetUserFoldersRoot(root_);
        Platform::SetProgramFolder(root_ + QStringLiteral("/Program"));
        Platform::ResetReportOnce();
    }
    void TearDown() override
    {
        Platform::SetUserFoldersRoot({});
        Platform::SetProgramFolder({});
        Platform::ResetReportOnce();
    }

    QString path(const QString& rel) const { return root_ + QLatin1Char('/') + rel; }
    QString programFolder() const { return path(QStringLiteral("Program")); }
    QString documents() const { return path(QStringLiteral("Documents")); }

    QTemporaryDir tmp_;
    QString root_;
};
