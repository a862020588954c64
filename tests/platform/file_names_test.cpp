// Typed file names that are joined to one of the program's folders.
#include "platform/file_names.h"

#include <gtest/gtest.h>

TEST(BareFileName, OnlyANameWithoutFolderPasses)
{
    struct Case {
        const char* name;
        QString text;
        bool bare;
    };
    const Case cases[] = {
        {"plain name", QStringLiteral("Passage COG.kml"), true},
        {"name with dots inside", QStringLiteral("leg.1.kml"), true},
        {"accented letters", QStringLiteral("Île d'Yeu.kml"), true},
        {"empty", QString(), false},
        {"blanks only", QStringLiteral("   "), false},
        {"forward slash", QStringLiteral("sub/x.kml"), false},
        {"backslash", QStringLiteral("sub\\x.kml"), false},
        {"parent folder", QStringLiteral("../x.kml"), false},
        {"two dots alone", QStringLiteral(".."), false},
        {"one dot alone", QStringLiteral("."), false},
        {"two dots inside a name", QStringLiteral("x..kml"), false},
        {"drive letter", QStringLiteral("C:x.kml"), false},
        {"absolute path", QStringLiteral("/etc/passwd"), false},
        {"tab", QStringLiteral("a\tb.kml"), false},
        {"newline", QStringLiteral("a\nb.kml"), false},
        {"null character", QString::fromUtf16(u"a\u0000b.kml", 7), false},
        {"delete character", QStringLiteral("a\x7f" "b.kml"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QString> problem = Platform::BareFileNameProblem(c.text);
        EXPECT_EQ(!problem.has_value(), c.bare) << (problem ? problem->toStdString() : std::string());
    }
    // The reason quotes the name.
    EXPECT_TRUE(Platform::BareFileNameProblem(QStringLiteral("../x.kml"))->contains(QStringLiteral("\"../x.kml\"")));
}
