// The identities, route sentences and port writes of the GPS uploads, read
// back by pynmea2 and sent through a socat pty.
#include "instruments/waypoint_sentence.h"
#include "support/pty_pair.h"
#include "support/pynmea2_reference.h"
#include "support/reference_tools.h"

#include "platform/folders.h"
#include "platform/serial_ports.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using namespace WaypointSentence;

// Each case runs UploadWaypointId on a name, an index, whether numbers replace names, and a
// receiver type. The expected identities show three rules: types 2 and 3 give six cleaned
// capitals, types 1 and 5 keep the written name up to twenty characters, and numbered identities
// are padded to four digits but never cut.
TEST(UploadSentences, Identities)
{
    struct Case {
        const char* name;
        QString in;
        int index;
        bool numbers;
        int type;
        QString out;
    };
    // "Hamble Point Marina " is twenty characters, the last one a blank, so twenty.left(20) is the
    // string itself. The case built on it expects the X, the twenty-first character, to be dropped
    // while the inner blanks stay.
    const QString twenty = QStringLiteral("Hamble Point Marina ");  // 20 with the trailing blank
    // Worked example: under type 2, "Cowes (East)" loses its parentheses and blank, is capitalised
    // and cut to six, giving COWESE. With numbers on, index 9 gives 0009, and index 10000 keeps
    // all five digits.
    const Case cases[] = {
        {"Garmin cleans, capitals, six", "Cowes (East)", 0, false, 2, "COWESE"},
        {"Magellan the same", "st-mary's", 0, false, 3, "STMARY"},
        {"standard keeps the name", "Cowes (East)", 0, false, 1, "Cowes (East)"},
        {"standard: twenty characters with spaces", "Hamble Point Marina X", 0, false, 1, twenty.left(20)},
        {"USB type as standard", "st-mary's", 0, false, 5, "st-mary's"},
        {"name cut at its null", QStringLiteral("Nab") + QChar(0) + QStringLiteral("junk"), 0, false, 1, "Nab"},
        {"reserved characters go", "A,B*C$D!E", 0, false, 1, "ABCDE"},
        {"first number", "x", 0, true, 1, "0000"},
        {"tenth number", "x", 9, true, 3, "0009"},
        {"five digits stay whole", "x", 10000, true, 2, "10000"},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE puts the case's name on any failure inside the loop body, so a failing row
        // can be told from the others.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UploadWaypointId(c.in, c.index, c.numbers, c.type), c.out);
    }
    // The wreck rule stays its own: type 1 capitals.
    EXPECT_EQ(ReceiverName(1, "Cowes (East)"), "COWES EAST");
}

// IdentityProblem gives an empty string when every name maps to a distinct identity under the
// given type. Otherwise it gives text that lists the clashing names, the identity they share, and
// the word numbers.
TEST(UploadSentences, NamesThatWouldOverwriteEachOther)
{
    EXPECT_TRUE(IdentityProblem({"Cowes (East)", "Hamble"}, 2).isEmpty());
    // Under type 2, "Cowes (East)" and "COWES-EAST" both clean to COWESE. Only those two are
    // listed; Hamble stays out of the text.
    const QString p = IdentityProblem({"Cowes (East)", "Hamble", "COWES-EAST"}, 2);
    EXPECT_TRUE(p.contains("Cowes (East), COWES-EAST all as COWESE")) << p.toStdString();
    EXPECT_TRUE(p.contains("numbers"));
    // Type 1 keeps the written spelling, so the two spellings remain distinct and no problem is
    // reported.
    EXPECT_TRUE(IdentityProblem({"Cowes (East)", "COWES-EAST"}, 1).isEmpty()) << "type 1 keeps both names";
    // Under type 3, "()" cleans to nothing, which is reported as a name giving no identity rather
    // than as a clash.
    EXPECT_TRUE(IdentityProblem({"()", "Nab"}, 3).contains("no identity from: ()"));
    // Identical names clash even under type 1, where nothing is rewritten.
    EXPECT_TRUE(IdentityProblem({"Nab", "Nab"}, 1).contains("Nab, Nab all as Nab"));
}

// AssembleWaypointSentence reads a degrees.minutes text position. Each result is compared only up
// to and including the star, so the checksum and the CR LF are left out of the comparison.
TEST(UploadSentences, SingleWaypointSentences)
{
    // When there is no star, lastIndexOf gives -1 and left(0) gives an empty array, so a malformed
    // sentence fails the comparison instead of passing.
    auto upTo = [](const QByteArray& s) { return s.left(s.lastIndexOf('*') + 1); };
    // 50.07.25N is 50 degrees and 7.25 minutes, written 5007.25. The longitude is padded to three
    // degree digits, 00123.45. Type 1 puts the identity in the last field of $GPWPL.
    EXPECT_EQ(upTo(AssembleWaypointSentence(1, "99", "50.07.25N", "001.23.45W").sentence),
              "$GPWPL,5007.25,N,00123.45,W,99*");
    // Type 3 gives $PMGNWPL: the same position fields, then 0000000 and M, then the identity, then
    // two empty fields.
    EXPECT_EQ(upTo(AssembleWaypointSentence(3, "99", "50.07.25N", "001.23.45W").sentence),
              "$PMGNWPL,5007.25,N,00123.45,W,0000000,M,99,,*");
    EXPECT_EQ(upTo(AssembleWaypointSentence(1, "buoy7", "5.7.5N", "0.0.0E").sentence),
              "$GPWPL,0507.50,N,00000.00,E,buoy7*")
        << "a typed 5.7.5N is 5 degrees 7.5 minutes; the case of the identity is kept";
    struct Case {
        const char* name;
        QString lat, lon, error;
    };
    // For each refused position the test expects the matching error constant and an empty
    // sentence; the latitude is reported when both parts are bad.
    const Case refused[] = {
        {"empty latitude", "", "001.00.00W", kLatitudeError},
        {"latitude without a point", "50N", "001.00.00W", kLatitudeError},
        {"longitude without a point", "50.00.00N", "001W", kLongitudeError},
        {"longitude not read", "50.00.00N", "1.2.3.4X", kLongitudeError},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        // A Built value carries either a sentence or an error text; the loop checks both parts.
        const Built b = AssembleWaypointSentence(1, "99", c.lat, c.lon);
        EXPECT_EQ(b.error, c.error);
        EXPECT_TRUE(b.sentence.isEmpty());
    }
}

namespace {

// With names on, the identities are NAME00, NAME01 and so on, six characters each for n up to 100.
// With names off, they are the numbered identities UploadWaypointId gives for an empty name,
// four-digit numbers by the Identities test.
QStringList idsOf(int n, bool names)
{
    QStringList ids;
    for (int i = 0; i < n; ++i)
        ids << (names ? QStringLiteral("NAME%1").arg(i, 2, 10, QLatin1Char('0')) : UploadWaypointId({}, i, true, 1));
    return ids;
}

}  // namespace

// RouteSentences splits the identities over sentences, each within kMaxSentence and ending CR LF.
// The expected counts show how many identities fit in one sentence: 12 four-digit numbers, 9
// six-character names or 3 twenty-character names, and fewer when the route name is long.
TEST(UploadSentences, RouteGroupsReadByPynmea2)
{
    struct Case {
        const char* name;
        QStringList ids;
        QString route;
        // perSentence lists how many identities each sentence holds, in order. Its size is the
        // number of sentences expected.
        QList<int> perSentence;
    };
    const Case cases[] = {
        {"12 numbers: one sentence", idsOf(12, false), "1", {12}},
        {"13 numbers: 12 and 1", idsOf(13, false), "1", {12, 1}},
        {"14 numbers: 12 and 2", idsOf(14, false), "1", {12, 2}},
        {"9 six-character names", idsOf(9, true), "1", {9}},
        {"10 six-character names", idsOf(10, true), "1", {9, 1}},
        {"a long route name takes room", idsOf(12, false), "Solent Passage Night", {8, 4}},
        {"one point", idsOf(1, false), "1", {1}},
        {"twenty-character names", {"Hamble Point Marina1", "Hamble Point Marina2", "Hamble Point Marina3",
                                     "Hamble Point Marina4"}, "1", {3, 1}},
        {"a hundred and twenty numbers", idsOf(120, false), "1", {12, 12, 12, 12, 12, 12, 12, 12, 12, 12}},
        {"a route name with separators", idsOf(2, false), "a,b*c$", {2}},
        {"an empty route name", idsOf(2, false), "", {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QByteArray> s = RouteSentences(c.ids, c.route);
        ASSERT_EQ(s.size(), c.perSentence.size());
        for (const QByteArray& x : s) {
            EXPECT_LE(x.size(), kMaxSentence) << x.constData();
            EXPECT_TRUE(x.endsWith("\r\n"));
        }
        // Pynmea2Parse gives one line per sentence with fields joined by '|'. An empty result is
        // taken to mean pynmea2 is missing.
        const auto parsed = TestSupport::Pynmea2Parse(s);
        if (!parsed)
            QUORVEL_REFERENCE_MISSING("pynmea2", "python3-nmea2");
        ASSERT_EQ(parsed->size(), s.size());
        QStringList joined;
        for (qsizetype k = 0; k < parsed->size(); ++k) {
            // The fields are a status ("ok"), the total number of sentences, this sentence's
            // 1-based number, the mode "c", the route name, and then the identities.
            const QStringList f = (*parsed)[k].split('|');
            ASSERT_EQ(f.value(0), "ok") << (*parsed)[k].toStdString();
            EXPECT_EQ(f.value(1).toInt(), s.size());
            EXPECT_EQ(f.value(2).toInt(), k + 1);
            EXPECT_EQ(f.value(3), "c");
            // The route field is compared with SafeField's form of the name. For "a,b*c$" this is
            // the only way the field count can come out right, because a raw comma, star or dollar
            // would split or end the sentence.
            EXPECT_EQ(f.value(4), SafeField(c.route));
            EXPECT_EQ(f.size() - 5, c.perSentence[k]);
            // Everything after the fifth field is an identity.
            joined << f.mid(5);
        }
        // The identities of all sentences joined must equal the input list, so a split loses,
        // repeats or reorders none.
        EXPECT_EQ(joined, c.ids) << "the identities in order";
    }
    // An empty list of identities gives no sentence at all, not an empty one.
    EXPECT_TRUE(RouteSentences({}, "1").isEmpty());

    // A changed byte: pynmea2 refuses the checksum.
    QByteArray bad = RouteSentences(idsOf(3, false), "1").first();
    // Whatever byte sits at index 12 is swapped for a different character. This changes the body
    // while the checksum carried after the star stays as it was.
    bad[12] = bad[12] == '0' ? '1' : '0';
    const auto parsed = TestSupport::Pynmea2Parse({bad});
    // This check is an assertion, so it fails instead of reporting a missing reference when
    // pynmea2 gives nothing here.
    ASSERT_TRUE(parsed && parsed->size() == 1);
    // A sentence pynmea2 refuses comes back as a line starting "checksum|".
    EXPECT_TRUE((*parsed)[0].startsWith("checksum|"));
}

// A socat pty pair stands in for the receiver. Its device is registered as a user port, and
// SendToGps must write the handshake and then the sentence byte for byte. It must give
// kPortNotOpen for no port and for a port already closed.
TEST(UploadSentences, PtyReceivesHandshakeThenSentencesAndAClosedPortStops)
{
    // dir holds the pty pair's files. root is set as the user folders root for the test and
    // cleared again at its end.
    QTemporaryDir dir, root;
    Platform::SetUserFoldersRoot(root.path());
    TestSupport::PtyPair pty;
    if (!pty.Start(dir))
        QUORVEL_REFERENCE_MISSING("socat", "socat");
    // The pty device gets a port number of at least kFirstUserPort.
    const int port = Platform::AssignUserPortPath(pty.device);
    ASSERT_GE(port, Platform::kFirstUserPort);
    // A negative result from SioReset stops the test before any write.
    ASSERT_GE(Platform::SioReset(port, 1024, 1024), 0);
    // The far end is opened non-blocking so a read never waits. O_NOCTTY keeps the pty from
    // becoming the process's controlling terminal.
    const int far = ::open(QFile::encodeName(pty.feed).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
    ASSERT_GE(far, 0);

    // This overload takes the position as numbers, 50.5 and -1.25.
    const QByteArray wpl = AssembleWaypointSentence(3, "0000", 50.5, -1.25).sentence;
    EXPECT_EQ(SendToGps(port, kHandshake), std::nullopt);
    EXPECT_EQ(SendToGps(port, wpl), std::nullopt);
    QByteArray got;
    // The far end must see the handshake and then the sentence, with nothing between or after
    // them.
    const QByteArray want = kHandshake + wpl;
    // Waits for the bytes (poll), bounded by a count, never for time.
    for (int i = 0; i < 200 && got.size() < want.size(); ++i) {
        // Each round lets poll wait up to 50 ms for input. Over at most 200 rounds, the loop ends
        // as soon as the expected number of bytes has arrived.
        pollfd p{far, POLLIN, 0};
        char buf[512];
        // read is tried only when poll reports input; a result of zero or less adds nothing.
        if (::poll(&p, 1, 50) > 0)
            if (const ssize_t n = ::read(far, buf, sizeof buf); n > 0)
                got.append(buf, n);
    }
    EXPECT_EQ(got, want) << "exactly the handshake, then the sentence, CR LF each";

    // No GPS port held: nothing written, the reason given.
    EXPECT_EQ(SendToGps(std::nullopt, wpl), kPortNotOpen);
    // The port closed midway: the next write is refused with a reason.
    Platform::SioDone(port);
    // After SioDone the same port number is refused with kPortNotOpen instead of being written to.
    EXPECT_EQ(SendToGps(port, wpl), kPortNotOpen);
    ::close(far);
    // The port path and the folder root are reset so later tests start without them.
    Platform::SetUserPortPath(port, {});
    Platform::SetUserFoldersRoot({});
}
