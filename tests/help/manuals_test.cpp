// The manuals of Help > Manual: one document per item, built from
// docs/manual with the item's caption as its title; every menu command a
// manual names is an item of the chart window's menus, and its text is in
// the built document (pdfinfo and pdftotext, poppler-utils). The README's
// menu commands are items of the chart window's menus too.
#include "chartwindow/menu_table.h"
#include "help/manual_documents.h"
#include "platform/program_folder.h"
#include "support/pdf_text.h"
#include "support/reference_tools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

namespace {

const QString kManualDir = QStringLiteral(QUORVEL_SOURCE_DIR "/docs/manual");

struct ManualLine {
    QString source;  // "*" for the Full Manual
    QString pdf;
    QString title;
};

std::vector<ManualLine> ManualsTxt()
{
    std::vector<ManualLine> lines;
    QFile f(kManualDir + QStringLiteral("/manuals.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('#')) || !line.contains(QLatin1Char('|')))
            continue;
        const QStringList fields = line.split(QLatin1Char('|'));
        EXPECT_EQ(fields.size(), 3) << line.toStdString();
        if (fields.size() == 3)
            lines.push_back({fields[0], fields[1], fields[2]});
    }
    return lines;
}

QString ReadText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A caption as the menu shows it: "&&" is an ampersand, a single "&" marks
// the access key.
QString Shown(QString caption)
{
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption.simplified();
}

// The menu commands a manual names: "**Menu > Item**", white space folded.
QStringList MenuPaths(const QString& markdown)
{
    QStringList paths;
    static const QRegularExpression bold(QStringLiteral("\\*\\*([^*]+? > [^*]+?)\\*\\*"));
    for (auto it = bold.globalMatch(markdown); it.hasNext();)
        paths << it.next().captured(1).simplified();
    return paths;
}

// The menu item at `path` ("Route > Create > By Waypoint List"; "Right-click
// menu" is the chart's pop-up), or null.
const ChartMenus::Entry* FindPath(const QString& path)
{
    QStringList parts = path.split(QStringLiteral(" > "));
    QString parent = parts.front() == QStringLiteral("Right-click menu") ? QStringLiteral("mnuPopUp") : QString();
    const ChartMenus::Entry* found = nullptr;
    if (!parent.isEmpty())
        parts.removeFirst();
    for (const QString& part : parts) {
        found = nullptr;
        for (const ChartMenus::Entry& e : ChartMenus::Table()) {
            const QString entryParent = e.parent ? QString::fromLatin1(e.parent) : QStringLiteral("mnuPopUp");
            if (entryParent == parent && Shown(QString::fromUtf8(e.caption)) == part) {
                found = &e;
                break;
            }
        }
        if (!found)
            return nullptr;
        parent = QString::fromLatin1(found->name);
    }
    return found;
}

// The menu commands the README names: `Menu > Submenu > "Item"`, perhaps
// followed by more items of the same menu (`, "Item"`, ` and "Item"`), white
// space folded. The first part may be preceded by words of the sentence.
struct ReadmeCommand {
    QStringList menus;  // the words before the first " > ", then each submenu
    QString item;
};

std::vector<ReadmeCommand> ReadmeCommands(const QString& markdown)
{
    std::vector<ReadmeCommand> found;
    static const QRegularExpression path(QStringLiteral(
        "((?:(?:[^\\s\">(]+ )*?[^\\s\">(]+ > )+)\"([^\"]+)\"((?:,? (?:and|or) \"[^\"]+\"|, \"[^\"]+\")*)"));
    static const QRegularExpression more(QStringLiteral("\"([^\"]+)\""));
    const QString text = markdown.simplified();
    for (auto it = path.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        QStringList menus = m.captured(1).chopped(3).split(QStringLiteral(" > "));
        found.push_back({menus, m.captured(2)});
        for (auto i = more.globalMatch(m.captured(3)); i.hasNext();)
            found.push_back({menus, i.next().captured(1)});
    }
    return found;
}

// The entry under the menu `parent` (a control name) whose caption shows as
// `caption`, or null.
const ChartMenus::Entry* ItemUnder(const QString& parent, const QString& caption)
{
    for (const ChartMenus::Entry& e : ChartMenus::Table())
        if (e.parent && QString::fromLatin1(e.parent) == parent && Shown(QString::fromUtf8(e.caption)) == caption)
            return &e;
    return nullptr;
}

// The item a README command names: its first menu is the last words of the
// text before it, a menu of any level ("Route", "Zoom", "Tide Heights").
const ChartMenus::Entry* FindReadmeCommand(const ReadmeCommand& c)
{
    const QStringList words = c.menus.front().split(QLatin1Char(' '));
    const QStringList below = c.menus.mid(1) << c.item;
    for (qsizetype n = 1; n <= words.size(); ++n) {
        const QString first = words.mid(words.size() - n).join(QLatin1Char(' '));
        for (const ChartMenus::Entry& menu : ChartMenus::Table()) {
            if (menu.owner != ChartMenus::Owner::Menu || Shown(QString::fromUtf8(menu.caption)) != first)
                continue;
            const ChartMenus::Entry* at = &menu;
            for (const QString& part : below)
                if (at)
                    at = ItemUnder(QString::fromLatin1(at->name), part);
            if (at)
                return at;
        }
    }
    return nullptr;
}

QString PdfInfo(const QString& pdf)
{
    QProcess run;
    run.start(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")), {pdf});
    run.waitForFinished(60000);
    return QString::fromUtf8(run.readAllStandardOutput());
}

QString InfoField(const QString& info, const QString& field)
{
    const QRegularExpression re(QStringLiteral("^%1:\\s*(.*)$").arg(field), QRegularExpression::MultilineOption);
    return re.match(info).captured(1).trimmed();
}

}  // namespace

TEST(ManualsTest, EveryHelpItemHasItsDocumentAndEveryDocumentItsItem)
{
    const std::vector<ManualLine> lines = ManualsTxt();
    ASSERT_EQ(lines.size(), Help::ManualDocuments().size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const Help::ManualDocument& d = Help::ManualDocuments()[i];
        EXPECT_EQ(lines[i].pdf, d.fileName);
        EXPECT_EQ(lines[i].title, d.title);
        // The item is in Help > Manual with this caption, owned by the viewer.
        const ChartMenus::Entry* item = FindPath(QStringLiteral("Help > Manual > ") + d.title);
        ASSERT_TRUE(item) << d.title.toStdString();
        EXPECT_EQ(QString::fromLatin1(item->name), d.menuItem);
        EXPECT_EQ(item->owner, ChartMenus::Owner::ManualViewer);
        if (lines[i].source != QStringLiteral("*"))
            EXPECT_TRUE(QFileInfo::exists(kManualDir + QLatin1Char('/') + lines[i].source)) << lines[i].source.toStdString();
    }
}

TEST(ManualsTest, EveryMenuCommandAManualNamesIsAMenuItem)
{
    int named = 0;
    for (const ManualLine& line : ManualsTxt()) {
        if (line.source == QStringLiteral("*"))
            continue;
        for (const QString& path : MenuPaths(ReadText(kManualDir + QLatin1Char('/') + line.source))) {
            EXPECT_TRUE(FindPath(path)) << line.source.toStdString() << ": " << path.toStdString();
            ++named;
        }
    }
    EXPECT_GT(named, 50);
}

TEST(ManualsTest, EveryMenuCommandTheReadmeNamesIsAMenuItem)
{
    const QString readme = ReadText(QStringLiteral(QUORVEL_SOURCE_DIR "/README.md"));
    ASSERT_FALSE(readme.isEmpty());
    const std::vector<ReadmeCommand> commands = ReadmeCommands(readme);
    for (const ReadmeCommand& c : commands)
        EXPECT_TRUE(FindReadmeCommand(c)) << (c.menus.join(QStringLiteral(" > ")) + QStringLiteral(" > \"") + c.item +
                                              QStringLiteral("\""))
                                                 .toStdString();
    // The first passage's commands are among them.
    const auto named = [&commands](const QString& item) {
        return std::any_of(commands.begin(), commands.end(), [&item](const ReadmeCommand& c) { return c.item == item; });
    };
    for (const char* item : {"Calculate Course for Route", "Forward", "Save Current Route", "Select Printer"})
        EXPECT_TRUE(named(QString::fromUtf8(item))) << item;
    EXPECT_GT(commands.size(), 40u);
}

// The way the README's commands are read: a wrong caption, a wrong menu or
// a caption of another menu is not taken for an item.
TEST(ManualsTest, AReadmeCommandIsFoundOnlyUnderItsOwnMenu)
{
    const struct Case {
        std::string_view name;
        const char* text;
        std::vector<bool> found;
    } cases[] = {
        {"top menu", "choose Route > \"Calculate Course for Route\".", {true}},
        {"menu of two words", "use Tide Heights > \"Calculate\" first", {true}},
        {"submenu as the first menu", "Zoom > \"To Chart\", \"In a Chart\" and \"Out a Chart\"", {true, true, true}},
        {"path through a submenu", "Help > Utilities > \"Convert Existing Waypoints to GPX\"", {true}},
        {"ampersand shown single", "Route > Create > \"Point & Click at Waypoint\"", {true}},
        {"ampersand doubled as in the table", "Route > Create > \"Point && Click at Waypoint\"", {false}},
        {"item of another menu", "View > \"Calculate Course for Route\"", {false}},
        {"misspelt item", "Route > \"Calculate Course For Route\"", {false}},
        {"list with one stranger", "Animate > \"Pause\", \"Rewind\" or \"Reverse\"", {true, false, true}},
        {"line break inside", "Route > \"Drag\n  Route Point\"", {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ReadmeCommand> commands = ReadmeCommands(QString::fromUtf8(c.text));
        ASSERT_EQ(commands.size(), c.found.size());
        for (size_t i = 0; i < commands.size(); ++i)
            EXPECT_EQ(FindReadmeCommand(commands[i]) != nullptr, c.found[i]) << commands[i].item.toStdString();
    }
}

TEST(ManualsTest, BuiltDocumentsCarryTheirTitlePagesAndCommands)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QUORVEL_REFERENCE_MISSING("pdfinfo", "poppler-utils");
    REQUIRE_PDFTOTEXT();
    int partPages = 0;
    for (const ManualLine& line : ManualsTxt()) {
        const QString pdf = Help::ManualPath(line.pdf);
        ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
        const QString info = PdfInfo(pdf);
        EXPECT_EQ(InfoField(info, QStringLiteral("Title")), line.title);
        EXPECT_EQ(InfoField(info, QStringLiteral("Page size")).left(9), QStringLiteral("595 x 842")) << "A4";
        const int pages = InfoField(info, QStringLiteral("Pages")).toInt();
        EXPECT_GE(pages, 1);
        if (line.source == QStringLiteral("*")) {
            // Each document from a new page, nothing else.
            EXPECT_EQ(pages, partPages);
            continue;
        }
        partPages += pages;
        // The text in reading order, white space left out (a caption may
        // break across lines).
        QProcess run;
        run.start(PdfText::Pdftotext(), {pdf, QStringLiteral("-")});
        ASSERT_TRUE(run.waitForFinished(60000));
        // Page numbers (lines of digits alone) and ligatures aside.
        const QString folded = QString::fromUtf8(run.readAllStandardOutput())
                                   .normalized(QString::NormalizationForm_KC)
                                   .remove(QRegularExpression(QStringLiteral("(?m)^\\d+$")))
                                   .remove(QRegularExpression(QStringLiteral("\\s")));
        for (const QString& path : MenuPaths(ReadText(kManualDir + QLatin1Char('/') + line.source)))
            EXPECT_TRUE(folded.contains(path.split(QStringLiteral(" > ")).last().remove(QLatin1Char(' '))))
                << line.pdf.toStdString() << " lacks " << path.toStdString();
    }
}

TEST(ManualsTest, ADocumentIsLookedForInTheProgramFolderFirst)
{
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    Platform::SetProgramFolder(program.path());
    EXPECT_EQ(Help::ManualFolders().front(), QDir(program.path()).filePath(QStringLiteral("PDF")));
    // Not installed there: the build's copy; nowhere: the program folder's path.
    EXPECT_NE(Help::ManualPath(QStringLiteral("Overview.pdf")),
              QDir(program.path()).filePath(QStringLiteral("PDF/Overview.pdf")));
    EXPECT_EQ(Help::ManualPath(QStringLiteral("None such.pdf")),
              QDir(program.path()).filePath(QStringLiteral("PDF/None such.pdf")));
    QDir(program.path()).mkpath(QStringLiteral("PDF"));
    QFile installed(QDir(program.path()).filePath(QStringLiteral("PDF/Overview.pdf")));
    ASSERT_TRUE(installed.open(QIODevice::WriteOnly));
    installed.close();
    EXPECT_EQ(Help::ManualPath(QStringLiteral("Overview.pdf")), installed.fileName());
    Platform::SetProgramFolder({});
}
